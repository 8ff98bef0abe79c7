/*
 * Registers a component that has no reflected fields.
 */
#include "game/menus/CreatPrefabandtags.h"

namespace game {
SP_DEFINE_COMPONENT(CreatPrefabandtags, engine::Component)
void CreatPrefabandtags::Reflect(engine::TypeBuilder<CreatPrefabandtags>&) {}
}  // namespace game
