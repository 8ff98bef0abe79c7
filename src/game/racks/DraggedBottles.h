#pragma once
#include "game/racks/BottleDragging.h"

namespace game {

// The older dragging controller, the one the racks report to: a rack that takes the bottle
// marks it collided, so the return step only runs for drops no rack took. After its return
// tween the racks' triggers stay off until the next release.
class DraggedBottles : public BottleDragging {
  SP_COMPONENT(DraggedBottles)
 public:
  static inline engine::Ref<DraggedBottles> instance;
  void Awake() override;
 protected:
  bool TriggersOnAfterReturn() const override { return false; }
};

}  // namespace game
