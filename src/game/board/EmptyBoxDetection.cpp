/*
 * Restarts the tween with the id EmptySlotAnimation on its own object when a dragged object is
 * dropped on it.
 */
#include "game/board/EmptyBoxDetection.h"

#include "engine/tween/TweenAnimation.h"

namespace game {

SP_DEFINE_COMPONENT(EmptyBoxDetection, engine::Component)
void EmptyBoxDetection::Reflect(engine::TypeBuilder<EmptyBoxDetection>&) {}

void EmptyBoxDetection::OnDrop(engine::PointerEventData& eventData) {
  if (eventData.pointerDrag) engine::tween::RestartById(gameObject(), "EmptySlotAnimation");
}

}  // namespace game
