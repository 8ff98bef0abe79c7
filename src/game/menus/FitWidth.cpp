/*
 * Keeps an object's width within its parent's by setting its scale each frame after the updates.
 */
#include "game/menus/FitWidth.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(FitWidth, Component)
void FitWidth::Reflect(TypeBuilder<FitWidth>& t) { t.Field("margin", &FitWidth::margin); }

void FitWidth::LateUpdate() {
  const GameObject* parent = gameObject()->parent();
  Transform& t = transform();
  if (!parent || !parent->transform().isRect || !t.isRect) return;
  // With a parent 1000 wide, a margin of 20 and an own width of 1200, room is 960 and the scale
  // 0.8.
  const float own = t.size().x, room = parent->transform().size().x - 2 * margin;
  if (own <= 0 || room <= 0) return;
  const float scale = std::min(1.f, room / own);
  if (t.localScale().x != scale) t.SetLocalScale({scale, scale, 1});
}

}  // namespace game
