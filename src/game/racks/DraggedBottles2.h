#pragma once
#include "game/racks/BottleDragging.h"

namespace game {

// The dragging controller of the rack mode. Nobody reports to it, so its return step runs
// after every release; when its tween ends it switches the racks' triggers back on.
class DraggedBottles2 : public BottleDragging {
  SP_COMPONENT(DraggedBottles2)
 public:
  static inline engine::Ref<DraggedBottles2> instance;
  void Awake() override;
};

}  // namespace game
