#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdNetworks.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/ZephADMobID.h"

namespace game {

class ZephAdmobAdsManager;

// A fallback hook: a multicast list of load operations bound to a manager. Subscribe and
// unsubscribe swap the whole list in one atomic step, so a load issued on a network thread and
// a handler on the main thread never lose each other's entries.
class AdHook {
 public:
  using Op = void (ZephAdmobAdsManager::*)();
  struct Callback {
    engine::Ref<ZephAdmobAdsManager> target;
    const ZephAdmobAdsManager* key = nullptr;  // identity, kept when the target is gone
    Op op = nullptr;
    bool operator==(const Callback& o) const { return key == o.key && op == o.op; }
  };
  AdHook();
  void Subscribe(const Callback& c);    // an equal entry already there: nothing
  void Unsubscribe(const Callback& c);  // removes the equal entry; none: nothing
  void Invoke() const;                  // every entry once, in subscription order
  size_t size() const;
  bool empty() const { return size() == 0; }
  void Clear();

 private:
  using List = std::vector<Callback>;
  std::atomic<std::shared_ptr<const List>> _list;
};

// The one implementation of the ad facade: a waterfall over the primary network (tiers) and
// the secondary network (fallback for the interstitial and the rewarded video).
class ZephAdmobAdsManager : public AdsHandler {
  SP_COMPONENT(ZephAdmobAdsManager)
 public:
  using InterstitialUnity = AdHook::Callback;
  using SmallBannerFirstMediumEcpm = AdHook::Callback;
  using SmallFirstBannerLow = AdHook::Callback;
  using SmallBanner2ndMediumEcpm = AdHook::Callback;
  using SmallBannr2ndLowEcmp = AdHook::Callback;
  using MediumBannerMediumECPM = AdHook::Callback;
  using MediumBannerLowECPM = AdHook::Callback;
  using RewardVideoUnity = AdHook::Callback;

  ZephAdmobAdsManager();
  ZephAdmobAdsManager(const ZephAdmobAdsManager&);

  AdPosition banner1 = AdPosition::Top;
  AdPosition banner2 = AdPosition::Top;
  ZephADMobID AndroidAdmob_Ads_ID;
  ZephADMobID IosAndroid_Ads_ID;
  ZephADMobID TestAdmob_Ads_ID;
  ZephADMobID ADMOB_ID;
  static inline bool isSmallBannerLoadedFirst = false;
  static inline bool isSmallBannerLoadedSecond = false;
  static inline bool isMediumBannerLoaded = false;
  std::shared_ptr<adnet::InterstitialAd> Interstitial_High_Ecpm;
  static inline bool Interstitial_HighEcpm = true;
  static inline bool UnityAds = false;
  std::shared_ptr<adnet::BannerView> SmallBanner_L_Low_ECPM;
  std::shared_ptr<adnet::BannerView> SmallBanner_L_Medium_Ecpm;
  static inline bool FirstBanner_Medium_Ecpm = true;
  static inline bool FirstBanner_Low_Ecpm = false;
  std::shared_ptr<adnet::BannerView> SmallBanner_R_Low_ECPM;
  std::shared_ptr<adnet::BannerView> SmallBanner_R_Medium_Ecpm;
  static inline bool SecondBanner_Medium_Ecpm = true;
  static inline bool SecondBanner_Low_Ecpm = false;
  static inline bool Logs = false;
  std::shared_ptr<adnet::BannerView> MediumBannerMediumEcpm;
  std::shared_ptr<adnet::BannerView> MediumBannerLowEcpm;
  static inline bool MediumBanner_Medium_Ecpm = true;
  static inline bool MediumBanner_Low_Ecpm = false;
  std::shared_ptr<adnet::RewardedAd> rewardBasedVideo;
  static inline bool RewardVideo_High_Ecpm = true;
  static inline bool UnityRewarded = false;
  std::shared_ptr<adnet::RewardedInterstitialAd> rewardedInterstitialAd;
  bool rewardedInterstitialHighECPMLoaded = false;

  // Subscribe and unsubscribe of the eight hooks.
  static void Subscribe_Int_Unity(InterstitialUnity c) { Int_Unity.Subscribe(c); }
  static void Unsubscribe_Int_Unity(InterstitialUnity c) { Int_Unity.Unsubscribe(c); }
  static void Subscribe_First_Small_Banner_Medium_Ecpm(SmallBannerFirstMediumEcpm c) { First_Small_Banner_Medium_Ecpm.Subscribe(c); }
  static void Unsubscribe_First_Small_Banner_Medium_Ecpm(SmallBannerFirstMediumEcpm c) { First_Small_Banner_Medium_Ecpm.Unsubscribe(c); }
  static void Subscribe_First_Small_Banner_Low_Ecpm(SmallFirstBannerLow c) { First_Small_Banner_Low_Ecpm.Subscribe(c); }
  static void Unsubscribe_First_Small_Banner_Low_Ecpm(SmallFirstBannerLow c) { First_Small_Banner_Low_Ecpm.Unsubscribe(c); }
  static void Subscribe_Second_Small_banner_Medium_Ecpm(SmallBanner2ndMediumEcpm c) { Second_Small_banner_Medium_Ecpm.Subscribe(c); }
  static void Unsubscribe_Second_Small_banner_Medium_Ecpm(SmallBanner2ndMediumEcpm c) { Second_Small_banner_Medium_Ecpm.Unsubscribe(c); }
  static void Subscribe_Second_Small_banner_Low_Ecpm(SmallBannr2ndLowEcmp c) { Second_Small_banner_Low_Ecpm.Subscribe(c); }
  static void Unsubscribe_Second_Small_banner_Low_Ecpm(SmallBannr2ndLowEcmp c) { Second_Small_banner_Low_Ecpm.Unsubscribe(c); }
  static void Subscribe_MediumbannerMediumEcpm(MediumBannerMediumECPM c) { MediumbannerMediumEcpm.Subscribe(c); }
  static void Unsubscribe_MediumbannerMediumEcpm(MediumBannerMediumECPM c) { MediumbannerMediumEcpm.Unsubscribe(c); }
  static void Subscribe_MediumbannerLowEcpm(MediumBannerLowECPM c) { MediumbannerLowEcpm.Subscribe(c); }
  static void Unsubscribe_MediumbannerLowEcpm(MediumBannerLowECPM c) { MediumbannerLowEcpm.Unsubscribe(c); }
  static void Subscribe_RewardVideo_Unity(RewardVideoUnity c) { RewardVideo_Unity.Subscribe(c); }
  static void Unsubscribe_RewardVideo_Unity(RewardVideoUnity c) { RewardVideo_Unity.Unsubscribe(c); }
  // Entry counts, for the dump and the tests.
  static size_t HookSize(const std::string& hookName);

  // Statics back at their first-use values, hooks emptied: a fresh run (tests).
  static void ResetRunState();

  void Awake() override;
  void Start() override;

  // --- facade
  bool IsInterstitialAdReady() override;
  void ShowInterstitialAd() override;
  void LoadInterstitialAd() override;
  bool IsSmallFirstBannerReady() override;
  void Load_SmallBanner1() override;
  void Show_SmallBanner1() override;
  void Hide_SmallBanner1Event() override;
  bool IsSecondBannerReady() override;
  void Load_SmallBanner2() override;
  void Show_SmallBanner2() override;
  void Hide_SmallBanner2Event() override;
  bool IsMediumBannerReady() override;
  void LoadMediumBanner() override;
  void ShowMediumBanner(AdPosition pos) override;
  void HideMediumBannerEvent() override;
  bool IsRewardedAdReady() override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo(RewardUserDelegate _delegate) override;
  void LoadRewardedInterstitial() override;
  void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) override;
  bool IsRewardedInterstitialAdReady() override;
  void ShowBanner();

  void InitializeAds();
  void OnInitializationComplete();
  void OnInitializationFailed(adnet::InitializationError error, const std::string& message);
  void OnUnityAdsAdLoaded(const std::string& adUnitId);
  void OnUnityAdsFailedToLoad(const std::string& adUnitId, adnet::LoadError error, const std::string& message);
  void OnUnityAdsShowFailure(const std::string& adUnitId, adnet::ShowError error, const std::string& message);
  void OnUnityAdsShowStart(const std::string& adUnitId);
  void OnUnityAdsShowClick(const std::string& adUnitId);
  void OnUnityAdsShowComplete(const std::string& adUnitId, adnet::ShowCompletionState showCompletionState);
  void userEarnedRewardCallback(adnet::Reward reward);

  bool initialized() const { return isAdmobInitialized.load(); }
  // Seconds the next timed reload of a rewarded format waits after a failed load (0: none
  // pending).
  double rewardedRetryDelay() const { return _rRetry.next; }
  double rewardedInterstitialRetryDelay() const { return _riRetry.next; }
  // A rewarded show was started and its outcome (closed, failed, completed) has not come back
  // yet; rewarded requests meanwhile are ignored.
  static bool rewardedShowing() { return _rewardedShowing; }

 protected:
  void RegisterEventHandlers(std::shared_ptr<adnet::RewardedInterstitialAd> ad);

 private:
  static inline AdHook Int_Unity;
  static inline AdHook First_Small_Banner_Medium_Ecpm;
  static inline AdHook First_Small_Banner_Low_Ecpm;
  static inline AdHook Second_Small_banner_Medium_Ecpm;
  static inline AdHook Second_Small_banner_Low_Ecpm;
  static inline AdHook MediumbannerMediumEcpm;
  static inline AdHook MediumbannerLowEcpm;
  static inline AdHook RewardVideo_Unity;
  static inline RewardUserDelegate NotifyReward;
  static inline bool _rewardedShowing = false;
  static bool RewardedShowing();  // true (and a log line) while a rewarded show is out

  // Written by the first loads, which may run on the network's thread.
  std::atomic<bool> isAdmobInitialized{false};

  void InitAdmob();
  void MediationAdapterConsent(const std::string& AdapterClassname);
  void OnAdmobInitialized(const adnet::InitializationStatus& status);
  bool Reachable() const;
  // The second step of a network callback: runs on the main thread at the next frame.
  void OnMainThread(std::function<void()> fn);
  AdHook::Callback Bound(AdHook::Op op);
  adnet::PrimaryAdNetwork* Primary() const;
  adnet::SecondaryAdNetwork* Secondary() const;

  void HandleInterstitialLoad(std::shared_ptr<adnet::InterstitialAd> ad, std::optional<adnet::AdError> err);
  void SubscribeInterstitial(const std::shared_ptr<adnet::InterstitialAd>& ad);
  void HandleRewardedLoad(std::shared_ptr<adnet::RewardedAd> ad, std::optional<adnet::AdError> err);
  void SubscribeRewarded(const std::shared_ptr<adnet::RewardedAd>& ad);
  void HandleRewardedInterstitialLoad(std::shared_ptr<adnet::RewardedInterstitialAd> ad,
                                      std::optional<adnet::AdError> err);

  struct Slot;
  static Slot& SlotOf(int which);
  void LoadSlot(Slot& s);
  void ShowSlot(Slot& s, AdPosition pos);
  void HideSlot(Slot& s);
  void SubscribeBanner(Slot& s, const std::shared_ptr<adnet::BannerView>& view, bool medium);

  // A failed rewarded load is retried after 2, 4, 8 ... seconds (at most 64) until one loads.
  struct Retry {
    double next = 0;   // the wait the next failure schedules; 0 while no retry is due
    bool running = false;
    int generation = 0;  // a newer chain ends an older one
  };
  void ScheduleRetry(Retry& r, bool interstitialFormat);
  engine::Routine RetryLoad(bool rewardedInterstitial);
  Retry _rRetry, _riRetry;

  std::shared_ptr<adnet::InitializationListener> _initListener;
  std::shared_ptr<adnet::LoadListener> _loadListener;
  std::shared_ptr<adnet::ShowListener> _showListener;
  void MakeListeners();
};

}  // namespace game
