#pragma once
#include <functional>

#include "engine/Component.h"

namespace game {

enum class AdsLoadingStatus : int { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The one door to advertising. Callers look it up at the moment of each call (Find) and skip
// the call when there is none; ad failures never reach them.
class AdsHandler : public engine::Component {
  SP_COMPONENT(AdsHandler)
 public:
  using RewardUserDelegate = std::function<void()>;
  using AfterLoading = std::function<void()>;
  enum class AdPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

  bool EnableTestModeAds = false;
  bool DisableDebugLogs = true;
  static inline AdsLoadingStatus rAdStatus = AdsLoadingStatus::NotLoaded;
  static inline AdsLoadingStatus riAdStatus = AdsLoadingStatus::NotLoaded;
  static inline AdsLoadingStatus iAdStatus = AdsLoadingStatus::NotLoaded;
  static inline AdsLoadingStatus smallBannerStatus = AdsLoadingStatus::NotLoaded;
  static inline AdsLoadingStatus small2ndBannerStatus = AdsLoadingStatus::NotLoaded;
  static inline AdsLoadingStatus mediumBannerStatus = AdsLoadingStatus::NotLoaded;
  engine::Ref<engine::GameObject> Loading;

  // The facade of the running scenes, or null.
  static AdsHandler* Find();

  virtual bool IsInterstitialAdReady() = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void LoadInterstitialAd() = 0;
  virtual bool IsSmallFirstBannerReady() = 0;
  virtual void Load_SmallBanner1() = 0;
  virtual void Show_SmallBanner1() = 0;
  virtual void Hide_SmallBanner1Event() = 0;
  virtual bool IsSecondBannerReady() = 0;
  virtual void Load_SmallBanner2() = 0;
  virtual void Show_SmallBanner2() = 0;
  virtual void Hide_SmallBanner2Event() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual void LoadMediumBanner() = 0;
  virtual void ShowMediumBanner(AdPosition pos) = 0;
  virtual void HideMediumBannerEvent() = 0;
  virtual bool IsRewardedAdReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;
  virtual void LoadRewardedInterstitial() = 0;
  virtual void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) = 0;
  virtual bool IsRewardedInterstitialAdReady() = 0;

  // Shows an interstitial behind the Loading overlay; its LoadingAds calls afterLoading once
  // the show was asked for.
  void ShowInt(AfterLoading afterLoading, bool IsTimeScaled);
  // Alternates the two rewarded formats, whether or not the chosen one had an ad.
  void ShowRewardedAdsBoth(RewardUserDelegate _delegate);
  void ShowRewardVideo();
  void GiveReward();
  // Whether the format ShowRewardedAdsBoth would turn to now has an ad to show.
  bool IsRewardedAdsBothReady();

  int _a = 0;  // 0: rewarded video next, 1: rewarded interstitial next
};

}  // namespace game
