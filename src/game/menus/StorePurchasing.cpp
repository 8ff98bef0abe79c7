#include "game/menus/StorePurchasing.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(StorePurchasing, Component)
void StorePurchasing::Reflect(TypeBuilder<StorePurchasing>& t) {
  using S = StorePurchasing;
  t.Field("content", &S::content)
      .Field("StarText", &S::StarText)
      .Field("HammerText", &S::HammerText)
      .Field("ShuffleText", &S::ShuffleText)
      .Field("TimeFreezText", &S::TimeFreezText)
      .Field("ClockText", &S::ClockText);
  t.Op("BasicBudle", &S::BasicBudle)
      .Op("LimitedPackageBundle", &S::LimitedPackageBundle)
      .Op("PremiumBundle", &S::PremiumBundle)
      .Op("Premium_PremiumBundle", &S::Premium_PremiumBundle);
}

void StorePurchasing::OnEnable() {
  if (content) StartCoroutine(Peek(content.get()));
}

// A peek down the list and back, so the player sees there is more below.
Routine StorePurchasing::Peek(GameObject* list) {
  co_await tween::AnchorPosTo(list, {0, 750}, 0.8f).SetEase(Ease::Linear).SetDelay(0.2f);
  co_await tween::AnchorPosTo(list, {0, 0}, 0.8f).SetEase(Ease::Linear);
}

// A store closed during its peek opens next time with the list at its top, as a finished
// peek leaves it.
void StorePurchasing::OnDisable() {
  if (!content) return;
  tween::KillTweensOf(content.get(), false);
  content->transform().anchoredPosition = {0, 0};
}

void StorePurchasing::BasicBudle() { AddBundle(10, 2); }
void StorePurchasing::LimitedPackageBundle() { AddBundle(20, 3); }
void StorePurchasing::PremiumBundle() { AddBundle(100, 8); }
void StorePurchasing::Premium_PremiumBundle() { AddBundle(200, 8); }

void StorePurchasing::AddBundle(int stars, int each) {
  using G = GlobalValues;
  G::SetTotalStars(AddSaturated(G::TotalStars(), stars));
  G::SetTotalHammers(AddSaturated(G::TotalHammers(), each));
  G::SetTotalShuffles(AddSaturated(G::TotalShuffles(), each));
  G::SetTotalSpins(AddSaturated(G::TotalSpins(), each));
  G::SetTotalTimeFreezes(AddSaturated(G::TotalTimeFreezes(), each));
  G::SetTotalTime(AddSaturated(G::TotalTime(), each));
  // Only the gameplay store shows the stocks; the menu store leaves its labels alone.
  if (gameObject()->name != "StoreGamePlay") return;
  if (StarText) StarText->text = std::to_string(G::TotalStars());
  if (HammerText) HammerText->text = std::to_string(G::TotalHammers());
  if (ShuffleText) ShuffleText->text = std::to_string(G::TotalShuffles());
  if (TimeFreezText) TimeFreezText->text = std::to_string(G::TotalTimeFreezes());
  if (ClockText) ClockText->text = std::to_string(G::TotalTime());
}

}  // namespace game
