/*
 * Announces a purchase with a text, a coin sound, a toast that pops in and a bump of the star
 * counter, then hides the toast after showFor seconds. Each of these parts is optional.
 */
#include "game/menus/PurchaseToast.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(PurchaseToast, Component)
void PurchaseToast::Reflect(TypeBuilder<PurchaseToast>& t) {
  t.Field("toast", &PurchaseToast::toast)
      .Field("text", &PurchaseToast::text)
      .Field("starCounter", &PurchaseToast::starCounter)
      .Field("showFor", &PurchaseToast::showFor)
      .Field("shown", &PurchaseToast::shown);
  t.Op("Show", &PurchaseToast::Show).Op("Hide", &PurchaseToast::Hide);
}

// Describe(100, 3) gives "+100 stars and 3 of every booster".
std::string PurchaseToast::Describe(int stars, int each) {
  return "+" + std::to_string(stars) + " stars and " + std::to_string(each) + " of every booster";
}

void PurchaseToast::Show(int stars, int each) {
  ++shown;
  if (text) text->text = Describe(stars, each);
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::Coin);
  if (toast) {
    GameObject* g = toast.get();
    // Stops a shrink still running from Hide, which would otherwise switch off the toast just
    // shown.
    tween::KillTweensOf(g, false);
    g->SetActive(true);
    g->transform().SetLocalScale({0.6f, 0.6f, 1});
    tween::ScaleTo(g, 1.f, 0.3f).SetEase(Ease::OutBack);
  }
  if (starCounter) {
    tween::KillTweensOf(starCounter.get(), true);
    tween::PunchScale(starCounter.get(), {0.25f, 0.25f, 0}, 0.4f, 5, 1);
  }
  // Restarts the time: with showFor at 2, a second purchase after 1.5 s would otherwise be hidden
  // 0.5 s later.
  CancelInvoke("Hide");
  Invoke("Hide", showFor);
}

void PurchaseToast::Hide() {
  if (!toast) return;
  // The callback keeps its own Ref, so it does not need this component when the shrink ends.
  Ref<GameObject> ref = toast;
  tween::ScaleTo(toast.get(), 0.f, 0.2f).SetEase(Ease::InBack).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

}  // namespace game
