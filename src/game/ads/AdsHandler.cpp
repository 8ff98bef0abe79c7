#include "game/ads/AdsHandler.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace game {

SP_DEFINE_COMPONENT(AdsHandler, engine::Component)
void AdsHandler::Reflect(engine::TypeBuilder<AdsHandler>& t) {
  t.Field("EnableTestModeAds", &AdsHandler::EnableTestModeAds)
      .Field("DisableDebugLogs", &AdsHandler::DisableDebugLogs)
      .Static("rAdStatus", &AdsHandler::rAdStatus)
      .Static("riAdStatus", &AdsHandler::riAdStatus)
      .Static("iAdStatus", &AdsHandler::iAdStatus)
      .Static("smallBannerStatus", &AdsHandler::smallBannerStatus)
      .Static("small2ndBannerStatus", &AdsHandler::small2ndBannerStatus)
      .Static("mediumBannerStatus", &AdsHandler::mediumBannerStatus)
      .Field("Loading", &AdsHandler::Loading)
      .Field("a", &AdsHandler::_a);
  t.Op("ShowRewardVideo", &AdsHandler::ShowRewardVideo).Op("GiveReward", &AdsHandler::GiveReward);
}

AdsHandler* AdsHandler::Find() { return engine::FindObjectOfType<AdsHandler>(); }

void AdsHandler::ShowRewardedAdsBoth(RewardUserDelegate d) {
  if (_a == 0) {
    ShowRewardedVideo(std::move(d));
    _a = 1;
  } else {
    ShowRewardedInterstitialAd(std::move(d));
    _a = 0;
  }
}

void AdsHandler::ShowRewardVideo() {
  engine::Ref<AdsHandler> self = this;
  ShowRewardedAdsBoth([self] {
    if (self) self->GiveReward();
  });
}

void AdsHandler::GiveReward() { engine::Log::Debug("RewardGiven"); }

}  // namespace game
