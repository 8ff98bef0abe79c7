// The primary network's worker runs in lockstep with the frame.
#include <gtest/gtest.h>

#include <thread>

#include "../../game/ads/AdsFixture.h"
#include "engine/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"

using namespace adstest;

// An answer due at once (no latency) still waits for the next frame's start: the worker never
// runs beside the game, so what the answer writes is the main thread's to read afterwards.
TEST(SimAdWorker, AnAnswerDueAtOnceLandsAtTheStartOfTheNextFrame) {
  AdsSimConfig c = BaseConfig();
  c.primaryInitLatency = 0;
  AdsWorld w(c, false, false);
  int64_t answeredIn = -1;
  std::thread::id answeredOn;
  w.net().networks().primary->Initialize([&](adnet::InitializationStatus) {
    answeredIn = Time::frameCount;
    answeredOn = std::this_thread::get_id();
  });
  EXPECT_EQ(answeredIn, -1) << "answered outside a frame";
  w.Step();
  EXPECT_EQ(answeredIn, 1);
  EXPECT_EQ(answeredOn, w.net().workerThread());
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

// A banner view is drawn only once it holds an ad: shown early, it stays invisible until the
// ad arrives, and a view that never gets one never draws an empty strip. Its text is one line.
// A unit id is long: the text wraps under the words (two lines fit the strip) rather than
// shrinking below readable.
TEST(SimBannerStrip, DrawsOnlyAViewWithAnAdAndWrapsItsTextToStayReadable) {
  struct Case {
    const char* name;
    bool fills;
  } cases[] = {{"fills", true}, {"no fill", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsSimConfig cfg = BaseConfig();
    Unit(cfg, "a.SmallBanner_2_Medium_Ecpm").latency = 1;
    if (!c.fills) {
      Unit(cfg, "a.SmallBanner_2_Medium_Ecpm").fill = {AdUnitSim::Fill::NoFill};
      Unit(cfg, "a.Small_banners_2_Low_Ecpm").fill = {AdUnitSim::Fill::NoFill};
    }
    AdsWorld w(cfg);
    w.Wait(0.3);
    ASSERT_TRUE(w.m->initialized());
    w.m->Show_SmallBanner2();  // before the ad has come
    auto strip = [&]() -> GameObject* { return w.world->FindPath("AdNetworkCanvas/Banner a.SmallBanner_2_Medium_Ecpm"); };
    auto drawn = [&] { return strip() && strip()->activeInHierarchy(); };
    w.Wait(0.5);
    EXPECT_FALSE(drawn()) << "a strip without an ad";
    w.Wait(1.5);
    EXPECT_EQ(drawn(), c.fills);
    EXPECT_EQ(w.world->FindPath("AdNetworkCanvas/Banner a.Small_banners_2_Low_Ecpm"), nullptr);
    if (!c.fills) continue;
    auto* label = strip()->Find("Text")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "Test banner · a.SmallBanner_2_Medium_Ecpm");
    // The strip keeps its caption: a text put over it, longer, shorter or the same length,
    // is set back at the next frame.
    for (const char* other : {"x", "Test banner · a.SmallBanner_2_Medium_Ecpx", "Test banner · a.SmallBanner_2_Medium_Ecpm!"}) {
      label->text = other;
      w.Wait(0.05);
      EXPECT_EQ(label->text, "Test banner · a.SmallBanner_2_Medium_Ecpm") << other;
    }
    EXPECT_TRUE(label->wrap);
    EXPECT_TRUE(label->bestFit);
    EXPECT_GE(label->fontSize, 28.f);
  }
}

// A full-screen ad covers the banners, whichever came up first: a press on a banner's place
// while the ad is up lands on the ad.
TEST(SimBannerStrip, AFullScreenAdIsDrawnOverTheBanners) {
  AdsSimConfig cfg = BaseConfig();
  cfg.primaryDefaults.length = 5;
  AdsWorld w(cfg);
  w.world->Build([] {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
  });
  w.Wait(0.5);
  ASSERT_TRUE(w.m->initialized());
  w.m->Show_SmallBanner1();  // up before the ad
  w.m->LoadInterstitialAd();
  w.Wait(0.5);
  ASSERT_TRUE(w.m->IsInterstitialAdReady());
  w.m->ShowInterstitialAd();
  w.Step();
  w.m->ShowMediumBanner(AdsHandler::AdPosition::Center);  // up while the ad is
  w.Wait(0.2);
  ASSERT_TRUE(w.net().showing());
  int checked = 0;
  for (auto& c : w.world->FindPath("AdNetworkCanvas")->children()) {
    if (c->name.rfind("Banner ", 0) != 0 || !c->activeInHierarchy()) continue;
    RaycastResult hit = EventSystem::current()->Raycast(ScreenRectOf(c->transform()).center());
    ASSERT_TRUE(hit.isValid()) << c->name;
    std::string path = w.world->PathOf(hit.gameObject.get());
    EXPECT_EQ(path.find("AdNetworkCanvas/Banner"), std::string::npos) << c->name << " drawn over the ad: " << path;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

namespace {
int Overlays(World& w) {
  int n = 0;
  for (auto& r : w.Roots())
    if (r->name == "AdNetworkCanvas")
      for (auto& c : r->children()) n += c->name == "AdOverlay" && !c->isDestroyed();
  return n;
}
}  // namespace

// One full-screen ad at a time: every other show asked for while one is up fails the way the
// network reports a failed show, and the refused ad can still be shown once the first has gone.
TEST(SimAdNetworks, AShowWhileAnotherFullScreenAdIsUpFailsAndShowsNothing) {
  AdsWorld w(BaseConfig(), false, false);
  adnet::Networks n = w.net().networks();
  std::shared_ptr<adnet::InterstitialAd> inter;
  std::shared_ptr<adnet::RewardedAd> rewarded;
  std::shared_ptr<adnet::AppOpenAd> appOpen;
  n.primary->LoadInterstitial("u.inter", {}, [&](auto ad, auto) { inter = ad; });
  n.primary->LoadRewarded("u.rewarded", {}, [&](auto ad, auto) { rewarded = ad; });
  n.primary->LoadAppOpen("u.appOpen", {}, [&](auto ad, auto) { appOpen = ad; });
  struct Shows : adnet::ShowListener, adnet::LoadListener {
    std::vector<std::string> seen;
    void OnShowFailure(const std::string& p, adnet::ShowError e, const std::string&) override {
      seen.push_back(p + " failed " + adnet::ToString(e));
    }
    void OnShowStart(const std::string& p) override { seen.push_back(p + " started"); }
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& p, adnet::ShowCompletionState) override { seen.push_back(p + " complete"); }
    void OnAdLoaded(const std::string&) override {}
    void OnFailedToLoad(const std::string&, adnet::LoadError, const std::string&) override {}
  };
  auto listener = std::make_shared<Shows>();
  n.secondary->Initialize("game", false, nullptr);
  w.Wait(0.2);
  n.secondary->Load("p.video", listener);
  w.Wait(0.3);
  ASSERT_TRUE(inter && rewarded && appOpen);
  std::vector<std::string> failed;
  rewarded->OnAdFullScreenContentFailed += [&](adnet::AdError e) { failed.push_back("rewarded: " + e.message); };
  appOpen->OnAdFullScreenContentFailed += [&](adnet::AdError e) { failed.push_back("appOpen: " + e.message); };
  inter->Show();  // the one that shows; the rest in the same frame
  rewarded->Show(nullptr);
  appOpen->Show();
  n.secondary->Show("p.video", listener);
  EXPECT_EQ(Overlays(*w.world), 1);
  w.Step(2);
  EXPECT_EQ(failed, (std::vector<std::string>{"rewarded: Another full-screen ad is showing.",
                                              "appOpen: Another full-screen ad is showing."}));
  EXPECT_EQ(listener->seen, std::vector<std::string>{"p.video failed AlreadyShowing"});
  EXPECT_TRUE(rewarded->CanShowAd());
  w.Wait(1.5);
  ASSERT_FALSE(w.net().adShowing());
  rewarded->Show(nullptr);
  n.secondary->Show("p.video", listener);  // refused again: the rewarded ad is up now
  EXPECT_EQ(Overlays(*w.world), 1);
  EXPECT_TRUE(w.net().adShowing());
}
