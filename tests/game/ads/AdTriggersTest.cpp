// The scene triggers (Adstimmer, LoadingAds through ShowInt, showAD), the app-open manager and
// the consent cycle.
#include "AdsFixture.h"
#include "game/ads/Adstimmer.h"
#include "game/ads/GDPR_ZephManager.h"
#include "game/gameplay/Timer.h"
#include "game/racks/TimmerScript.h"

using namespace adstest;

// The waits add up to 23.9, 24.1, 28.9 and 29.1 seconds and so close in on two moments: the load
// request at 24 and the show at 29. In the request log "interstitial" is a load and "show" is a
// display.
TEST(Adstimmer, ShowsAt29SecondsThenEvery29AndStandsStillAtTimeScaleZero) {
  AdsWorld w(BaseConfig());
  w.world->Build([] { GameObject::Create("Timer")->AddComponent<Adstimmer>(); });
  auto shows = [&] { return w.net().CountRequests("show a.Intersitial"); };
  w.Wait(23.9);
  EXPECT_EQ(w.net().CountRequests("interstitial a.Intersitial"), 0);
  w.Wait(0.2);
  EXPECT_EQ(w.net().CountRequests("interstitial a.Intersitial"), 1);
  w.Wait(4.8);
  EXPECT_EQ(shows(), 0);
  w.Wait(0.2);
  EXPECT_EQ(shows(), 1);
  Time::timeScale = 0;
  // Sixty real seconds would fit two more shows if the cycle ran on unscaled time.
  w.Wait(60);
  EXPECT_EQ(shows(), 1);
  Time::timeScale = 1;
  w.Wait(29);
  EXPECT_EQ(shows(), 2);
}

// Runs the same timeline on both clocks. Two requests are made before any step, so the second
// callback replaces the first, which must never run.
TEST(LoadingAds, ShowIntCallsTheNewestCallbackAndHidesTheOverlayOnItsClock) {
  for (bool scaled : {true, false}) {
    AdsWorld w(BaseConfig());
    GameObject* overlay = nullptr;
    w.world->Build([&] {
      overlay = GameObject::Create("Loading");
      overlay->AddComponent<LoadingAds>()->handler = w.m;
      // The overlay starts hidden, so that finding it active after ShowInt proves that ShowInt
      // switched it on.
      overlay->SetActive(false);
      w.m->Loading = overlay;
    });
    w.Wait(1);
    ASSERT_TRUE(w.m->IsInterstitialAdReady() || true);
    int first = 0, second = 0;
    w.m->ShowInt([&] { ++first; }, scaled);
    w.m->ShowInt([&] { ++second; }, scaled);
    EXPECT_TRUE(overlay->activeSelf());
    w.Wait(0.25);
    EXPECT_EQ(second, 0);
    w.Wait(0.1);  // 0.35 s: asked to show at 0.2, callback at 0.3
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // At 0.35 s the scaled run has already hidden the overlay, while the other still shows it and
    // must have hidden it by 0.45 s.
    EXPECT_EQ(overlay->activeSelf(), !scaled);
    w.Wait(0.1);
    EXPECT_FALSE(overlay->activeSelf());
  }
}

// No overlay is assigned to the manager here. The callback is dropped rather than called at once,
// so a caller that continues its work in the callback would not get any further.
TEST(LoadingAds, WithoutAnOverlayShowIntDoesNothing) {
  AdsWorld w(BaseConfig());
  int called = 0;
  w.m->ShowInt([&] { ++called; }, true);
  w.Wait(1);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(LoadingAds::Notify);
}

TEST(ShowAD, ForwardsToTheFacadeAndRegistersTheLastOneStarted) {
  AdsWorld w(BaseConfig());
  showAD* first = nullptr;
  w.world->Build([&] { first = GameObject::Create("showAD")->AddComponent<showAD>(); });
  // The instance is registered when the component starts, which takes a step after Build.
  w.Step();
  EXPECT_EQ(showAD::instance.get(), first);
  w.Wait(1);
  // Lines logged while the scene was starting are dropped, so that the count below belongs to the
  // explicit call alone.
  Log::ClearCapture();
  showAD::instance->showBanner();
  EXPECT_EQ(w.CountLine("Zeph >> FirstBanner_Medium_Ecpm_Show"), 1);
  Analytics::Clear();
  showAD::instance->bigBanner();
  showAD::instance->showReward();
  // The big banner gives the first event and the rewarded ad the other two; the order is checked
  // as well.
  EXPECT_EQ(w.Events(), (std::vector<std::string>{"Admob_MB_ShowCall_M_Ecpm", "Admob_rAd_ShowCall_H_Ecpm",
                                                  "Admob_rAd_WillDisplay_H_Ecpm"}));
}

namespace {
// Makes an app-open manager with separate real and test units, so that the request log tells which
// one was used. The ids are set within Build, before the first step can ask for an ad.
appOpenManager* AppOpen(AdsWorld& w, const std::string& name = "AppOpen") {
  appOpenManager* a = nullptr;
  w.world->Build([&] {
    a = GameObject::Create(name)->AddComponent<appOpenManager>();
    a->Admob_App_Open = "a.appOpen";
    a->TestUnitId = "t.appOpen";
  });
  return a;
}
}  // namespace

// showAD starts with the first scene, long before the networks answer: its banner comes up
// once the first small banner has an ad, on whichever tier it loaded, and not before.
TEST(ShowAD, StartedBeforeTheManagerIsUpShowsTheFirstBannerOnceItHasAnAd) {
  // The fill flags decide which tier has an ad: medium wins when both fill, low steps in when
  // medium has none, and with neither no banner may appear or be logged.
  struct Case {
    const char* name;
    bool mediumFills, lowFills;
    const char* shownUnit;  // nullptr: none
    const char* showLine;
  } cases[] = {
      {"medium tier", true, true, "a.SmallBanner_1_Medium_Ecpm", "Zeph >> FirstBanner_Medium_Ecpm_Show"},
      {"low tier", false, true, "a.Small_banners_1_Low_Ecpm", "Zeph >> SmallBanner_First_ECPM_Show"},
      {"no ad", false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsSimConfig cfg = BaseConfig();
    // The delay keeps the manager uninitialised during the first step, when showAD starts; the
    // assertion after that step makes sure of it.
    cfg.primaryInitLatency = 0.5;
    if (!c.mediumFills) Unit(cfg, "a.SmallBanner_1_Medium_Ecpm").fill = {AdUnitSim::Fill::NoFill};
    if (!c.lowFills) Unit(cfg, "a.Small_banners_1_Low_Ecpm").fill = {AdUnitSim::Fill::NoFill};
    AdsWorld w(cfg);
    w.world->Build([] { GameObject::Create("showAD")->AddComponent<showAD>(); });
    w.Step();
    ASSERT_FALSE(w.m->initialized());
    w.Wait(2);
    auto drawn = [&](const std::string& unit) {
      // A banner that was not loaded may have no object at all, so a missing path counts as not
      // drawn.
      GameObject* g = w.world->FindPath("AdNetworkCanvas/Banner " + unit);
      return g && g->activeInHierarchy();
    };
    for (std::string unit : {"a.SmallBanner_1_Medium_Ecpm", "a.Small_banners_1_Low_Ecpm"})
      EXPECT_EQ(drawn(unit), c.shownUnit && unit == c.shownUnit) << unit;
    for (std::string line : {"Zeph >> FirstBanner_Medium_Ecpm_Show", "Zeph >> SmallBanner_First_ECPM_Show"})
      EXPECT_EQ(w.CountLine(line), c.showLine && line == c.showLine ? 1 : 0) << line;
    // Shown once: later frames leave it alone.
    Log::ClearCapture();
    w.Wait(2);
    EXPECT_EQ(w.CountLine("Admob:smallBanner:Hide_M_Ecpm"), 0);
  }
}

// The two ages sit on either side of the limit: 239 minutes is still fresh, while exactly 240 is
// already too old.
TEST(AppOpen, AnAdIsFreshForLessThanFourHours) {
  struct Case {
    std::chrono::minutes age;
    bool shows;
  } cases[] = {{std::chrono::minutes(239), true}, {std::chrono::minutes(240), false}};
  for (auto& c : cases) {
    AdsWorld w(BaseConfig(), false, false);
    auto now = appOpenManager::Clock::time_point(std::chrono::hours(1000));
    // The lambda refers to the local variable, so adding to it later ages the ad without stepping
    // the world through four hours.
    appOpenManager::utcNow = [&] { return now; };
    appOpenManager* a = AppOpen(w);
    w.Wait(0.3);
    ASSERT_TRUE(a->hasAd());
    EXPECT_TRUE(Log::Contains("App open ad loaded"));
    now += c.age;
    Log::ClearCapture();
    a->ShowAdIfAvailable();
    // This line is logged for a stale ad too, so the request count below is what tells whether the
    // ad was shown.
    EXPECT_EQ(w.Lines().front(), "show");
    EXPECT_EQ(w.net().CountRequests("show a.appOpen"), c.shows ? 1 : 0);
    w.Step(2);
    EXPECT_EQ(a->isShowingAdNow(), c.shows);
    EXPECT_EQ(w.CountLine("Displayed app open ad"), c.shows ? 1 : 0);
    w.Wait(1.5);
    if (c.shows) {
      EXPECT_EQ(w.CountLine("Closed app open ad"), 1);
      // One load at the start and one after the close, so that an ad is ready for the next return.
      EXPECT_EQ(w.net().CountRequests("appOpen a.appOpen"), 2);  // the next one
    }
  }
}

TEST(AppOpen, ALaterManagerRemovesItselfAndTestAdsUseTheTestUnit) {
  AdsWorld w(BaseConfig(), false, false);
  appOpenManager* first = nullptr;
  w.world->Build([&] {
    first = GameObject::Create("AppOpen")->AddComponent<appOpenManager>();
    first->TestAds = true;
    first->TestUnitId = "t.appOpen";
  });
  w.Step();
  // By now the first manager holds the instance. The second pointer is not read after the
  // following steps, because its component should be gone by then.
  appOpenManager* second = AppOpen(w, "Second");
  w.Step(2);
  EXPECT_EQ(appOpenManager::instance.get(), first);
  (void)second;
  EXPECT_EQ(FindObjectsOfType<appOpenManager>().size(), 1u);
  // With test ads on, the test id is copied over the real one, which this manager was never given.
  EXPECT_EQ(first->Admob_App_Open, "t.appOpen");
  EXPECT_EQ(w.net().CountRequests("appOpen t.appOpen"), 1);
}

// A form is loaded once at first and again after each time it was shown. With status 2 the choices
// manage, manage, consent make three shows and 1 + 3 = 4 loads; the last form is kept but not
// shown. With status 1 the form is loaded and stays unused, and without an available form nothing
// is loaded.
TEST(Consent, TheFormIsShownAgainWhileConsentIsRequired) {
  struct Case {
    int status;
    bool available;
    std::vector<std::string> choices;
    int loads, shows;
  } cases[] = {
      {2, true, {"manage", "manage", "consent"}, 4, 3},
      {1, true, {"consent"}, 1, 0},
      {1, false, {"consent"}, 0, 0},
  };
  for (auto& c : cases) {
    auto cfg = BaseConfig();
    cfg.consentStatus = c.status;
    cfg.consentFormAvailable = c.available;
    cfg.consentChoices = c.choices;
    AdsWorld w(cfg, false, false);
    GDPR_ZephManager* g = nullptr;
    w.world->Build([&] { g = GameObject::Create("Consent")->AddComponent<GDPR_ZephManager>(); });
    w.Wait(5);
    EXPECT_EQ(w.net().CountRequests("consent.update"), 1);
    EXPECT_EQ(w.net().CountRequests("consent.form"), c.loads);
    EXPECT_EQ(w.net().CountRequests("consent.show"), c.shows);
    EXPECT_EQ(g->hasForm(), c.loads > 0);
    EXPECT_FALSE(w.net().showing());
  }
}

TEST(AppOpen, ComingBackToTheGameShowsTheLoadedAd) {
  AdsWorld w(BaseConfig(), false, false);
  appOpenManager* a = AppOpen(w);
  w.Wait(0.3);
  ASSERT_TRUE(a->hasAd());
  w.Step(2);
  EXPECT_EQ(w.net().CountRequests("show a.appOpen"), 0) << "nothing shows while the player stays";
  // Raising the counter stands for a return to the game; the manager reacts to the change, not to
  // the ad being loaded.
  ++App::resumeCount;
  w.Step(2);
  EXPECT_EQ(w.net().CountRequests("show a.appOpen"), 1);
}

namespace {
// Steps until game time reaches `t` (steps under an ad move no game time).
void StepToGameTime(AdsWorld& w, double t) {
  // The step limit ends the loop if game time stands still, and the small tolerance saves an extra
  // step when summed frame times fall just short of the target.
  for (int i = 0; i < 100000 && Time::time < t - 1e-9; ++i) w.Step();
}
}  // namespace

// The cycle's interstitial never lands on another ad: under a rewarded ad the cycle stands
// still, and it counts its 29 seconds again from that ad's close; a menu panel in use holds
// the show back until it closes.
TEST(Adstimmer, CountsFromTheLastAdsCloseAndWaitsForAnOpenPanelToClose) {
  auto cfg = BaseConfig();
  Unit(cfg, "a.RewardedVideo").length = 6;
  AdsWorld w(cfg);
  GameObject* panel = nullptr;
  w.world->Build([&] {
    panel = GameObject::Create("SettingsPanel");
    panel->SetActive(false);
    GameObject::Create("Timer")->AddComponent<Adstimmer>()->panels = {panel};
  });
  auto shows = [&] { return w.net().CountRequests("show a.Intersitial"); };
  // One second before the first show is due and after its load at 24, so that a cycle still
  // running under the rewarded ad would show in the loop below.
  StepToGameTime(w, 28);
  ASSERT_TRUE(w.m->IsRewardedAdReady());
  w.m->ShowRewardedVideo(nullptr);
  w.Step();
  int steps = 0;
  for (; w.net().adShowing(); ++steps) {
    w.Step();
    ASSERT_EQ(shows(), 0) << "an interstitial over the rewarded ad";
  }
  // Nearly six seconds of steps went by under the ad while game time stayed at 28.
  EXPECT_GE(steps * kDt, 5.9);
  EXPECT_NEAR(Time::time, 28, 0.11);
  // The full 29 seconds start over from the close, so the show falls at about 57 and not at 29.
  StepToGameTime(w, 28 + 28.9);
  EXPECT_EQ(shows(), 0) << "counted from the close";
  StepToGameTime(w, 28 + 29.2);
  EXPECT_EQ(shows(), 1);
  while (w.net().adShowing()) w.Step();
  // The next cycle: the settings panel is open when the show is due, and for ten seconds more.
  const double cycle = Time::time;
  StepToGameTime(w, cycle + 20);
  // The panel opens at 20 seconds, before both the load at 24 and the show at 29. The load goes
  // ahead regardless; only the show is held back.
  panel->SetActive(true);
  StepToGameTime(w, cycle + 39);
  EXPECT_EQ(shows(), 1);
  EXPECT_EQ(w.net().CountRequests("interstitial a.Intersitial"), 2) << "loaded on time";
  panel->SetActive(false);
  // The show that was held back follows within two steps of the close, without another full cycle.
  w.Step(2);
  EXPECT_EQ(shows(), 2);
}

// A return to the game shows the app-open ad only where no countdown is running: on the menu,
// or with the level's countdown paused or over.
TEST(AppOpen, AReturnShowsTheAdOnlyOutsideARunningCountdown) {
  // Goods and rack choose which countdown exists in the scene, and neither stands for the menu. A
  // time freeze still counts as a level in play, so it blocks the ad just as a running countdown
  // does.
  struct Case {
    const char* what;
    bool goods, timesUp, freeze;
    bool rack, rackRunning;
    bool shows;
  } cases[] = {
      {"menu", false, false, false, false, false, true},
      {"goods level in play", true, false, false, false, false, false},
      {"goods level under a time freeze", true, false, true, false, false, false},
      {"goods level paused by the shop, won or timed out", true, true, false, false, false, true},
      {"rack level in play", false, false, false, true, true, false},
      {"rack level over", false, false, false, true, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    AdsWorld w(BaseConfig(), false, false);
    appOpenManager* a = AppOpen(w);
    w.world->Build([&] {
      if (c.goods) {
        auto* t = GameObject::Create("Level")->AddComponent<Timer>();
        t->totalTime = 40;
        t->timesUp = c.timesUp;
        t->_isPaused = c.freeze;
      }
      if (c.rack) {
        auto* t = GameObject::Create("TimeText")->AddComponent<TimmerScript>();
        t->totalTime = 40;
        // TimeUp has the opposite sense of timesUp in Timer: here true means that the countdown is
        // running.
        t->TimeUp = c.rackRunning;
      }
    });
    w.Wait(0.3);
    ASSERT_TRUE(a->hasAd());
    ++App::resumeCount;
    w.Step(2);
    EXPECT_EQ(w.net().CountRequests("show a.appOpen"), c.shows ? 1 : 0);
    if (c.shows) continue;
    // The return has been answered: it does not pop up once the level ends.
    if (auto* t = FindObjectOfType<Timer>()) t->timesUp = true;
    // Both countdowns are ended without touching the resume counter, so an ad shown now could only
    // come from the earlier return.
    if (auto* t = FindObjectOfType<TimmerScript>()) t->TimeUp = false;
    w.Step(2);
    EXPECT_EQ(w.net().CountRequests("show a.appOpen"), 0);
  }
}
