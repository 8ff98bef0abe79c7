/*
 * Runs the overlay through timed steps: 0.2 s after enabling it asks for the ad, and 0.1 s later
 * it calls Notify, hiding itself at that moment or 0.1 s after.
 */
#include "game/ads/LoadingAds.h"

#include "engine/GameObject.h"

namespace game {

SP_DEFINE_COMPONENT(LoadingAds, engine::Component)
void LoadingAds::Reflect(engine::TypeBuilder<LoadingAds>& t) {
  t.Field("handler", &LoadingAds::handler)
      .Computed("Notify", [](const LoadingAds&) { return engine::Json(bool(Notify)); })
      .Field("IsTimeScaled", &LoadingAds::IsTimeScaled);
  t.Op("ShowInt", &LoadingAds::ShowInt)
      .Op("ShowNextScreen", &LoadingAds::ShowNextScreen)
      .Op("DisableLoading", &LoadingAds::DisableLoading);
}

void LoadingAds::OnEnable() { Invoke("ShowInt", 0.2f); }

void LoadingAds::ShowInt() {
  // Without a handler only the ad is skipped; the next step is still scheduled, so Notify runs.
  if (AdsHandler* h = handler.get()) h->ShowInterstitialAd();
  Invoke("ShowNextScreen", 0.1f);
}

void LoadingAds::ShowNextScreen() {
  if (IsTimeScaled)
    gameObject()->SetActive(false);
  else
    Invoke("DisableLoading", 0.1f);
  if (Notify) Notify();
}

void LoadingAds::DisableLoading() { gameObject()->SetActive(false); }

}  // namespace game
