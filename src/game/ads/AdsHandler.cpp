/*
 * Builds the shared show calls on top of the virtual ones that a derived class supplies. ShowInt
 * only prepares and activates the overlay, whose LoadingAds component then asks for the
 * interstitial. The rewarded calls go straight to the chosen format, with _a remembering whose
 * turn it is.
 */
#include "game/ads/AdsHandler.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/LoadingAds.h"

namespace game {
using engine::GameObject;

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

void AdsHandler::ShowInt(AfterLoading afterLoading, bool IsTimeScaled) {
  GameObject* overlay = Loading.get();
  if (!overlay) return;
  auto* la = overlay->GetComponent<LoadingAds>();
  if (!la) return;
  // This flag and Notify are set before SetActive, since enabling starts the timed sequence that
  // reads them. Notify is static, so a later call replaces the callback.
  la->IsTimeScaled = IsTimeScaled;
  LoadingAds::Notify = std::move(afterLoading);
  overlay->SetActive(true);
}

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
    // The reward can arrive after this component is gone, so the reference is tested first.
    if (self) self->GiveReward();
  });
}

void AdsHandler::GiveReward() { engine::Log::Debug("RewardGiven"); }

bool AdsHandler::IsRewardedAdsBothReady() {
  // Reads _a without moving it, so after a show it answers for the other format.
  return _a == 0 ? IsRewardedAdReady() : IsRewardedInterstitialAdReady();
}

}  // namespace game
