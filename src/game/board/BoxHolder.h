#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace game {

class ItemSlot;

// A box: its child 0 is decoration, children 1.. are its layers, back to front. Runs the
// box rules: empty front layers give way, three equal items in a layer clear.
class BoxHolder : public engine::Component {
  SP_COMPONENT(BoxHolder)
 public:
  std::vector<engine::Ref<engine::GameObject>> layers;

  // Item colours of the layer model.
  static constexpr engine::Color kFront{1, 1, 1, 1};
  static constexpr engine::Color kBack{80 / 255.f, 80 / 255.f, 80 / 255.f, 1};
  static constexpr float kBackScale = 0.8f;  // items behind the front layer

  void Start() override;

  void UpdateLayers();
  void UpdateAllLayersProperties(engine::Color spriteColor, bool isDraggable);
  void ChangeSingleLayerProperties(int layerNo, engine::Color spriteColor, bool isDraggable);
  void CheckLayerIsEmpty();
  void CheckItemsMatched();
  void DublicateMatch();
  static std::string GetItemName(ItemSlot* itemSlot);
  void DeactivateItemImage(ItemSlot* itemSlot);
  engine::Routine ClearItem(engine::GameObject* item, int layer);
  engine::Routine ChangeItemColors(int siblingIndex);
  engine::Routine CheckForLevelComplete();

  std::vector<ItemSlot*> SlotsOf(int layer) const;
  bool LayerMatches(int layer) const;
  int LayerIndexOf(const engine::GameObject* layerObject) const;

 private:
  // SlotsOf per layer object, as of a structure version of the world.
  struct LayerSlots {
    const engine::GameObject* layer = nullptr;
    std::vector<ItemSlot*> slots;
  };
  mutable std::vector<LayerSlots> _slots;
  mutable uint64_t _slotsVersion = ~uint64_t(0);
};

}  // namespace game
