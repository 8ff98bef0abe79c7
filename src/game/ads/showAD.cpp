/*
 * Forwards ad requests to the facade, looking it up at each call and doing nothing when there is
 * none. Start also leaves a first banner pending, and Update polls until the facade reports it
 * ready, then shows it once.
 */
#include "game/ads/showAD.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/ads/AdsHandler.h"

namespace game {

SP_DEFINE_COMPONENT(showAD, engine::Component)
void showAD::Reflect(engine::TypeBuilder<showAD>& t) {
  t.Static("instance", &showAD::instance);
  t.Op("showBanner", &showAD::showBanner)
      .Op("loadInter", &showAD::loadInter)
      .Op("showInt", &showAD::showInt)
      .Op("showReward", &showAD::showReward)
      .Op("bigBanner", &showAD::bigBanner);
}

void showAD::Start() {
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  _bannerPending = true;
  Update();
}

void showAD::Update() {
  // Unscaled time keeps the polling going while game time is stopped. After a look at 5.0 s the
  // next comes no earlier than 5.2 s.
  if (!_bannerPending || engine::Time::unscaledTime < _nextLook) return;
  // A few looks a second are plenty for a banner, and keep the facade lookup off every frame.
  _nextLook = engine::Time::unscaledTime + 0.2;
  AdsHandler* ads = AdsHandler::Find();
  if (!ads || !ads->IsSmallFirstBannerReady()) return;
  _bannerPending = false;
  showBanner();
}

void showAD::showBanner() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->Show_SmallBanner1();
}
void showAD::loadInter() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->LoadInterstitialAd();
}
void showAD::showInt() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowInterstitialAd();
}
void showAD::showReward() {
  // The reward may come back after this component is destroyed, so the callback tests the Ref
  // first.
  engine::Ref<showAD> self(this);
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowRewardedAdsBoth([self] {
      if (self) self->rewardDone();
    });
}
void showAD::bigBanner() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowMediumBanner(AdsHandler::AdPosition::Center);
}
void showAD::rewardDone() {}

}  // namespace game
