#pragma once
#include "engine/Component.h"
#include "game/ads/AdsHandler.h"

namespace game {

// The overlay behind which AdsHandler::ShowInt shows an interstitial: enabled, it asks for the
// show after a short pause, hides itself and calls Notify.
class LoadingAds : public engine::Component {
  SP_COMPONENT(LoadingAds)
 public:
  engine::Ref<AdsHandler> handler;
  static inline AdsHandler::AfterLoading Notify;
  bool IsTimeScaled = false;

  void OnEnable() override;

 private:
  void ShowInt();
  void ShowNextScreen();
  void DisableLoading();
};

}  // namespace game
