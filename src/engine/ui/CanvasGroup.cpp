/*
 * Climbs from an object to the top of its hierarchy to find out whether an enabled group forbids
 * interaction.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {

SP_DEFINE_COMPONENT(CanvasGroup, Component)
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
namespace {
const bool kRegistered = (CanvasGroup::StaticType(), true);
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  // One forbidding group is enough: an interactable group lower down cannot lift it. A null go
  // returns true.
  for (const GameObject* g = go; g; g = g->parent())
    for (auto& c : g->components())
      if (&c->GetType() == &StaticType() && c->enabled() && !c->isDestroyed() &&
          !static_cast<const CanvasGroup*>(c.get())->interactable)
        return false;
  return true;
}

}  // namespace engine
