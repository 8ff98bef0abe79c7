/*
 * Awake publishes this controller in the static instance, which racks check for null before
 * reporting a landing to it.
 */
#include "game/racks/DraggedBottles.h"

#include "engine/GameObject.h"

namespace game {

SP_DEFINE_COMPONENT(DraggedBottles, BottleDragging)
void DraggedBottles::Reflect(engine::TypeBuilder<DraggedBottles>& t) { t.Static("instance", &DraggedBottles::instance); }

void DraggedBottles::Awake() { instance = this; }

}  // namespace game
