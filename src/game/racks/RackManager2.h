#pragma once
#include <vector>

#include "game/racks/RackCore.h"

namespace game {

// The rack of most levels. Beside the common rules it holds locked bottles that unlock once
// its watched slots have emptied (or once it has cleared), and a shuffle that rotates the
// bottles of its first three watched slots and re-centres its own with a bounce.
class RackManager2 : public RackCore {
  SP_COMPONENT(RackManager2)
 public:
  std::vector<engine::Ref<engine::GameObject>> placedBottles;
  std::vector<engine::Ref<engine::GameObject>> EmptSlots;
  bool StartTime = false;
  bool shuffleBool = false;

  void Update() override;
  engine::Routine Bolactive() override;
  engine::Routine delaytime(engine::Ref<engine::GameObject> slot) override;

  void ShuffleItemsInRacks();
  void Swap(std::vector<engine::Ref<engine::GameObject>>& array, int indexA, int indexB, engine::GameObject* parentTransform);
  void shuflebooltrue() { shuffleBool = true; }

 protected:
  const std::vector<engine::Ref<engine::GameObject>>* OtherSlots() const override { return &EmptSlots; }

 private:
  // Switches on the locked bottles paired with watched slots; after a clear their
  // decorations are also sized to their pictures.
  void Unlock(bool sizeDecorations);
};

}  // namespace game
