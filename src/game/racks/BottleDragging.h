#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace game {

// What both dragging controllers of the rack mode share: the fields and the frame step that
// picks the bottle under the primary pointer, makes it follow, and on release hands it to
// the racks (their triggers come back on while it overlaps one). The two versions differ
// only in the return step that slides an untaken bottle back.
class BottleDragging : public engine::Component {
  SP_COMPONENT(BottleDragging)
 public:
  engine::Ref<engine::GameObject> lastDraggedObject;
  engine::Vec3 offset{0, 0, 0};
  bool isDragging = false;
  engine::Ref<engine::GameObject> objectToDrag;
  engine::Vec2 start_Pos{0, 0};
  int originalSortingOrder = 0;
  bool allowed_To_Drag = false;
  bool collided = false;
  bool empty_Slot_Found = false;
  std::vector<engine::Ref<engine::GameObject>> Rows;
  int ItemsToSort = 0;
  int SortedItems = 0;
  bool isCompleted = false;
  // The bottle last let go, the slot it hung in and the frame: until the next physics step
  // no rack has had the chance to take it, so it is neither in the hand nor settled.
  engine::Ref<engine::GameObject> letGo;
  engine::Ref<engine::GameObject> letGoFrom;
  int64_t letGoFrame = -1;

  void Start() override;
  void Update() override;

  // The return step, started by a release that no rack has taken yet (for the last bottle
  // dragged).
  engine::Routine Delay();
  // The same for one release: the bottle, where it goes back to and its draw order are taken
  // as it is let go, so a bottle picked up within the return's wait does not take its place.
  engine::Routine ReturnUnlessLanded(engine::Ref<engine::GameObject> bottle, engine::Ref<engine::GameObject> from,
                                     engine::Vec2 start, int drawOrder);
  // True for a bottle let go in this frame that still hangs in the slot it was carried from.
  static bool JustLetGo(const engine::GameObject* bottle);
  // `current` or its nearest ancestor on the draggable layer; null when there is none.
  static engine::GameObject* FindDraggableParent(engine::GameObject* current);
  // The primary pointer's screen position as a world point at the camera's depth.
  static engine::Vec3 PointerWorldPoint();

 protected:
  // The newer controller switches the racks' triggers back on when its return tween ends;
  // the older one leaves them off until the next release.
  virtual bool TriggersOnAfterReturn() const { return true; }
  void SetRowTriggers(bool on);
};

}  // namespace game
