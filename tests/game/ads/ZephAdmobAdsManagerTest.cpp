// The mediation manager over the simulated networks: start-up, gates, the interstitial and
// rewarded waterfalls, banner tiers, and the main-thread hand-off.
#include <thread>

#include "AdsFixture.h"

using namespace adstest;
using S = AdsLoadingStatus;

// Each adapter reported with 1 adds an AdmobInitialized event, but only certain names start the
// manager. SimMobileAdsAdapter runs the first loads once and ExampleClass.MobileAds runs them
// twice. PartnerVideo alone gives its event and no loads, as does a SimMobileAdsAdapter reported
// with 0 beside it.
TEST(AdsStartup, AdaptersDecideInitialisationAndHowOftenTheFirstLoadsRun) {
  struct Case {
    std::vector<std::pair<std::string, int>> adapters;
    int initializedEvents;
    int firstBannerViews;  // one per set of first loads
    bool initialised;
  } cases[] = {
      {{{"SimMobileAdsAdapter", 1}, {"PartnerVideo", 1}}, 2, 1, true},
      {{{"ExampleClass.MobileAds", 1}}, 1, 2, true},
      {{{"PartnerVideo", 1}, {"SimMobileAdsAdapter", 0}}, 1, 0, false},
      {{}, 0, 0, false},
  };
  for (auto& c : cases) {
    auto cfg = BaseConfig();
    cfg.adapters = c.adapters;
    AdsWorld w(cfg);
    w.Wait(1);
    EXPECT_EQ(w.CountEvent("AdmobInitializing"), 1);
    EXPECT_EQ(w.CountEvent("AdmobInitialized"), c.initializedEvents);
    // Each set of first loads creates a new banner view, so this request count is the number of
    // sets.
    EXPECT_EQ(w.net().CountRequests("banner.create a.SmallBanner_1_Medium_Ecpm"), c.firstBannerViews);
    EXPECT_EQ(w.m->initialized(), c.initialised);
    // The rewarded loads of a second set stop at their Loading gate.
    EXPECT_EQ(w.net().CountRequests("rewarded a.RewardedVideo"), c.initialised ? 1 : 0);
    // The secondary network starts whatever the adapters of the primary one report, even with
    // none.
    EXPECT_EQ(w.CountEvent("unity_advertisement_initialized_done"), 1);
    // Without initialisation, neither a load nor a show may reach the network.
    if (!c.initialised) {
      w.m->LoadInterstitialAd();
      w.m->ShowInterstitialAd();
      w.Wait(1);
      EXPECT_EQ(w.net().CountRequests("interstitial a.Intersitial"), 0);
    }
  }
}

// The "a." and "t." prefixes tell the two id records apart, so each check also shows which record
// was chosen.
TEST(AdsStartup, TestModeChoosesTheTestRecordAndTheSecondaryTestMode) {
  for (bool test : {false, true}) {
    AdsWorld w(BaseConfig(), test);
    w.Wait(1);
    const std::string p = test ? "t." : "a.";
    EXPECT_EQ(w.m->ADMOB_ID.Intersitial, p + "Intersitial");
    // The secondary request has " test" at its end only in test mode, so this one string checks
    // both the id and the mode.
    EXPECT_EQ(w.net().CountRequests("secondary.init " + p + "UnityId" + (test ? " test" : "")), 1);
    EXPECT_EQ(w.net().CountRequests("rewarded " + p + "RewardedVideo"), 1);
    EXPECT_EQ(App::sleepTimeout, -1);
  }
}

// The failure is looked for as a log line and the success as an event, so both captures are read.
TEST(AdsStartup, SecondaryInitialisationFailureWritesOneLine) {
  auto cfg = BaseConfig();
  cfg.secondaryInitOk = false;
  AdsWorld w(cfg);
  w.Wait(1);
  EXPECT_EQ(w.CountLine("unity_advertisement_initialization_failed: InternalError - The network could not start."), 1);
  EXPECT_EQ(w.CountEvent("unity_advertisement_initialized_done"), 0);
}

TEST(AdsGates, OnlyLoadingBlocksALoadAndTheReachabilityGateStopsEveryLoad) {
  AdsWorld w(BaseConfig());
  w.Wait(1);
  ASSERT_TRUE(w.m->initialized());
  // Sets the status by hand to try each value alone. Loaded does not block either; only Loading
  // does.
  for (S st : {S::NotLoaded, S::Loaded, S::NoInventory, S::Loading}) {
    Analytics::Clear();
    AdsHandler::iAdStatus = st;
    w.m->LoadInterstitialAd();
    EXPECT_EQ(w.CountEvent("Admob_iAd_LoadRequest_H_Ecpm"), st == S::Loading ? 0 : 1) << int(st);
    // Clears the Loading left by the call, and the wait lets the answer arrive inside this round
    // and not in the next.
    AdsHandler::iAdStatus = S::NotLoaded;
    w.Wait(0.5);
    // An ad still held would stop the next load whatever the status says, so it is dropped between
    // rounds.
    w.m->Interstitial_High_Ecpm.reset();
  }
  struct Case {
    NetworkReachability r;
    bool passes;
  } reach[] = {{NetworkReachability::NotReachable, false},
               {NetworkReachability::ReachableViaCarrierDataNetwork, true},
               {NetworkReachability::ReachableViaLocalAreaNetwork, true}};
  for (auto& c : reach) {
    App::internetReachability = c.r;
    Analytics::Clear();
    Log::ClearCapture();
    // NoInventory passes the status gate and the resets below drop any held ad, which leaves
    // reachability as the only thing that can stop the loads.
    AdsHandler::iAdStatus = AdsHandler::rAdStatus = AdsHandler::riAdStatus = S::NoInventory;
    w.m->Interstitial_High_Ecpm.reset();
    w.m->rewardBasedVideo.reset();
    w.m->rewardedInterstitialAd.reset();
    w.m->LoadInterstitialAd();
    w.m->LoadRewardedVideo();
    w.m->LoadRewardedInterstitial();
    // Three is one load request event for each format, counted before any answer can add its own.
    EXPECT_EQ(w.Events().size(), c.passes ? 3u : 0u) << int(c.r);
    if (!c.passes) {
      EXPECT_TRUE(w.Lines().empty());
      // A load stopped here must leave the status alone. Had it been set to Loading, later loads
      // would be blocked with no answer on its way.
      EXPECT_EQ(AdsHandler::iAdStatus, S::NoInventory);
    }
    w.Wait(0.5);
  }
}

TEST(AdsInterstitial, TwoRequestsBeforeTheAnswerMakeOneAndAShowRunsTheEventTable) {
  AdsWorld w(BaseConfig());
  w.Wait(1);
  w.m->LoadInterstitialAd();
  // Stops at the Loading status set by the first call, so there is one request and one hook entry.
  w.m->LoadInterstitialAd();
  EXPECT_EQ(ZephAdmobAdsManager::HookSize("Int_Unity"), 1u);
  w.Wait(0.3);
  EXPECT_EQ(w.net().CountRequests("interstitial a.Intersitial"), 1);
  ASSERT_TRUE(w.m->IsInterstitialAdReady());
  // A filled ad does not move the status by itself, so further loads stay blocked while it waits
  // to be shown.
  EXPECT_EQ(AdsHandler::iAdStatus, S::Loading);  // until shown
  Analytics::Clear();
  w.m->ShowInterstitialAd();
  w.Step(2);
  EXPECT_EQ(AdsHandler::iAdStatus, S::Loaded);  // opened, then the impression
  // A successful show takes the fallback entry out of the hook; the failure test below shows the
  // entry being used.
  EXPECT_EQ(ZephAdmobAdsManager::HookSize("Int_Unity"), 0u);
  // Ads last 1 second here, so this runs past the close.
  w.Wait(1.2);
  // The order matters as much as the names. The opened, impression and paid texts come before the
  // Displayed and Loaded events, and the 250 is the paidValue set in BaseConfig.
  std::vector<std::string> expected = {"Admob_iAd_WillDisplay_H_Ecpm",
                                       "Interstitial ad full screen content opened.",
                                       "Interstitial ad recorded an impression.",
                                       "Interstitial ad paid 250 USD.",
                                       "Admob_iAd_Displayed_H_Ecpm",
                                       "Admob_iAd_Loaded_H_Ecpm",
                                       "Interstitial ad full screen content closed.",
                                       "Admob_iAd_Closed_H_Ecpm"};
  EXPECT_EQ(w.Events(), expected);
  EXPECT_EQ(AdsHandler::iAdStatus, S::NotLoaded);
  EXPECT_FALSE(w.m->IsInterstitialAdReady());  // destroyed, so the next load passes
  Analytics::Clear();
  w.m->ShowInterstitialAd();  // nothing held that can show: no event
  EXPECT_TRUE(w.Events().empty());
}

// Follows one round trip: the primary show fails, the hook loads from the secondary network, the
// secondary ad plays, and requests return to the primary.
TEST(AdsInterstitial, AShowFailureFallsToTheSecondaryThroughItsOneHookEntryAndComesBack) {
  auto cfg = BaseConfig();
  Unit(cfg, "a.Intersitial").outcome = {AdUnitSim::Outcome::Failed};
  AdsWorld w(cfg);
  w.Wait(1);
  // An earlier failed show left its entry in the hook; the new load adds none beside it.
  ZephAdmobAdsManager::Subscribe_Int_Unity({w.m, w.m, &ZephAdmobAdsManager::LoadInterstitialAd});
  w.m->LoadInterstitialAd();
  w.Wait(0.3);
  // The entry added by hand and the one from the load are the same, so the hook keeps one. Two
  // would ask the secondary network twice.
  ASSERT_EQ(ZephAdmobAdsManager::HookSize("Int_Unity"), 1u);
  w.m->ShowInterstitialAd();
  w.Step(2);
  EXPECT_EQ(AdsHandler::iAdStatus, S::NoInventory);
  // These two flags choose the network for the next request: UnityAds on and Interstitial_HighEcpm
  // off send it to the secondary.
  EXPECT_TRUE(ZephAdmobAdsManager::UnityAds);
  EXPECT_FALSE(ZephAdmobAdsManager::Interstitial_HighEcpm);
  EXPECT_EQ(w.CountEvent("Admob_iAd_NoInventery_H_Ecpm"), 1);
  EXPECT_EQ(w.CountEvent("Load_Unity_Int"), 1);
  EXPECT_EQ(w.net().CountRequests("secondary.load a.Unity_Interstitial_ID"), 1);
  w.Wait(0.3);
  EXPECT_EQ(w.CountLine("Enter1"), 1);
  EXPECT_EQ(AdsHandler::iAdStatus, S::Loaded);
  Analytics::Clear();
  w.m->ShowInterstitialAd();
  // The secondary event stands alone, so the primary show path was not entered as well.
  EXPECT_EQ(w.Events(), std::vector<std::string>{"unity_interstitial_loaded"});
  w.Wait(1.5);
  EXPECT_EQ(w.CountLine("Ad_completed"), 1);
  // Completion turns the primary route on again, and the load request event below proves that the
  // next load takes it.
  EXPECT_TRUE(ZephAdmobAdsManager::Interstitial_HighEcpm);
  EXPECT_EQ(AdsHandler::iAdStatus, S::NotLoaded);
  Analytics::Clear();
  w.m->LoadInterstitialAd();
  EXPECT_EQ(w.CountEvent("Admob_iAd_LoadRequest_H_Ecpm"), 1);
}

TEST(AdsInterstitial, AFailedLoadNoLongerEndsInterstitialsForTheRun) {
  for (auto fill : {AdUnitSim::Fill::NoFill, AdUnitSim::Fill::Nothing}) {
    auto cfg = BaseConfig();
    // Answers are used in order, one for each request, so the first load fails and the second gets
    // an ad.
    Unit(cfg, "a.Intersitial").fill = {fill, AdUnitSim::Fill::Ad};
    AdsWorld w(cfg);
    w.Wait(1);
    w.m->LoadInterstitialAd();
    w.Wait(0.3);
    // Nothing means an answer with neither ad nor error. It has its own message and must end in
    // the same state as a refusal.
    EXPECT_EQ(w.CountEvent(fill == AdUnitSim::Fill::NoFill
                               ? "Interstitial ad failed to load an ad with error : No fill."
                               : "Unexpected error: Interstitial load event fired with null ad and null error."),
              1);
    // NoInventory passes the load gate. A status left at Loading would block the second load
    // below.
    EXPECT_EQ(AdsHandler::iAdStatus, S::NoInventory);
    w.m->LoadInterstitialAd();
    w.Wait(0.3);
    EXPECT_EQ(w.CountEvent("Admob_iAd_LoadRequest_H_Ecpm"), 2);
    EXPECT_TRUE(w.m->IsInterstitialAdReady());
  }
}

TEST(AdsRewarded, AlternatesFormatsWhetherOrNotEitherHadAnAd) {
  auto cfg = BaseConfig();
  // With no adapters the manager never initialises, so neither format has an ad for the three
  // requests.
  cfg.adapters = {};
  AdsWorld w(cfg);
  w.Wait(0.5);
  int granted = 0;
  // The turn passes on each request: video, rewarded interstitial, video. A request that finds no
  // ad also leaves nothing marked as showing, or the second and third would be ignored.
  for (int i = 0; i < 3; ++i) w.m->ShowRewardedAdsBoth([&] { ++granted; });
  w.Wait(1);
  EXPECT_EQ(w.Events(), (std::vector<std::string>{"AdmobInitializing", "unity_advertisement_initialized_done",
                                                  "Admob_rAd_ShowCall_H_Ecpm", "Admob_riAd_ShowCall_H_Ecpm",
                                                  "Admob_rAd_ShowCall_H_Ecpm"}));
  EXPECT_EQ(granted, 0);
}

TEST(AdsRewarded, TheRewardRunsOnTheMainThreadWhileTheNetworkCallsBackOnItsOwn) {
  auto cfg = BaseConfig();
  // Closing early still pays on the primary network. On the secondary network it does not, as a
  // later test shows.
  Unit(cfg, "a.RewardedVideo").outcome = {AdUnitSim::Outcome::ClosedEarly};
  AdsWorld w(cfg);
  w.Wait(1);
  ASSERT_TRUE(w.m->IsRewardedAdReady());
  // Both start as the id of no thread, so a callback that never ran fails the comparisons below.
  std::thread::id eventThread, rewardThread;
  // Added beside the manager's own handlers to record the thread the network calls back on.
  w.m->rewardBasedVideo->OnAdFullScreenContentOpened += [&] { eventThread = std::this_thread::get_id(); };
  int granted = 0;
  w.m->ShowRewardedAdsBoth([&] {
    ++granted;
    rewardThread = std::this_thread::get_id();
    // The reward runs while the status is NotLoaded, before the reload after the close has set it
    // to Loading.
    EXPECT_EQ(AdsHandler::rAdStatus, S::NotLoaded);
  });
  w.Wait(1);  // closed early, half-way
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(rewardThread, std::this_thread::get_id());
  EXPECT_EQ(eventThread, w.net().workerThread());
  EXPECT_NE(eventThread, std::this_thread::get_id());
  EXPECT_EQ(w.CountLine("Zeph >> Admob:rad:Closed_H_Ecpm"), 1);
  for (const char* e : {"Admob_rAd_WillDisplay_H_Ecpm", "Admob_rAd_Displayed_H_Ecpm", "Admob_rAd_Loaded_H_Ecpm",
                        "Admob_rAd_Closed_H_Ecpm"})
    EXPECT_EQ(w.CountEvent(e), 1) << e;
  EXPECT_EQ(w.CountEvent("Admob_rAd_LoadRequest_H_Ecpm"), 2);  // the close reloads
}

TEST(AdsRewarded, ARewardedInterstitialPaysAtDismissalAndReloads) {
  AdsWorld w(BaseConfig());
  w.Wait(1);
  // Takes the video's turn so that the next request goes to the rewarded interstitial. A null
  // reward is accepted.
  w.m->ShowRewardedAdsBoth(nullptr);  // the video goes first
  w.Wait(1.5);
  int granted = 0;
  w.m->ShowRewardedAdsBoth([&] { ++granted; });
  w.Step(3);
  // The ad is already up at this point, so the payment comes from the dismissal and not from the
  // show.
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(AdsHandler::riAdStatus, S::NotLoaded);
  EXPECT_EQ(w.CountEvent("Admob_riAd_Displayed_H_Ecpm"), 1);
  w.net().PressClose();  // before its countdown ends
  w.Step(2);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(w.CountEvent("Admob_riAd_Closed_H_Ecpm"), 1);
  // One request from start-up and one from the reload after the close.
  EXPECT_EQ(w.net().CountRequests("rewarded interstitial a.RewardedInt"), 2);
}

TEST(AdsRewarded, ShowFailureFallsToTheSecondaryWhoseCompletionPaysOnlyWhenCompleted) {
  // States the rule under test: on the secondary network only a full Closed pays.
  auto completed = [](AdUnitSim::Outcome o) { return o == AdUnitSim::Outcome::Closed; };
  for (auto outcome : {AdUnitSim::Outcome::Closed, AdUnitSim::Outcome::ClosedEarly}) {
    auto cfg = BaseConfig();
    Unit(cfg, "a.RewardedVideo").outcome = {AdUnitSim::Outcome::Failed};
    Placement(cfg, "a.Unity_RewardedVideo").outcome = {outcome};
    AdsWorld w(cfg);
    w.Wait(1);
    // Start-up already subscribed this same entry, so the hook still holds one.
    ZephAdmobAdsManager::Subscribe_RewardVideo_Unity({w.m, w.m, &ZephAdmobAdsManager::LoadRewardedVideo});
    int granted = 0;
    w.m->ShowRewardedVideo([&] { ++granted; });
    w.Step(2);
    EXPECT_EQ(w.CountEvent("Admob_rAd_NoInventery_H_Ecpm"), 1);
    EXPECT_TRUE(ZephAdmobAdsManager::UnityRewarded);
    EXPECT_EQ(w.net().CountRequests("secondary.load a.Unity_RewardedVideo"), 1);  // one entry, one load
    w.Wait(0.3);
    // This request plays on the secondary network. Both requests share one counter, so a total of
    // 1 below also shows that the failed primary show paid nothing.
    w.m->ShowRewardedVideo([&] { ++granted; });
    // Step to the completion, and no further, so the reload has not answered yet.
    for (int i = 0; i < 60 && w.CountLine("Ad_completed") == 0; ++i) w.Step();
    bool done = completed(outcome);
    EXPECT_EQ(granted, done ? 1 : 0);
    EXPECT_EQ(w.CountLine("Unity Ads Rewarded Ad Completed"), done ? 1 : 0);
    if (done) {
      EXPECT_LT(w.LineAt("Unity Ads Rewarded Ad Completed"), w.LineAt("Ad_completed"));
      // Completion asks for the next ad at once. An early close does not, so the other branch
      // still expects 1.
      EXPECT_EQ(w.net().CountRequests("secondary.load a.Unity_RewardedVideo"), 2);
      // Before the reload answers, the next request goes to the primary network.
      EXPECT_TRUE(ZephAdmobAdsManager::RewardVideo_High_Ecpm);
      Analytics::Clear();
      w.m->ShowRewardedVideo(nullptr);
      EXPECT_EQ(w.Events(), std::vector<std::string>{"Admob_rAd_ShowCall_H_Ecpm"});
      w.Wait(0.3);
      EXPECT_TRUE(ZephAdmobAdsManager::UnityRewarded);
    } else {
      // An early close leaves the route on the secondary network, with no reload.
      EXPECT_TRUE(ZephAdmobAdsManager::UnityRewarded);
      EXPECT_EQ(w.net().CountRequests("secondary.load a.Unity_RewardedVideo"), 1);
    }
  }
}

TEST(AdsRewarded, AFailedLoadIsRetriedAfterTwoFourEightSeconds) {
  auto cfg = BaseConfig();
  Unit(cfg, "a.RewardedVideo").fill = {AdUnitSim::Fill::NoFill, AdUnitSim::Fill::NoFill, AdUnitSim::Fill::Nothing,
                                       AdUnitSim::Fill::Ad};
  AdsWorld w(cfg);
  w.Wait(0.3);  // init at 0.1, the first answer at 0.2
  ASSERT_EQ(w.net().CountRequests("rewarded a.RewardedVideo"), 1);
  EXPECT_EQ(AdsHandler::rAdStatus, S::NoInventory);
  // Each delay counts from the failed answer, so requests fall near 0.2 + 2 = 2.2, 2.3 + 4 = 6.3
  // and 6.4 + 8 = 14.4 seconds. The waits stop shortly before and after each one, at 2.1 and 2.4,
  // 6.1 and 6.4, 14.1 and 14.4. The last 20 seconds show that an ad ends the retries.
  struct Step {
    double wait;
    int requests;
  } steps[] = {{1.8, 1}, {0.3, 2}, {3.7, 2}, {0.3, 3}, {7.7, 3}, {0.3, 4}, {20, 4}};
  for (auto& s : steps) {
    w.Wait(s.wait);
    EXPECT_EQ(w.net().CountRequests("rewarded a.RewardedVideo"), s.requests) << Time::unscaledTime;
  }
  EXPECT_TRUE(w.m->IsRewardedAdReady());
}

TEST(AdsBanners, AMediumTierFailureFallsToTheLowTierForGood) {
  auto cfg = BaseConfig();
  // Only the first small banner and the medium banner fail; the second small banner keeps the
  // default and serves as the comparison.
  Unit(cfg, "a.SmallBanner_1_Medium_Ecpm").fill = {AdUnitSim::Fill::NoFill};
  Unit(cfg, "a.MediumBanner_Medium_Ecpm").fill = {AdUnitSim::Fill::NoFill};
  AdsWorld w(cfg);
  w.Wait(1);
  int fail = w.LineAt("FirstSmallBanner_M_Fail_Ecpm");
  ASSERT_GE(fail, 0);
  // The low tier line follows the failure line directly, so the fallback is part of handling the
  // failure and waits for no timer.
  EXPECT_EQ(w.LineAt("FirstSmallBanner_L_Ecpm", fail), fail + 1);
  EXPECT_TRUE(ZephAdmobAdsManager::FirstBanner_Low_Ecpm);
  EXPECT_FALSE(ZephAdmobAdsManager::FirstBanner_Medium_Ecpm);
  EXPECT_TRUE(ZephAdmobAdsManager::isSmallBannerLoadedFirst);
  EXPECT_EQ(w.CountLine("FirstSmallBanner_l_Loaded_Ecpm"), 1);
  EXPECT_EQ(AdsHandler::smallBannerStatus, S::Loaded);
  // The medium banner writes NotLoaded on its medium failure, then loads its low tier.
  EXPECT_EQ(w.CountEvent("Admob_MB_NoInventory_M_Ecpm"), 1);
  EXPECT_EQ(w.CountEvent("Admob_MB_LoadRequest_L_Ecpm"), 1);
  EXPECT_EQ(w.CountEvent("Admob_MB_Loaded_L_Ecpm"), 1);
  // The second banner stayed on its medium tier.
  EXPECT_TRUE(ZephAdmobAdsManager::SecondBanner_Medium_Ecpm);
  EXPECT_EQ(w.CountLine("2ndSmallBanner_M_Loaded_Ecpm"), 1);
  Log::ClearCapture();
  // Showing first hides the views of both tiers, whichever is in use, and then shows one.
  w.m->Show_SmallBanner1();
  EXPECT_EQ(w.Lines(), (std::vector<std::string>{"Admob:smallBanner:Hide_M_Ecpm", "Admob:smallBanner:Hide_L_Ecpm",
                                                 "Zeph >> SmallBanner_First_ECPM_Show"}));
  // The show line names no tier, so the low view and its flag are checked here.
  EXPECT_TRUE(w.m->SmallBanner_L_Low_ECPM && ZephAdmobAdsManager::FirstBanner_Low_Ecpm);
}

TEST(AdsBanners, ShowsBeforeLoadingAndTheMediumBannerShowEventComeFirst) {
  auto cfg = BaseConfig();
  // Only the answers to primary loads are delayed. Initialisation still takes 0.1 seconds, so the
  // banner views exist but none has loaded.
  cfg.primaryDefaults.latency = 5;  // nothing answers during the test
  AdsWorld w(cfg);
  w.Wait(0.3);
  ASSERT_TRUE(w.m->initialized());
  Log::ClearCapture();
  w.m->Show_SmallBanner2();
  EXPECT_EQ(w.Lines().back(), "SecondBanner_Medium__Ecpm_Show");
  Analytics::Clear();
  w.m->ShowMediumBanner(AdsHandler::AdPosition::Center);
  EXPECT_EQ(w.Events(), std::vector<std::string>{"Admob_MB_ShowCall_M_Ecpm"});
  // With no view held the same single event goes out, so it does not depend on having a banner to
  // show.
  w.m->MediumBannerMediumEcpm.reset();
  Analytics::Clear();
  w.m->ShowMediumBanner(AdsHandler::AdPosition::Center);
  EXPECT_EQ(w.Events(), std::vector<std::string>{"Admob_MB_ShowCall_M_Ecpm"});
  // A banner view the network no longer has reports through the error line.
  w.m->SmallBanner_R_Medium_Ecpm->Destroy();
  Log::ClearCapture();
  // The manager still holds the destroyed view, so the show reaches it, and the error must end as
  // one log line and not escape to the caller.
  w.m->Show_SmallBanner2();
  EXPECT_EQ(w.CountLine("Small Banner Error: the banner view was destroyed"), 1);
}

// Two boosters asking in one frame: the second request finds the first's ad out and is
// ignored, so the shared reward delegate still belongs to the first, which is paid once.
TEST(AdsRewarded, ARequestWhileARewardedShowIsOutIsIgnoredSoEachAdPaysItsOwnBooster) {
  AdsWorld w(BaseConfig());
  w.Wait(1);
  ASSERT_TRUE(w.m->IsRewardedAdReady());
  // Both formats are ready, so a missing ad cannot be the reason why the second request does
  // nothing.
  ASSERT_TRUE(w.m->IsRewardedInterstitialAdReady());
  int freeze = 0, shuffle = 0;
  w.m->ShowRewardedAdsBoth([&] { ++freeze; });
  w.m->ShowRewardedAdsBoth([&] { ++shuffle; });  // would be the rewarded interstitial
  EXPECT_TRUE(ZephAdmobAdsManager::rewardedShowing());
  EXPECT_EQ(w.CountLine("Rewarded request ignored: a rewarded ad is still showing"), 1);
  // The ignored request stops before its show event, so the analytics do not count it either.
  EXPECT_EQ(w.CountEvent("Admob_riAd_ShowCall_H_Ecpm"), 0);
  w.Wait(1.5);
  EXPECT_EQ(freeze, 1);
  EXPECT_EQ(shuffle, 0);
  EXPECT_EQ(w.net().CountRequests("show a.RewardedInt"), 0);
  EXPECT_FALSE(ZephAdmobAdsManager::rewardedShowing()) << "the close settles the show";
  // The shuffle's own request, now that nothing is out, plays an ad and pays the shuffle.
  w.m->ShowRewardedAdsBoth([&] { ++shuffle; });
  w.Wait(1.5);
  EXPECT_EQ(freeze, 1);
  EXPECT_EQ(shuffle, 1);
}

// A show that fails, or one the network refuses, settles the request as a close does.
TEST(AdsRewarded, AFailedOrRefusedRewardedShowLetsTheNextRequestThrough) {
  auto cfg = BaseConfig();
  Unit(cfg, "a.RewardedInt").outcome = {AdUnitSim::Outcome::Failed};
  AdsWorld w(cfg);
  w.Wait(1);
  // Puts an interstitial on screen, which makes the network refuse the rewarded show that follows.
  w.m->LoadInterstitialAd();
  w.Wait(0.3);
  w.m->ShowInterstitialAd();
  ASSERT_TRUE(w.net().adShowing());
  int paid = 0;
  w.m->ShowRewardedVideo([&] { ++paid; });  // refused: the interstitial is up
  w.Wait(1.5);
  EXPECT_FALSE(ZephAdmobAdsManager::rewardedShowing());
  EXPECT_EQ(w.CountEvent("Admob_rAd_NoInventery_H_Ecpm"), 1);
  // Called directly and not through ShowRewardedAdsBoth, so the format does not depend on whose
  // turn it is.
  w.m->ShowRewardedInterstitialAd([&] { ++paid; });  // fails to show
  w.Step(3);
  EXPECT_FALSE(ZephAdmobAdsManager::rewardedShowing());
  EXPECT_EQ(w.CountLine("Admob:riad:FailedToShow:HCPM"), 1);
  EXPECT_EQ(paid, 0);
  // Neither request was turned away as a duplicate, so the refused show had really released the
  // gate before the second one.
  EXPECT_EQ(w.CountLine("Rewarded request ignored: a rewarded ad is still showing"), 0);
}

// Ten minutes without fill: every timed reload subscribes again, yet the hook keeps one entry,
// and the show failure that follows asks the secondary network once.
TEST(AdsRewarded, TenMinutesOfFailedLoadsLeaveOneHookEntryAndOneFallbackLoad) {
  auto cfg = BaseConfig();
  auto& u = Unit(cfg, "a.RewardedVideo");
  // Twelve refusals and then an ad make the 13 requests expected below.
  u.fill.assign(12, AdUnitSim::Fill::NoFill);
  u.fill.push_back(AdUnitSim::Fill::Ad);
  u.outcome = {AdUnitSim::Outcome::Failed};
  AdsWorld w(cfg);
  w.Wait(600);
  // Delays that doubled without limit would add up to 2 + 4 + ... + 4096 = 8190 seconds over
  // twelve retries. Thirteen requests within 600 seconds therefore also show that the delay stops
  // growing.
  EXPECT_EQ(w.net().CountRequests("rewarded a.RewardedVideo"), 13);
  ASSERT_TRUE(w.m->IsRewardedAdReady());
  EXPECT_EQ(ZephAdmobAdsManager::HookSize("RewardVideo_Unity"), 1u);
  w.m->ShowRewardedVideo(nullptr);
  w.Step(2);
  EXPECT_EQ(w.CountEvent("Admob_rAd_NoInventery_H_Ecpm"), 1);
  // One entry gives one load. Had each of the 13 loads left its own entry, this single failure
  // would have sent a burst of secondary requests.
  EXPECT_EQ(w.net().CountRequests("secondary.load a.Unity_RewardedVideo"), 1);
}
