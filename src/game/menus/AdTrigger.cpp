#include "game/menus/AdTrigger.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

bool CallAdTrigger(const std::string& op) {
  engine::Component* last = nullptr;
  // The trigger registers the last one started; creation order stands in for that here.
  for (engine::Component* c : engine::World::Current().AllComponents())
    if (c && !c->isDestroyed() && c->gameObject()->activeInHierarchy() && c->GetType().name == "showAD") last = c;
  if (!last) return false;
  return last->CallOp(op);
}

}  // namespace game
