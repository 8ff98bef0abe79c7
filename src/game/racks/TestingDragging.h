#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// Drags its own scene object with the primary pointer, on its own: a press that lands on the
// object's collider picks it, and it follows until the pointer goes up. Takes no part in the
// racks' play (toys and decorations of a rack scene).
class TestingDragging : public engine::Component {
  SP_COMPONENT(TestingDragging)
 public:
  void Update() override;
  bool dragging() const { return isDragging; }

 private:
  bool isDragging = false;
  engine::Vec3 offset{0, 0, 0};
};

}  // namespace game
