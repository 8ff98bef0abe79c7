#pragma once
// An ad facade with nothing to show: no format is ready and every request is let go. Test
// facades derive from it and override only what they watch.
#include "game/ads/AdsHandler.h"

namespace testsupport {

struct QuietAds : game::AdsHandler {
  bool IsInterstitialAdReady() override { return false; }
  void ShowInterstitialAd() override {}
  void LoadInterstitialAd() override {}
  bool IsSmallFirstBannerReady() override { return false; }
  void Load_SmallBanner1() override {}
  void Show_SmallBanner1() override {}
  void Hide_SmallBanner1Event() override {}
  bool IsSecondBannerReady() override { return false; }
  void Load_SmallBanner2() override {}
  void Show_SmallBanner2() override {}
  void Hide_SmallBanner2Event() override {}
  bool IsMediumBannerReady() override { return false; }
  void LoadMediumBanner() override {}
  void ShowMediumBanner(AdPosition) override {}
  void HideMediumBannerEvent() override {}
  bool IsRewardedAdReady() override { return false; }
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(RewardUserDelegate) override {}
  void LoadRewardedInterstitial() override {}
  void ShowRewardedInterstitialAd(RewardUserDelegate) override {}
  bool IsRewardedInterstitialAdReady() override { return false; }
};

}  // namespace testsupport
