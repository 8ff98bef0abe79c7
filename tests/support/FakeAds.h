#pragma once
// An ad facade a test steers: it says which formats are ready and records what was asked of
// it. A shown rewarded ad hands its reward callback to the test, which grants it (or not) when
// it likes, as a network's callback would come later.
#include <vector>

#include "QuietAds.h"

namespace testsupport {

struct FakeAds : QuietAds {
  SP_COMPONENT(FakeAds)
 public:
  bool interstitialReady = false;
  bool videoReady = false;
  bool rewardedInterstitialReady = false;
  bool showUsesAdUp = false;  // a shown rewarded ad is no longer ready, as with a real network

  int interstitialsShown = 0;  // every ShowInterstitialAd call
  int banner2Hides = 0;        // every Hide_SmallBanner2Event call
  std::vector<RewardUserDelegate> rewards;  // of the rewarded ads shown, oldest first

  bool IsInterstitialAdReady() override { return interstitialReady; }
  void ShowInterstitialAd() override { ++interstitialsShown; }
  void Hide_SmallBanner2Event() override { ++banner2Hides; }
  bool IsRewardedAdReady() override { return videoReady; }
  void ShowRewardedVideo(RewardUserDelegate d) override { ShowRewarded(videoReady, std::move(d)); }
  bool IsRewardedInterstitialAdReady() override { return rewardedInterstitialReady; }
  void ShowRewardedInterstitialAd(RewardUserDelegate d) override {
    ShowRewarded(rewardedInterstitialReady, std::move(d));
  }

 private:
  // A format without an ad shows nothing and never rewards.
  void ShowRewarded(bool& ready, RewardUserDelegate d) {
    if (!ready) return;
    if (showUsesAdUp) ready = false;
    rewards.push_back(std::move(d));
  }
};

}  // namespace testsupport
