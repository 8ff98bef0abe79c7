/*
 * Runs the game's banner, interstitial and rewarded ads on a primary network, with a second ad
 * unit (banners) or a secondary network (interstitial and rewarded video) to fall back on. Awake
 * picks the unit ids and gives the listeners their target, Start initializes both networks, and a
 * ready adapter starts the first loads. A pair of static flags names the tier in use; a failure
 * can flip the pair and invoke an AdHook, which reruns the same load method on the other tier. Ad
 * event handlers post their changes to this shared state through OnMainThread, and failed rewarded
 * loads are repeated by a coroutine.
 */
#include "game/ads/ZephAdmobAdsManager.h"

#include <algorithm>
#include <sstream>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/Admob_LogHelper.h"
#include "game/ads/Logging.h"

namespace game {
using engine::Log;
using E = AdmobEvents;
using adnet::AdError;
using adnet::AdValue;
using S = AdsLoadingStatus;

// --- hooks

AdHook::AdHook() : _list(std::make_shared<const List>()) {}

// Publishes a changed copy instead of editing the list, so a reader holding the old list keeps a
// stable one. When another thread swaps the list first, compare_exchange_weak puts the newer list
// into cur, and the loop repeats both the duplicate check and the copy on it.
void AdHook::Subscribe(const Callback& c) {
  auto cur = _list.load();
  std::shared_ptr<const List> next;
  do {
    // Every failed load subscribes again; a second equal entry would only make one failure
    // run the fallback load twice, so the list keeps one per operation and manager.
    if (std::find(cur->begin(), cur->end(), c) != cur->end()) return;
    auto l = std::make_shared<List>(*cur);
    l->push_back(c);
    next = std::move(l);
  } while (!_list.compare_exchange_weak(cur, next));
}

// Removes the last equal entry and leaves the list alone if there is none, so several handlers may
// each call it for the same load. The swap works as in Subscribe.
void AdHook::Unsubscribe(const Callback& c) {
  auto cur = _list.load();
  std::shared_ptr<const List> next;
  do {
    auto it = std::find(cur->rbegin(), cur->rend(), c);
    if (it == cur->rend()) return;
    auto l = std::make_shared<List>(*cur);
    // A reverse iterator counts from the end, so it is turned into a forward index for the copy:
    // in a list of 3 with the match at index 1, rend - it is 2 and the erase lands on begin + 1.
    l->erase(l->begin() + (cur->rend() - it - 1));
    next = std::move(l);
  } while (!_list.compare_exchange_weak(cur, next));
}

// Works on a snapshot, since the load methods it calls may subscribe to this same hook while the
// loop runs; such a change shows up only at the next Invoke. An entry whose target reads as null
// is skipped.
void AdHook::Invoke() const {
  auto snapshot = _list.load();
  for (const Callback& c : *snapshot)
    if (ZephAdmobAdsManager* m = c.target.get()) (m->*c.op)();
}

size_t AdHook::size() const { return _list.load()->size(); }
void AdHook::Clear() { _list.store(std::make_shared<const List>()); }

// --- listener bridges: the secondary network holds these, never the component itself

namespace {
// Puts the parts in the order what, value, currency: 1200, "USD" and "Banner view" give "Banner
// view paid 1200 USD." The value is printed as it comes, with no conversion.
std::string Format(int64_t v, const std::string& currency, const char* what) {
  std::ostringstream s;
  s << what << " paid " << v << " " << currency << ".";
  return s.str();
}

// Forwards the network's answer through a Ref that stays null until Awake fills it; a callback
// that finds it null is dropped.
struct InitBridge : adnet::InitializationListener {
  engine::Ref<ZephAdmobAdsManager> m;
  void OnInitializationComplete() override {
    if (m) m->OnInitializationComplete();
  }
  void OnInitializationFailed(adnet::InitializationError e, const std::string& msg) override {
    if (m) m->OnInitializationFailed(e, msg);
  }
};
// One load bridge serves both the interstitial and the rewarded placement, so the string p is what
// tells the component which of the two a callback is about.
struct LoadBridge : adnet::LoadListener {
  engine::Ref<ZephAdmobAdsManager> m;
  void OnAdLoaded(const std::string& p) override {
    if (m) m->OnUnityAdsAdLoaded(p);
  }
  void OnFailedToLoad(const std::string& p, adnet::LoadError e, const std::string& msg) override {
    if (m) m->OnUnityAdsFailedToLoad(p, e, msg);
  }
};
// For an ad of the secondary network, the failure and completion calls forwarded here are what
// lower _rewardedShowing, so losing them would block later rewarded requests.
struct ShowBridge : adnet::ShowListener {
  engine::Ref<ZephAdmobAdsManager> m;
  void OnShowFailure(const std::string& p, adnet::ShowError e, const std::string& msg) override {
    if (m) m->OnUnityAdsShowFailure(p, e, msg);
  }
  void OnShowStart(const std::string& p) override {
    if (m) m->OnUnityAdsShowStart(p);
  }
  void OnShowClick(const std::string& p) override {
    if (m) m->OnUnityAdsShowClick(p);
  }
  void OnShowComplete(const std::string& p, adnet::ShowCompletionState s) override {
    if (m) m->OnUnityAdsShowComplete(p, s);
  }
};
}  // namespace

// --- the component

SP_DEFINE_COMPONENT(ZephAdmobAdsManager, AdsHandler)
void ZephAdmobAdsManager::Reflect(engine::TypeBuilder<ZephAdmobAdsManager>& t) {
  using M = ZephAdmobAdsManager;
  // Ad objects are exposed as summaries, not pointers: a full-screen ad reads as its unit id, or
  // an empty string when none is held, and a banner view as true or false. Hooks are reported by
  // their number of entries.
  auto held = [](const auto& p) { return engine::Json(p ? p->unitId() : std::string()); };
  auto view = [](const auto& p) { return engine::Json(bool(p)); };
  t.Field("banner1", &M::banner1)
      .Field("banner2", &M::banner2)
      .Field("AndroidAdmob_Ads_ID", &M::AndroidAdmob_Ads_ID)
      .Field("IosAndroid_Ads_ID", &M::IosAndroid_Ads_ID)
      .Field("TestAdmob_Ads_ID", &M::TestAdmob_Ads_ID)
      .Field("ADMOB_ID", &M::ADMOB_ID)
      .Static("isSmallBannerLoadedFirst", &M::isSmallBannerLoadedFirst)
      .Static("isSmallBannerLoadedSecond", &M::isSmallBannerLoadedSecond)
      .Static("isMediumBannerLoaded", &M::isMediumBannerLoaded)
      .Computed("isAdmobInitialized", [](const M& m) { return engine::Json(m.initialized()); })
      .Computed("Interstitial_High_Ecpm", [held](const M& m) { return held(m.Interstitial_High_Ecpm); })
      .Computed("Int_Unity", [](const M&) { return engine::Json(Int_Unity.size()); })
      .Static("Interstitial_HighEcpm", &M::Interstitial_HighEcpm)
      .Static("UnityAds", &M::UnityAds)
      .Computed("SmallBanner_L_Low_ECPM", [view](const M& m) { return view(m.SmallBanner_L_Low_ECPM); })
      .Computed("SmallBanner_L_Medium_Ecpm", [view](const M& m) { return view(m.SmallBanner_L_Medium_Ecpm); })
      .Computed("First_Small_Banner_Medium_Ecpm", [](const M&) { return engine::Json(First_Small_Banner_Medium_Ecpm.size()); })
      .Computed("First_Small_Banner_Low_Ecpm", [](const M&) { return engine::Json(First_Small_Banner_Low_Ecpm.size()); })
      .Static("FirstBanner_Medium_Ecpm", &M::FirstBanner_Medium_Ecpm)
      .Static("FirstBanner_Low_Ecpm", &M::FirstBanner_Low_Ecpm)
      .Computed("SmallBanner_R_Low_ECPM", [view](const M& m) { return view(m.SmallBanner_R_Low_ECPM); })
      .Computed("SmallBanner_R_Medium_Ecpm", [view](const M& m) { return view(m.SmallBanner_R_Medium_Ecpm); })
      .Computed("Second_Small_banner_Medium_Ecpm", [](const M&) { return engine::Json(Second_Small_banner_Medium_Ecpm.size()); })
      .Computed("Second_Small_banner_Low_Ecpm", [](const M&) { return engine::Json(Second_Small_banner_Low_Ecpm.size()); })
      .Static("SecondBanner_Medium_Ecpm", &M::SecondBanner_Medium_Ecpm)
      .Static("SecondBanner_Low_Ecpm", &M::SecondBanner_Low_Ecpm)
      .Static("Logs", &M::Logs)
      .Computed("MediumBannerMediumEcpm", [view](const M& m) { return view(m.MediumBannerMediumEcpm); })
      .Computed("MediumBannerLowEcpm", [view](const M& m) { return view(m.MediumBannerLowEcpm); })
      .Computed("MediumbannerMediumEcpm", [](const M&) { return engine::Json(MediumbannerMediumEcpm.size()); })
      .Computed("MediumbannerLowEcpm", [](const M&) { return engine::Json(MediumbannerLowEcpm.size()); })
      .Static("MediumBanner_Medium_Ecpm", &M::MediumBanner_Medium_Ecpm)
      .Static("MediumBanner_Low_Ecpm", &M::MediumBanner_Low_Ecpm)
      .Computed("NotifyReward", [](const M&) { return engine::Json(bool(NotifyReward)); })
      .Computed("rewardBasedVideo", [held](const M& m) { return held(m.rewardBasedVideo); })
      .Computed("RewardVideo_Unity", [](const M&) { return engine::Json(RewardVideo_Unity.size()); })
      .Static("RewardVideo_High_Ecpm", &M::RewardVideo_High_Ecpm)
      .Static("UnityRewarded", &M::UnityRewarded)
      .Computed("rewardedInterstitialAd", [held](const M& m) { return held(m.rewardedInterstitialAd); })
      .Field("rewardedInterstitialHighECPMLoaded", &M::rewardedInterstitialHighECPMLoaded)
      .Computed("rewardedShowing", [](const M&) { return engine::Json(_rewardedShowing); });
  // The two rewarded shows take a delegate, which an operation without arguments cannot supply, so
  // they are wrapped to pass nullptr. NotifyReward is then empty, and the places that call it test
  // it first.
  t.Op("IsInterstitialAdReady", &M::IsInterstitialAdReady)
      .Op("ShowInterstitialAd", &M::ShowInterstitialAd)
      .Op("LoadInterstitialAd", &M::LoadInterstitialAd)
      .Op("IsSmallFirstBannerReady", &M::IsSmallFirstBannerReady)
      .Op("Load_SmallBanner1", &M::Load_SmallBanner1)
      .Op("Show_SmallBanner1", &M::Show_SmallBanner1)
      .Op("Hide_SmallBanner1Event", &M::Hide_SmallBanner1Event)
      .Op("IsSecondBannerReady", &M::IsSecondBannerReady)
      .Op("Load_SmallBanner2", &M::Load_SmallBanner2)
      .Op("Show_SmallBanner2", &M::Show_SmallBanner2)
      .Op("Hide_SmallBanner2Event", &M::Hide_SmallBanner2Event)
      .Op("IsMediumBannerReady", &M::IsMediumBannerReady)
      .Op("LoadMediumBanner", &M::LoadMediumBanner)
      .Op("ShowMediumBanner", &M::ShowMediumBanner)
      .Op("HideMediumBannerEvent", &M::HideMediumBannerEvent)
      .Op("IsRewardedAdReady", &M::IsRewardedAdReady)
      .Op("LoadRewardedVideo", &M::LoadRewardedVideo)
      .Op0("ShowRewardedVideo", [](M& m) { m.ShowRewardedVideo(nullptr); })
      .Op("LoadRewardedInterstitial", &M::LoadRewardedInterstitial)
      .Op0("ShowRewardedInterstitialAd", [](M& m) { m.ShowRewardedInterstitialAd(nullptr); })
      .Op("IsRewardedInterstitialAdReady", &M::IsRewardedInterstitialAdReady)
      .Op("ShowBanner", &M::ShowBanner)
      .Op("InitializeAds", &M::InitializeAds);
}

ZephAdmobAdsManager::ZephAdmobAdsManager() { MakeListeners(); }
// Copies the configured values only. Held ads and views start from their defaults, and the copy
// builds its own bridges: with shared ones, the Awake of one component would redirect the
// callbacks of the other.
ZephAdmobAdsManager::ZephAdmobAdsManager(const ZephAdmobAdsManager& o)
    : AdsHandler(o),
      banner1(o.banner1),
      banner2(o.banner2),
      AndroidAdmob_Ads_ID(o.AndroidAdmob_Ads_ID),
      IosAndroid_Ads_ID(o.IosAndroid_Ads_ID),
      TestAdmob_Ads_ID(o.TestAdmob_Ads_ID),
      ADMOB_ID(o.ADMOB_ID) {
  MakeListeners();
}

void ZephAdmobAdsManager::MakeListeners() {
  // The bridges take their target once the component is owned by the world (Awake).
  _initListener = std::make_shared<InitBridge>();
  _loadListener = std::make_shared<LoadBridge>();
  _showListener = std::make_shared<ShowBridge>();
}

// Looks a hook up by its exact, case-sensitive name. An unknown name gives 0, the same answer as
// an empty hook.
size_t ZephAdmobAdsManager::HookSize(const std::string& n) {
  if (n == "Int_Unity") return Int_Unity.size();
  if (n == "First_Small_Banner_Medium_Ecpm") return First_Small_Banner_Medium_Ecpm.size();
  if (n == "First_Small_Banner_Low_Ecpm") return First_Small_Banner_Low_Ecpm.size();
  if (n == "Second_Small_banner_Medium_Ecpm") return Second_Small_banner_Medium_Ecpm.size();
  if (n == "Second_Small_banner_Low_Ecpm") return Second_Small_banner_Low_Ecpm.size();
  if (n == "MediumbannerMediumEcpm") return MediumbannerMediumEcpm.size();
  if (n == "MediumbannerLowEcpm") return MediumbannerLowEcpm.size();
  if (n == "RewardVideo_Unity") return RewardVideo_Unity.size();
  return 0;
}

// Puts the static state back to that of a fresh run: nothing loaded, each format on its first
// tier, no reward delegate, no ad showing, hooks empty. Being static, these values outlive a
// single component and would otherwise carry an old tier choice and old hook entries into the next
// run.
void ZephAdmobAdsManager::ResetRunState() {
  rAdStatus = riAdStatus = iAdStatus = S::NotLoaded;
  smallBannerStatus = small2ndBannerStatus = mediumBannerStatus = S::NotLoaded;
  isSmallBannerLoadedFirst = isSmallBannerLoadedSecond = isMediumBannerLoaded = false;
  Interstitial_HighEcpm = true;
  UnityAds = false;
  FirstBanner_Medium_Ecpm = true;
  FirstBanner_Low_Ecpm = false;
  SecondBanner_Medium_Ecpm = true;
  SecondBanner_Low_Ecpm = false;
  Logs = false;
  MediumBanner_Medium_Ecpm = true;
  MediumBanner_Low_Ecpm = false;
  RewardVideo_High_Ecpm = true;
  UnityRewarded = false;
  NotifyReward = nullptr;
  _rewardedShowing = false;
  for (AdHook* h : {&Int_Unity, &First_Small_Banner_Medium_Ecpm, &First_Small_Banner_Low_Ecpm,
                    &Second_Small_banner_Medium_Ecpm, &Second_Small_banner_Low_Ecpm, &MediumbannerMediumEcpm,
                    &MediumbannerLowEcpm, &RewardVideo_Unity})
    h->Clear();
}

adnet::PrimaryAdNetwork* ZephAdmobAdsManager::Primary() const { return adnet::CurrentNetworks().primary; }
adnet::SecondaryAdNetwork* ZephAdmobAdsManager::Secondary() const { return adnet::CurrentNetworks().secondary; }

// The result is both the call to make and the key to find it by: Unsubscribe matches an earlier
// Subscribe because both build the entry from the same component and operation.
AdHook::Callback ZephAdmobAdsManager::Bound(AdHook::Op op) { return {engine::Ref<ZephAdmobAdsManager>(this), this, op}; }

// Queues fn through the primary network and drops it if there is none. The component is tested
// when the task runs, not when it is queued, which is what lets callers pass lambdas that hold a
// bare this.
void ZephAdmobAdsManager::OnMainThread(std::function<void()> fn) {
  adnet::PrimaryAdNetwork* p = Primary();
  if (!p) return;
  engine::Ref<ZephAdmobAdsManager> self(this);
  p->PostToMainThread([self, fn = std::move(fn)] {
    if (self) fn();
  });
}

// Only these two states count as online. With any other value the load methods return before they
// touch a status or a hook.
bool ZephAdmobAdsManager::Reachable() const {
  using R = engine::NetworkReachability;
  return engine::App::internetReachability == R::ReachableViaCarrierDataNetwork ||
         engine::App::internetReachability == R::ReachableViaLocalAreaNetwork;
}

// Has to run before Start: the bridges get their target here, and ADMOB_ID gets the ids that
// InitializeAds and the later loads read.
void ZephAdmobAdsManager::Awake() {
  static_cast<InitBridge&>(*_initListener).m = this;
  static_cast<LoadBridge&>(*_loadListener).m = this;
  static_cast<ShowBridge&>(*_showListener).m = this;
  engine::App::sleepTimeout = -1;
  engine::DontDestroyOnLoad(gameObject());
  Logs = DisableDebugLogs;
  // One assignment switches the whole id set, so the load and show methods need no test-mode check
  // of their own.
  ADMOB_ID = EnableTestModeAds ? TestAdmob_Ads_ID : AndroidAdmob_Ads_ID;
}

void ZephAdmobAdsManager::Start() {
  InitAdmob();
  InitializeAds();
}

// The answer comes by callback, so the lambda holds a Ref and drops the result if the component is
// gone by then. The first batch of loads starts from that callback, not from Start.
void ZephAdmobAdsManager::InitAdmob() {
  Admob_LogHelper::LogSender(E::Initializing);
  adnet::PrimaryAdNetwork* p = Primary();
  if (!p) return;
  engine::Ref<ZephAdmobAdsManager> self(this);
  p->Initialize([self](adnet::InitializationStatus status) {
    if (ZephAdmobAdsManager* m = self.get()) m->OnAdmobInitialized(status);
  });
}

// Hands on only the adapters that report Ready; the others are passed over without a log line.
void ZephAdmobAdsManager::OnAdmobInitialized(const adnet::InitializationStatus& status) {
  for (const auto& [name, st] : status.getAdapterStatusMap()) {
    if (st.InitializationState != adnet::AdapterState::Ready) continue;
    Admob_LogHelper::LogSender(E::Initialized);
    MediationAdapterConsent(name);
  }
}

// Starts the first loads when the adapter name contains one of two fragments, case included; a
// name ending in ".MobileAds" matches, for example. Other ready adapters start nothing. The
// interstitial is not in this batch: it waits for a call to LoadInterstitialAd.
void ZephAdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  auto loads = [this] {
    // Set ahead of the loads because LoadRewardedInterstitial and LoadRewardedVideo return at once
    // while it is false.
    isAdmobInitialized = true;
    Load_SmallBanner1();
    Load_SmallBanner2();
    LoadMediumBanner();
    LoadRewardedInterstitial();
    LoadRewardedVideo();
  };
  if (AdapterClassname.find("ExampleClass") != std::string::npos) loads();
  if (AdapterClassname.find("MobileAds") != std::string::npos) loads();
}

// Does nothing without a secondary network. The outcome reaches OnInitializationComplete or
// OnInitializationFailed, which only log it, so no load waits for this network to come up.
void ZephAdmobAdsManager::InitializeAds() {
  if (adnet::SecondaryAdNetwork* s = Secondary()) s->Initialize(ADMOB_ID.UnityId, EnableTestModeAds, _initListener);
}

void ZephAdmobAdsManager::OnInitializationComplete() {
  Admob_LogHelper::LogGAEvent("unity_advertisement_initialized_done");
}

void ZephAdmobAdsManager::OnInitializationFailed(adnet::InitializationError error, const std::string& message) {
  Log::Debug("unity_advertisement_initialization_failed: " + adnet::ToString(error) + " - " + message);
}

// --- interstitial

bool ZephAdmobAdsManager::IsInterstitialAdReady() {
  return Interstitial_High_Ecpm && Interstitial_High_Ecpm->CanShowAd();
}

// Requests from the tier the flags select: Interstitial_HighEcpm stands for the primary network,
// UnityAds for the secondary. It is also the operation stored in Int_Unity, so when a primary ad
// fails to open, the same method runs again with the flags swapped. It returns early while an ad
// is ready, a request is pending or the device is offline.
void ZephAdmobAdsManager::LoadInterstitialAd() {
  if (!isAdmobInitialized || IsInterstitialAdReady() || iAdStatus == S::Loading || !Reachable()) return;
  if (Interstitial_HighEcpm) {
    // Registered before the request, so the entry is in place when a failure event invokes the
    // hook. The secondary branch does not subscribe, as there is no further tier behind it.
    Int_Unity.Subscribe(Bound(&ZephAdmobAdsManager::LoadInterstitialAd));
    Admob_LogHelper::LogSender(E::LoadInterstitial_High_Ecpm);
    // Set before the request goes out, so that a second call made while it is pending stops at the
    // guard above.
    iAdStatus = S::Loading;
    if (adnet::PrimaryAdNetwork* p = Primary()) {
      engine::Ref<ZephAdmobAdsManager> self(this);
      p->LoadInterstitial(ADMOB_ID.Intersitial, adnet::AdRequest{},
                          [self](std::shared_ptr<adnet::InterstitialAd> ad, std::optional<AdError> err) {
                            if (ZephAdmobAdsManager* m = self.get()) m->HandleInterstitialLoad(std::move(ad), std::move(err));
                          });
    }
  } else if (UnityAds) {
    Admob_LogHelper::LogGAEvent("Load_Unity_Int");
    if (adnet::SecondaryAdNetwork* s = Secondary()) s->Load(ADMOB_ID.Unity_Interstitial_ID, _loadListener);
  }
}

// Takes both outcomes of a primary load; a null ad without an error counts as a failure too. A
// failure here leaves the tier flags alone, so the next request goes to the primary network again.
void ZephAdmobAdsManager::HandleInterstitialLoad(std::shared_ptr<adnet::InterstitialAd> ad, std::optional<AdError> err) {
  if (err || !ad) {
    Admob_LogHelper::LogGAEvent(err ? "Interstitial ad failed to load an ad with error : " + err->ToString()
                                    : "Unexpected error: Interstitial load event fired with null ad and null error.");
    // A failed request is over: without this the status would read Loading for good and no
    // interstitial would ever be requested again.
    OnMainThread([] { iAdStatus = S::NoInventory; });
    return;
  }
  Admob_LogHelper::LogGAEvent("Interstitial ad loaded with response : " + ad->GetResponseInfo());
  // Success does not change iAdStatus: it keeps reading Loading until the ad's impression or open
  // event. In the meantime IsInterstitialAdReady answers from the stored ad, not from the status.
  Interstitial_High_Ecpm = ad;
  SubscribeInterstitial(ad);
}

// Handlers that change state check self and then post the change. Tasks that set the tier flags
// first test Interstitial_HighEcpm at the time they run, so a late event from a primary ad cannot
// undo a switch to the secondary network made in between.
void ZephAdmobAdsManager::SubscribeInterstitial(const std::shared_ptr<adnet::InterstitialAd>& ad) {
  engine::Ref<ZephAdmobAdsManager> self(this);
  auto primary = [] {
    Interstitial_HighEcpm = true;
    UnityAds = false;
  };
  ad->OnAdPaid += [](AdValue v) { Admob_LogHelper::LogGAEvent(Format(v.Value, v.CurrencyCode, "Interstitial ad")); };
  ad->OnAdImpressionRecorded += [self, primary] {
    Admob_LogHelper::LogGAEvent("Interstitial ad recorded an impression.");
    if (!self) return;
    self->OnMainThread([self, primary] {
      if (!Interstitial_HighEcpm) return;
      iAdStatus = S::Loaded;
      Admob_LogHelper::LogSender(E::Interstitial_Loaded_High_Ecpm);
      Int_Unity.Unsubscribe(self->Bound(&ZephAdmobAdsManager::LoadInterstitialAd));
      primary();
    });
  };
  ad->OnAdClicked += [] { Admob_LogHelper::LogGAEvent("Interstitial ad was clicked."); };
  ad->OnAdFullScreenContentOpened += [self] {
    Admob_LogHelper::LogGAEvent("Interstitial ad full screen content opened.");
    if (!self) return;
    self->OnMainThread([self] {
      iAdStatus = S::NotLoaded;
      if (!Interstitial_HighEcpm) return;
      Admob_LogHelper::LogSender(E::Interstitial_Displayed_High_Ecpm);
      Int_Unity.Unsubscribe(self->Bound(&ZephAdmobAdsManager::LoadInterstitialAd));
    });
  };
  ad->OnAdFullScreenContentClosed += [self, primary] {
    Admob_LogHelper::LogGAEvent("Interstitial ad full screen content closed.");
    if (!self) return;
    self->OnMainThread([self, primary] {
      Admob_LogHelper::LogSender(E::Interstitial_Closed_High_Ecpm);
      // The status is cleared on either tier. Destroying the ad and dropping the hook entry happen
      // only if the primary tier is still the one in use.
      iAdStatus = S::NotLoaded;
      if (!Interstitial_HighEcpm) return;
      if (self->Interstitial_High_Ecpm) self->Interstitial_High_Ecpm->Destroy();
      Int_Unity.Unsubscribe(self->Bound(&ZephAdmobAdsManager::LoadInterstitialAd));
      primary();
    });
  };
  ad->OnAdFullScreenContentFailed += [self](AdError e) {
    Admob_LogHelper::LogGAEvent("Interstitial ad failed to open full screen content with error : " + e.ToString());
    if (!self) return;
    self->OnMainThread([] {
      if (!Interstitial_HighEcpm) return;
      iAdStatus = S::NoInventory;
      Admob_LogHelper::LogSender(E::Interstitial_NoInventory_High_Ecpm);
      // Status and flags change before Invoke because LoadInterstitialAd reads them straight away:
      // NoInventory passes its Loading guard, and false/true sends it into the secondary branch.
      // Invoking first would run the load against the old values.
      Interstitial_HighEcpm = false;
      UnityAds = true;
      if (!Int_Unity.empty()) Int_Unity.Invoke();
    });
  };
}

// Shows from the tier in use only: on the primary tier without a showable ad it returns and does
// not try the secondary network. On the secondary tier it asks for the show without a readiness
// check, and a failure is reported to OnUnityAdsShowFailure.
void ZephAdmobAdsManager::ShowInterstitialAd() {
  if (!isAdmobInitialized) return;
  if (Interstitial_HighEcpm) {
    if (Interstitial_High_Ecpm && Interstitial_High_Ecpm->CanShowAd()) {
      Admob_LogHelper::LogSender(E::Interstitial_WillDisplay_High_Ecpm);
      Interstitial_High_Ecpm->Show();
    }
  } else if (UnityAds) {
    Admob_LogHelper::LogGAEvent("unity_interstitial_loaded");
    if (adnet::SecondaryAdNetwork* s = Secondary()) s->Show(ADMOB_ID.Unity_Interstitial_ID, _showListener);
  }
}

// --- secondary network callbacks (main thread)

void ZephAdmobAdsManager::OnUnityAdsAdLoaded(const std::string& adUnitId) {
  Log::Debug("Enter1");
  // A loaded secondary ad also claims the tier: the flags are set to the secondary network
  // whatever they were, so the next show call picks this ad. An id that matches neither placement
  // changes nothing.
  if (adUnitId == ADMOB_ID.Unity_Interstitial_ID) {
    iAdStatus = S::Loaded;
    Interstitial_HighEcpm = false;
    UnityAds = true;
  } else if (adUnitId == ADMOB_ID.Unity_RewardedVideo) {
    rAdStatus = S::Loaded;
    RewardVideo_High_Ecpm = false;
    UnityRewarded = true;
  }
}

void ZephAdmobAdsManager::OnUnityAdsFailedToLoad(const std::string& adUnitId, adnet::LoadError error,
                                                 const std::string& message) {
  Log::Debug("Error loading Ad Unit: " + adUnitId + " - " + adnet::ToString(error) + " - " + message);
  if (adUnitId == ADMOB_ID.Unity_Interstitial_ID) {
    iAdStatus = S::Loaded;
    Interstitial_HighEcpm = false;
    UnityAds = true;
  } else if (adUnitId == ADMOB_ID.Unity_RewardedVideo) {
    rAdStatus = S::Loaded;
    RewardVideo_High_Ecpm = false;
    UnityRewarded = true;
    Log::Debug("Ad_Failed");
  }
}

void ZephAdmobAdsManager::OnUnityAdsShowFailure(const std::string& adUnitId, adnet::ShowError error,
                                                const std::string& message) {
  Log::Debug("Error showing Ad Unit " + adUnitId + ": " + adnet::ToString(error) + " - " + message);
  if (adUnitId == ADMOB_ID.Unity_Interstitial_ID) {
    iAdStatus = S::Loaded;
    // A failed show hands the tier back to the primary network, where the next load and show will
    // go.
    Interstitial_HighEcpm = true;
    UnityAds = false;
  } else if (adUnitId == ADMOB_ID.Unity_RewardedVideo) {
    // Lowered here because no completion will follow a failed show; left up, it would make
    // RewardedShowing refuse later requests.
    _rewardedShowing = false;
    rAdStatus = S::Loaded;
    RewardVideo_High_Ecpm = true;
    UnityRewarded = false;
  }
}

void ZephAdmobAdsManager::OnUnityAdsShowStart(const std::string&) {}
void ZephAdmobAdsManager::OnUnityAdsShowClick(const std::string&) {}

// Ends a secondary show. An interstitial returns to the primary tier whatever the completion state
// is, while a rewarded ad pays out only for Completed.
void ZephAdmobAdsManager::OnUnityAdsShowComplete(const std::string& adUnitId,
                                                 adnet::ShowCompletionState showCompletionState) {
  if (adUnitId == ADMOB_ID.Unity_Interstitial_ID) {
    Log::Debug("Ad_completed");
    iAdStatus = S::NotLoaded;
    Interstitial_HighEcpm = true;
    UnityAds = false;
  } else if (adUnitId == ADMOB_ID.Unity_RewardedVideo) {
    _rewardedShowing = false;
    // An ad that was not watched to the end leaves here with the showing flag already lowered: no
    // reward is given, and the tier flags stay on the secondary network for the next show.
    if (showCompletionState != adnet::ShowCompletionState::Completed) return;
    Log::Debug("Unity Ads Rewarded Ad Completed");
    RewardVideo_High_Ecpm = true;
    UnityRewarded = false;
    if (NotifyReward) NotifyReward();
    Log::Debug("Ad_completed");
    // Fetches the next rewarded ad at once. The flags name the primary tier at this point; when
    // this load succeeds, OnUnityAdsAdLoaded turns them to the secondary network again.
    if (adnet::SecondaryAdNetwork* s = Secondary()) s->Load(ADMOB_ID.Unity_RewardedVideo, _loadListener);
  }
}

// --- banners

struct ZephAdmobAdsManager::Slot {
  // Each row describes one banner, so the same load, show and hide code serves all three. Unit ids
  // and views are pointers to members, applied to ADMOB_ID and to the component; flags, status and
  // hook are plain pointers to statics shared by all components.
  int which;  // 0 first small, 1 second small, 2 medium
  std::string ZephADMobID::*mediumUnit;
  std::string ZephADMobID::*lowUnit;
  std::shared_ptr<adnet::BannerView> ZephAdmobAdsManager::*mediumView;
  std::shared_ptr<adnet::BannerView> ZephAdmobAdsManager::*lowView;
  // Tier in use: true/false asks for the medium unit, false/true for the low unit once medium has
  // failed. LoadSlot tests medium first and requests nothing if both are false.
  bool* medium;
  bool* low;
  bool* loaded;
  AdsLoadingStatus* status;
  AdHook* hook;
  // The operation the hook reruns; it leads back to LoadSlot with this same row.
  AdHook::Op load;
  // log lines (small banners) of: load M, load L, loaded M, loaded L, failed M, failed L
  const char* lines[6];
};

namespace {
using M = ZephAdmobAdsManager;
}


// For banners, ready means that the handlers in SubscribeBanner recorded a load. The view itself
// is not asked, and it may still be hidden.
bool ZephAdmobAdsManager::IsSmallFirstBannerReady() { return isSmallBannerLoadedFirst; }
bool ZephAdmobAdsManager::IsSecondBannerReady() { return isSmallBannerLoadedSecond; }
bool ZephAdmobAdsManager::IsMediumBannerReady() { return isMediumBannerLoaded; }
void ZephAdmobAdsManager::Load_SmallBanner1() { LoadSlot(SlotOf(0)); }
void ZephAdmobAdsManager::Load_SmallBanner2() { LoadSlot(SlotOf(1)); }
void ZephAdmobAdsManager::LoadMediumBanner() { LoadSlot(SlotOf(2)); }
void ZephAdmobAdsManager::Show_SmallBanner1() { ShowSlot(SlotOf(0), banner1); }
void ZephAdmobAdsManager::Show_SmallBanner2() { ShowSlot(SlotOf(1), banner2); }
// The medium banner gets its position from the caller at each show, while the small ones use the
// configured banner1 and banner2.
void ZephAdmobAdsManager::ShowMediumBanner(AdPosition pos) { ShowSlot(SlotOf(2), pos); }
void ZephAdmobAdsManager::Hide_SmallBanner1Event() { HideSlot(SlotOf(0)); }
void ZephAdmobAdsManager::Hide_SmallBanner2Event() { HideSlot(SlotOf(1)); }
void ZephAdmobAdsManager::HideMediumBannerEvent() { HideSlot(SlotOf(2)); }
void ZephAdmobAdsManager::ShowBanner() { Show_SmallBanner1(); }

// Creates a view for the tier in use, wires its events and requests an ad. For slot 0, the first
// call finds medium true and asks for the medium unit; if that fails, the flags become false/true
// and the hook calls Load_SmallBanner1, which comes back here and takes the low branch.
void ZephAdmobAdsManager::LoadSlot(Slot& s) {
  if (*s.loaded || *s.status == S::Loading || !Reachable()) return;
  adnet::PrimaryAdNetwork* p = Primary();
  if (!p) return;
  const bool mediumBanner = s.which == 2;
  const adnet::AdSize size = mediumBanner ? adnet::AdSize::MediumRectangle : adnet::AdSize::Banner;
  // BottomLeft is only a starting place for the medium banner, since ShowSlot applies the caller's
  // position.
  const AdPosition at = s.which == 0 ? banner1 : s.which == 1 ? banner2 : AdPosition::BottomLeft;
  std::shared_ptr<adnet::BannerView> view;
  bool medium;
  if (*s.medium) {
    medium = true;
    if (mediumBanner) {
      s.hook->Subscribe(Bound(s.load));
      Admob_LogHelper::LogSender(E::MediumBanner_Load_MediumEcpm);
      view = p->CreateBannerView(ADMOB_ID.*s.mediumUnit, size, at);
    } else {
      view = p->CreateBannerView(ADMOB_ID.*s.mediumUnit, size, at);
      s.hook->Subscribe(Bound(s.load));
      Logging::Log(s.lines[0]);
    }
    // Kept in the component because ShowSlot and HideSlot look for the view there; the two tiers
    // have separate members, so a low view does not replace the medium one.
    this->*s.mediumView = view;
  } else if (*s.low) {
    medium = false;
    if (mediumBanner) {
      Admob_LogHelper::LogSender(E::MediumBanner_Load_LowEcpm);
      view = p->CreateBannerView(ADMOB_ID.*s.lowUnit, size, at);
    } else {
      view = p->CreateBannerView(ADMOB_ID.*s.lowUnit, size, at);
      Logging::Log(s.lines[1]);
    }
    this->*s.lowView = view;
  } else {
    return;
  }
  // Handlers go on before the request, or an event raised during LoadAd would find no listener.
  // Hide comes last and keeps the banner off screen until ShowSlot.
  SubscribeBanner(s, view, medium);
  view->LoadAd(adnet::AdRequest{});
  view->Hide();
}

// Wires one view to its row. The medium argument is fixed for each view, so its handlers know
// which tier they speak for even after the flags have changed. The bare slot pointer stays valid
// because SlotOf keeps the rows in a static array.
void ZephAdmobAdsManager::SubscribeBanner(Slot& s, const std::shared_ptr<adnet::BannerView>& view, bool medium) {
  engine::Ref<ZephAdmobAdsManager> self(this);
  Slot* slot = &s;
  const bool mediumBanner = s.which == 2;
  // The handler is stored in the view, so capturing a shared_ptr to that view would make it keep
  // itself alive.
  std::weak_ptr<adnet::BannerView> weak = view;
  view->OnBannerAdLoaded += [self, slot, medium, weak] {
    auto v = weak.lock();
    Logging::Log("Banner view loaded an ad with response : " + (v ? v->GetResponseInfo() : std::string()));
    if (!self) return;
    self->OnMainThread([self, slot, medium] {
      // Drops an event from a tier that is no longer in use, such as a medium view reporting after
      // its row has moved to low.
      if (!(medium ? *slot->medium : *slot->low)) return;
      if (slot->which == 2)
        Admob_LogHelper::LogSender(medium ? E::MediumBanner_Loaded_MediumEcpm : E::MediumBanner_Loaded_LowEcpm);
      else
        Logging::Log(slot->lines[medium ? 2 : 3]);
      *slot->status = S::Loaded;
      // The low tier of slots 0 and 2 leaves the entry in the hook. A low failure does not run it,
      // as Invoke is reached from medium failures only.
      if (medium || slot->which == 1) slot->hook->Unsubscribe(self->Bound(slot->load));
      *slot->loaded = true;
    });
  };
  view->OnBannerAdLoadFailed += [self, slot, medium](AdError e) {
    std::string line = "Banner view failed to load an ad with error : " + e.ToString();
    if (medium && slot->which == 0)
      Log::Error(line);
    else
      Logging::Log(line);
    if (!self) return;
    self->OnMainThread([slot, medium] {
      // The low tier of slot 0 records its failure whatever the flags say; every other combination
      // of slot and tier must still be the one in use.
      const bool always = !medium && slot->which == 0;
      if (!always && !(medium ? *slot->medium : *slot->low)) return;
      *slot->status = slot->which == 2 ? S::NotLoaded : S::NoInventory;
      *slot->loaded = false;
      if (slot->which == 2)
        Admob_LogHelper::LogSender(medium ? E::MediumBanner_NoInventory_MediumEcpm : E::MediumBanner_NoInventory_LowEcpm);
      else
        Logging::Log(slot->lines[medium ? 4 : 5]);
      // Only a medium failure has a tier to move on to. A low failure leaves the flags as they
      // are, so a later load asks for the low unit again.
      if (medium) {
        *slot->medium = false;
        *slot->low = true;
        // The flags are already swapped, loaded is false and the status is not Loading, so the
        // LoadSlot call made from the hook gets past those guards and, if the network is
        // reachable, requests the low unit.
        if (!slot->hook->empty()) slot->hook->Invoke();
      }
    });
  };
  // Small banners need only the load results; the paid, impression, click and full-screen events
  // are followed for the medium banner alone.
  if (!mediumBanner) return;
  view->OnAdPaid += [](AdValue v) { Logging::Log(Format(v.Value, v.CurrencyCode, "Banner view")); };
  view->OnAdImpressionRecorded += [] { Logging::Log("Banner view recorded an impression."); };
  view->OnAdClicked += [] { Logging::Log("Banner view was clicked."); };
  view->OnAdFullScreenContentOpened += [self, slot, medium] {
    Logging::Log("Banner view full screen content opened.");
    if (!self) return;
    self->OnMainThread([self, slot, medium] {
      if (medium && *slot->medium) {
        Admob_LogHelper::LogSender(E::MediumBanner_Displayed_MediumEcpm);
        slot->hook->Unsubscribe(self->Bound(slot->load));
      } else if (!medium && *slot->low) {
        Admob_LogHelper::LogSender(E::MediumBanner_Displayed_LowEcpm);
      }
    });
  };
  view->OnAdFullScreenContentClosed += [self, slot, medium] {
    Logging::Log("Banner view full screen content closed.");
    if (!self) return;
    self->OnMainThread([self, slot, medium] {
      // The medium tier drops its entry without looking at the flags, which is harmless when the
      // load handler has already removed it: Unsubscribe then finds nothing.
      if (medium)
        slot->hook->Unsubscribe(self->Bound(slot->load));
      else if (*slot->low)
        Logging::Log("Zeph >> Admob:mediumBanner:Closed");
    });
  };
}

// Shows the view of the tier in use, or nothing if that view has not been created. The position is
// applied after Show in each branch. A std::exception from these view calls is logged and does not
// reach the caller.
void ZephAdmobAdsManager::ShowSlot(Slot& s, AdPosition pos) {
  const bool mediumBanner = s.which == 2;
  // Both tiers of a small banner are hidden first, or a medium view from before the fallback could
  // stay on screen beside the low one. This happens ahead of the initialization check, so it takes
  // effect even when nothing is shown afterwards.
  if (!mediumBanner) HideSlot(s);
  if (!isAdmobInitialized) return;
  try {
    auto& mv = this->*s.mediumView;
    auto& lv = this->*s.lowView;
    if (mediumBanner) {
      if (*s.medium) {
        Admob_LogHelper::LogSender(E::MediumBanner_Show_MediumEcpm);
        if (mv) {
          mv->Hide();
          mv->Show();
          mv->SetPosition(pos);
        }
      } else if (*s.low) {
        Admob_LogHelper::LogSender(E::MediumBanner_Show_LowEcpm);
        if (lv) {
          lv->Hide();
          lv->Show();
          lv->SetPosition(pos);
        }
      }
    } else if (*s.medium && mv) {
      if (s.which == 0) Logging::Log("Zeph >> FirstBanner_Medium_Ecpm_Show");
      mv->Hide();
      mv->Show();
      mv->SetPosition(pos);
      if (s.which == 1) Logging::Log("SecondBanner_Medium__Ecpm_Show");
    } else if (*s.low && lv) {
      lv->Hide();
      if (s.which == 0) Logging::Log("Zeph >> SmallBanner_First_ECPM_Show");
      lv->Show();
      lv->SetPosition(pos);
      if (s.which == 1) Logging::Log("SecondBanner_Low_Ecpm_Show");
    }
  } catch (const std::exception& e) {
    Logging::Log(std::string(mediumBanner ? "Medium Banner Error: " : "Small Banner Error: ") + e.what());
  }
}

// Hides both tiers without reading the flags, since both views can exist after a fallback. Flags
// and load state are left alone, so the banner can be shown again without a new request.
void ZephAdmobAdsManager::HideSlot(Slot& s) {
  auto& mv = this->*s.mediumView;
  auto& lv = this->*s.lowView;
  if (s.which == 2) {
    if (mv) {
      Logging::Log("Admob:mediumBanner:Hide_M_Ecpm");
      mv->Hide();
    }
    if (lv) lv->Hide();
    return;
  }
  if (mv) {
    mv->Hide();
    Logging::Log("Admob:smallBanner:Hide_M_Ecpm");
  }
  if (lv) {
    Logging::Log("Admob:smallBanner:Hide_L_Ecpm");
    lv->Hide();
  }
}

// The index must be 0, 1 or 2, as it goes straight into the array. Rows are built on the first
// call and filled by position; neighbouring medium and low fields share a type, so swapping them
// would still compile and would send each tier to the other's unit.
ZephAdmobAdsManager::Slot& ZephAdmobAdsManager::SlotOf(int which) {
  static Slot slots[3] = {
      {0, &ZephADMobID::SmallBanner_1_Medium_Ecpm, &ZephADMobID::Small_banners_1_Low_Ecpm, &M::SmallBanner_L_Medium_Ecpm,
       &M::SmallBanner_L_Low_ECPM, &M::FirstBanner_Medium_Ecpm, &M::FirstBanner_Low_Ecpm, &M::isSmallBannerLoadedFirst,
       &AdsHandler::smallBannerStatus, &M::First_Small_Banner_Low_Ecpm, &M::Load_SmallBanner1,
       {"FirstSmallBanner_M_Ecpm", "FirstSmallBanner_L_Ecpm", "FirstSmallBanner_M_Loaded_Ecpm",
        "FirstSmallBanner_l_Loaded_Ecpm", "FirstSmallBanner_M_Fail_Ecpm", "FirstSmallBanner_l_Fail_Ecpm"}},
      {1, &ZephADMobID::SmallBanner_2_Medium_Ecpm, &ZephADMobID::Small_banners_2_Low_Ecpm, &M::SmallBanner_R_Medium_Ecpm,
       &M::SmallBanner_R_Low_ECPM, &M::SecondBanner_Medium_Ecpm, &M::SecondBanner_Low_Ecpm, &M::isSmallBannerLoadedSecond,
       &AdsHandler::small2ndBannerStatus, &M::Second_Small_banner_Low_Ecpm, &M::Load_SmallBanner2,
       {"SecondSmallBanner_M_Ecpm", "SecondSmallBanner_L_Ecpm", "2ndSmallBanner_M_Loaded_Ecpm",
        "2ndSmallBanner_l_Loaded_Ecpm", "2ndSmallBanner_M_Failed_Ecpm", "2ndSmallBanner_l_Fail_Ecpm"}},
      {2, &ZephADMobID::MediumBanner_Medium_Ecpm, &ZephADMobID::MediumBanner_Low_Ecpm, &M::MediumBannerMediumEcpm,
       &M::MediumBannerLowEcpm, &M::MediumBanner_Medium_Ecpm, &M::MediumBanner_Low_Ecpm, &M::isMediumBannerLoaded,
       &AdsHandler::mediumBannerStatus, &M::MediumbannerLowEcpm, &M::LoadMediumBanner,
       {"", "", "", "", "", ""}}};
  return slots[which];
}

// --- rewarded video

bool ZephAdmobAdsManager::IsRewardedAdReady() { return rewardBasedVideo && rewardBasedVideo->CanShowAd(); }

// Follows the two-tier pattern of LoadInterstitialAd, with RewardVideo_High_Ecpm and UnityRewarded
// as the flags. The first batch, the close handler, the retry coroutine and the fallback hook all
// call it, so the guard has to turn away overlapping requests.
void ZephAdmobAdsManager::LoadRewardedVideo() {
  if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == S::Loading || !Reachable()) return;
  if (RewardVideo_High_Ecpm) {
    RewardVideo_Unity.Subscribe(Bound(&ZephAdmobAdsManager::LoadRewardedVideo));
    Admob_LogHelper::LogSender(E::LoadRewardedVideo_High_Ecpm);
    rAdStatus = S::Loading;
    if (adnet::PrimaryAdNetwork* p = Primary()) {
      engine::Ref<ZephAdmobAdsManager> self(this);
      p->LoadRewarded(ADMOB_ID.RewardedVideo, adnet::AdRequest{},
                      [self](std::shared_ptr<adnet::RewardedAd> ad, std::optional<AdError> err) {
                        if (ZephAdmobAdsManager* m = self.get()) m->HandleRewardedLoad(std::move(ad), std::move(err));
                      });
    }
  } else if (UnityRewarded) {
    if (adnet::SecondaryAdNetwork* s = Secondary()) s->Load(ADMOB_ID.Unity_RewardedVideo);
  }
}

void ZephAdmobAdsManager::HandleRewardedLoad(std::shared_ptr<adnet::RewardedAd> ad, std::optional<AdError> err) {
  if (err || !ad) {
    Logging::Log(err ? "Rewarded ad failed to load an ad with error : " + err->ToString()
                     : std::string("Unexpected error: Rewarded load event fired with null ad and null error."));
    // The game never asks for a rewarded load again, so a failed one is retried on a timer.
    OnMainThread([this] {
      rAdStatus = S::NoInventory;
      ScheduleRetry(_rRetry, false);
    });
    return;
  }
  Logging::Log("Rewarded ad loaded with response : " + ad->GetResponseInfo());
  // As with the interstitial, rAdStatus keeps reading Loading until the impression or open event
  // of this ad.
  rewardBasedVideo = ad;
  SubscribeRewarded(ad);
  // Ends a retry chain that is still waiting: RetryLoad finds running false after its wait and
  // leaves.
  OnMainThread([this] { _rRetry.running = false; _rRetry.next = 0; });
}

// The handlers for impression, opening and closing drop the fallback entry, since this ad has
// worked and needs no replacement; LoadRewardedVideo subscribes again with the next primary
// request.
void ZephAdmobAdsManager::SubscribeRewarded(const std::shared_ptr<adnet::RewardedAd>& ad) {
  engine::Ref<ZephAdmobAdsManager> self(this);
  auto unsub = [](ZephAdmobAdsManager* m) {
    RewardVideo_Unity.Unsubscribe(m->Bound(&ZephAdmobAdsManager::LoadRewardedVideo));
  };
  ad->OnAdImpressionRecorded += [self, unsub] {
    Logging::Log("Rewarded ad recorded an impression.");
    if (!self) return;
    self->OnMainThread([self, unsub] {
      if (!RewardVideo_High_Ecpm) return;
      unsub(self.get());
      rAdStatus = S::Loaded;
      UnityRewarded = false;
      Admob_LogHelper::LogSender(E::RewardedVideo_Loaded_High_Ecpm);
    });
  };
  ad->OnAdClicked += [] { Logging::Log("Rewarded ad was clicked."); };
  ad->OnAdFullScreenContentOpened += [self, unsub] {
    Logging::Log("Rewarded ad full screen content opened.");
    if (!self) return;
    self->OnMainThread([self, unsub] {
      if (!RewardVideo_High_Ecpm) return;
      unsub(self.get());
      rAdStatus = S::NotLoaded;
      if (NotifyReward) NotifyReward();
      Admob_LogHelper::LogSender(E::RewardedVideo_Displayed_High_Ecpm);
    });
  };
  ad->OnAdFullScreenContentClosed += [self, unsub] {
    Logging::Log("Rewarded ad full screen content closed.");
    if (!self) return;
    self->OnMainThread([self, unsub] {
      // Lowered before the tier check, so that new rewarded requests are accepted whichever tier
      // is current.
      _rewardedShowing = false;
      if (!RewardVideo_High_Ecpm) return;
      unsub(self.get());
      // Reset ahead of the reload below, because LoadRewardedVideo returns while the status reads
      // Loading.
      rAdStatus = S::NotLoaded;
      Logging::Log("Zeph >> Admob:rad:Closed_H_Ecpm");
      Admob_LogHelper::LogSender(E::RewardedVideo_Closed_High_Ecpm);
      self->LoadRewardedVideo();
    });
  };
  ad->OnAdFullScreenContentFailed += [self](AdError e) {
    Logging::Log("Rewarded ad failed to open full screen content with error : " + e.ToString());
    if (!self) return;
    self->OnMainThread([] {
      _rewardedShowing = false;
      if (!RewardVideo_High_Ecpm) return;
      rAdStatus = S::NoInventory;
      Admob_LogHelper::LogSender(E::RewardedVideo_NoInventory_High_Ecpm);
      // The tier is swapped before Invoke, so that LoadRewardedVideo, run from the hook, takes the
      // secondary branch.
      RewardVideo_High_Ecpm = false;
      UnityRewarded = true;
      if (!RewardVideo_Unity.empty()) RewardVideo_Unity.Invoke();
    });
  };
}

// One flag covers rewarded videos on both networks and rewarded interstitials, because they share
// NotifyReward. It is raised just before Show and lowered by the close, completion and failure
// events; a new way for an ad to end must lower it too, or later rewarded requests will be
// refused.
bool ZephAdmobAdsManager::RewardedShowing() {
  if (!_rewardedShowing) return false;
  // The reward goes to the one stored delegate: a second request would take the first
  // ad's reward for itself.
  Log::Debug("Rewarded request ignored: a rewarded ad is still showing");
  return true;
}

// On the primary tier the delegate is stored even when no ad can be shown, replacing the one
// before it. In that case nothing else happens: there is no switch to the secondary network here.
void ZephAdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
  if (RewardedShowing()) return;
  if (RewardVideo_High_Ecpm) {
    NotifyReward = std::move(_delegate);
    Admob_LogHelper::LogSender(E::ShowRewardedVideo_High_Ecpm);
    if (rewardBasedVideo && rewardBasedVideo->CanShowAd()) {
      Admob_LogHelper::LogSender(E::RewardedVideo_WillDisplay_High_Ecpm);
      _rewardedShowing = true;
      rewardBasedVideo->Show([](adnet::Reward r) {
        std::ostringstream s;
        s << "Rewarded ad granted a reward: " << r.Amount << " " << r.Type;
        Logging::Log(s.str());
      });
    }
  } else if (UnityRewarded) {
    NotifyReward = std::move(_delegate);
    if (adnet::SecondaryAdNetwork* s = Secondary()) {
      // Raised before Show, not after it: a failure reported during the call lowers the flag
      // directly, and setting it afterwards would leave it up with no ad on screen.
      _rewardedShowing = true;
      s->Show(ADMOB_ID.Unity_RewardedVideo, _showListener);
    }
  }
}

// --- rewarded interstitial

bool ZephAdmobAdsManager::IsRewardedInterstitialAdReady() {
  // The pointer stays set after an ad has been closed, so the flag is what marks the ad as used
  // up.
  return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded;
}

// This format has a single tier: no flag pair, no hook and no secondary network. A failed request
// is left to the retry coroutine.
void ZephAdmobAdsManager::LoadRewardedInterstitial() {
  if (!isAdmobInitialized || IsRewardedInterstitialAdReady() || riAdStatus == S::Loading || !Reachable()) return;
  Admob_LogHelper::LogSender(E::LoadRewardedInterstitialAd_H_ECPM);
  riAdStatus = S::Loading;
  if (adnet::PrimaryAdNetwork* p = Primary()) {
    engine::Ref<ZephAdmobAdsManager> self(this);
    p->LoadRewardedInterstitial(
        ADMOB_ID.RewardedInt, adnet::AdRequest{},
        [self](std::shared_ptr<adnet::RewardedInterstitialAd> ad, std::optional<AdError> err) {
          if (ZephAdmobAdsManager* m = self.get()) m->HandleRewardedInterstitialLoad(std::move(ad), std::move(err));
        });
  }
}

void ZephAdmobAdsManager::HandleRewardedInterstitialLoad(std::shared_ptr<adnet::RewardedInterstitialAd> ad,
                                                         std::optional<AdError> err) {
  if (err || !ad) {
    Logging::Log(err ? "Rewarded interstitial ad failed to load an ad with error : " + err->ToString()
                     : std::string("Unexpected error: Rewarded interstitial load event fired with null ad and null error."));
    OnMainThread([this] {
      // Taken off Loading before the retry is scheduled, since RetryLoad skips its attempt while a
      // request seems to be pending.
      riAdStatus = S::NoInventory;
      ScheduleRetry(_riRetry, true);
    });
    return;
  }
  Logging::Log("Rewarded interstitial ad loaded with response : " + ad->GetResponseInfo());
  rewardedInterstitialAd = ad;
  RegisterEventHandlers(ad);
  OnMainThread([this] { _riRetry.running = false; _riRetry.next = 0; });
}

// Besides wiring the events it raises the ready flag, directly and not through OnMainThread, so
// IsRewardedInterstitialAdReady turns true as soon as the load is handled.
void ZephAdmobAdsManager::RegisterEventHandlers(std::shared_ptr<adnet::RewardedInterstitialAd> ad) {
  rewardedInterstitialHighECPMLoaded = true;
  engine::Ref<ZephAdmobAdsManager> self(this);
  ad->OnAdImpressionRecorded += [] { Logging::Log("Rewarded interstitial ad recorded an impression."); };
  ad->OnAdClicked += [] { Logging::Log("Rewarded interstitial ad was clicked."); };
  ad->OnAdFullScreenContentOpened += [self] {
    Logging::Log("Rewarded interstitial ad has presented.");
    if (!self) return;
    self->OnMainThread([] {
      riAdStatus = S::NotLoaded;
      Admob_LogHelper::LogSender(E::RewardedInterstitialAdDisplayed_H_ECPM);
    });
  };
  ad->OnAdFullScreenContentClosed += [self] {
    Logging::Log("Rewarded interstitial ad has dismissed presentation.");
    if (!self) return;
    self->OnMainThread([self] {
      _rewardedShowing = false;
      // The ready flag and the status are both reset before the reload at the end: a flag left
      // true or a status left at Loading would stop LoadRewardedInterstitial at its guard, and no
      // next ad would be fetched.
      self->rewardedInterstitialHighECPMLoaded = false;
      riAdStatus = S::NotLoaded;
      Admob_LogHelper::LogSender(E::RewardedInterstitialAdClosed_H_ECPM);
      if (NotifyReward) NotifyReward();
      self->LoadRewardedInterstitial();
    });
  };
  ad->OnAdFullScreenContentFailed += [self](AdError) {
    if (!self) return;
    self->OnMainThread([] {
      _rewardedShowing = false;
      riAdStatus = S::NotLoaded;
      Logging::Log("Admob:riad:FailedToShow:HCPM");
    });
  };
}

// Replaces NotifyReward before it looks for an ad. The guard on the first line therefore matters:
// without it, a call made during a rewarded video would take that ad's delegate away.
void ZephAdmobAdsManager::ShowRewardedInterstitialAd(RewardUserDelegate _delegate) {
  if (RewardedShowing()) return;
  NotifyReward = std::move(_delegate);
  Admob_LogHelper::LogSender(E::ShowRewardedInterstitialAd_H_ECPM);
  if (rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded) {
    _rewardedShowing = true;
    engine::Ref<ZephAdmobAdsManager> self(this);
    rewardedInterstitialAd->Show([self](adnet::Reward r) {
      if (ZephAdmobAdsManager* m = self.get()) m->userEarnedRewardCallback(r);
    });
  }
}

void ZephAdmobAdsManager::userEarnedRewardCallback(adnet::Reward) {}

// --- timed reloads after a failed rewarded load

void ZephAdmobAdsManager::ScheduleRetry(Retry& r, bool rewardedInterstitial) {
  // One chain runs for each format. A failure reported while it is active starts no second chain
  // and does not reset the wait; the next round covers it.
  if (r.running) return;
  r.running = true;
  r.next = 2;
  // Retires an older chain that is still asleep. Say chain 1 is waiting, a load succeeds and sets
  // running to false, then another load fails: running is true again when chain 1 wakes, but it
  // holds 1 while the generation is 2, so it ends and only the new chain goes on.
  ++r.generation;
  StartCoroutine(RetryLoad(rewardedInterstitial));
}

// Waits 2, 4, 8, 16, 32 and then 64 each time between attempts. It sees no result itself: a
// successful load sets running to false from its handler, while a failure leaves it true and the
// loop goes round again.
engine::Routine ZephAdmobAdsManager::RetryLoad(bool rewardedInterstitial) {
  Retry& r = rewardedInterstitial ? _riRetry : _rRetry;
  const int chain = r.generation;
  while (r.running && r.generation == chain) {
    double wait = r.next;
    co_await engine::WaitRealtime(wait);
    // Both conditions may have changed during the wait, so they are tested again before a request
    // goes out.
    if (!r.running || r.generation != chain) break;
    // Doubled before the pending check, so a round skipped by continue also lengthens the next
    // wait. 32 becomes 64, and 64 stays, because the smaller of 64 and 128 is taken.
    r.next = std::min(64.0, wait * 2);
    AdsLoadingStatus st = rewardedInterstitial ? riAdStatus : rAdStatus;
    if (st == S::Loading) continue;  // an earlier request is still out
    if (rewardedInterstitial)
      LoadRewardedInterstitial();
    else
      LoadRewardedVideo();
  }
}

}  // namespace game
