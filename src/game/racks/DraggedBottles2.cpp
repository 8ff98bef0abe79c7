/*
 * Awake stores the component in its own static instance, separate from DraggedBottles'; a copy
 * that wakes later replaces it.
 */
#include "game/racks/DraggedBottles2.h"

#include "engine/GameObject.h"

namespace game {

SP_DEFINE_COMPONENT(DraggedBottles2, BottleDragging)
void DraggedBottles2::Reflect(engine::TypeBuilder<DraggedBottles2>& t) { t.Static("instance", &DraggedBottles2::instance); }

void DraggedBottles2::Awake() { instance = this; }

}  // namespace game
