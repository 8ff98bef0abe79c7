/*
 * Registers RackManager as a component over RackCore, reflecting no fields here.
 */
#include "game/racks/RackManager.h"

namespace game {

SP_DEFINE_COMPONENT(RackManager, RackCore)
void RackManager::Reflect(engine::TypeBuilder<RackManager>&) {}

}  // namespace game
