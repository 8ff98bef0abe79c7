// The primary network's worker runs in lockstep with the frame.
#include <gtest/gtest.h>

#include <thread>

#include "../../game/ads/AdsFixture.h"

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
