/*
 * Fires the "loadInter" ad trigger when the component starts and keeps no state of its own.
 */
#include "game/menus/SelectionScenController.h"

#include "game/menus/AdTrigger.h"

namespace game {

SP_DEFINE_COMPONENT(SelectionScenController, engine::Component)
void SelectionScenController::Reflect(engine::TypeBuilder<SelectionScenController>&) {}

void SelectionScenController::Start() { CallAdTrigger("loadInter"); }

}  // namespace game
