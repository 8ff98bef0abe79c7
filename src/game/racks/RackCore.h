#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Collider2D;
}

namespace game {

// What both rack versions share: a row of slots that takes a released bottle into its
// nearest empty slot, notices when it is full, and clears a full row of equal bottles,
// reporting the clear to the level controller. A spare row fills but never clears.
class RackCore : public engine::Component {
  SP_COMPONENT(RackCore)
 public:
  std::vector<engine::Ref<engine::GameObject>> emptySlots;
  bool isSorted = false;
  bool stop_Dragging = false;
  bool SpecificNameToMatch = false;
  std::string NameToMatch;
  bool isSpareRow = false;
  engine::Ref<engine::GameObject> parent;
  bool onetime = true;
  bool soundFirst = false;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // The empty slot nearest to `currentPosition` (ties go to the earlier slot); null when full.
  engine::GameObject* FindEmptySlot(engine::Vec3 currentPosition);
  bool CheckSlotsFilled();
  void DestroyMatchingObjects();
  void callfunction();
  void Sorted_Text();

  virtual engine::Routine Bolactive();
  virtual engine::Routine delaytime(engine::Ref<engine::GameObject> slot);

  // A bottle that sits still at the centre of a slot of some rack. Switching the racks'
  // triggers back on after a drag makes every resting bottle touch its rack anew; those
  // contacts are not drops and must not move the bottles around.
  static bool RestsInSlot(const engine::GameObject* bottle);
  // From the match of a full row until the rack has removed its bottles and closed.
  bool Clearing() const { return _clearing; }
  static bool AnyClearing();

 protected:
  // The newer rack raises a landed bottle's draw order and runs its full test once the
  // landing bounce has ended; the older one tests at once.
  virtual bool NewerLanding() const { return true; }
  void Land(engine::GameObject* bottle, engine::GameObject* slot);
  void FullTest();
  engine::Routine FullTestNextFrame();
  engine::Routine Settle(engine::GameObject* bottle, bool testAfter);
  engine::Routine ClearBottle(engine::GameObject* bottle, engine::Ref<engine::GameObject> slot);
  void PlaySlotParticles(engine::GameObject* slot);
  // Rack slot lists other than emptySlots that can hold bottles (watched slots).
  virtual const std::vector<engine::Ref<engine::GameObject>>* OtherSlots() const { return nullptr; }
  bool _clearing = false;
};

// The bottle resting in a rack slot, or null: a slot holds nothing but its bottle.
engine::GameObject* BottleIn(const engine::GameObject* slot);

}  // namespace game
