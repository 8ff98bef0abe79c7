// The gameplay scene with the real ad manager and the simulated networks: a booster whose
// stock is used up plays a rewarded ad, and its reward lands in the stock.
#include <gtest/gtest.h>

#include "../support/TestReset.h"
#include "engine/Analytics.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "game/gameplay/ComboController.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"
#include "game/progress/GlobalValues.h"
#include "services/ads/SimAdNetworks.h"

using namespace engine;
using namespace game;

namespace {
services::AdsSimConfig Deterministic() {
  services::AdsSimConfig c;
  c.primaryInitLatency = 0.1;
  c.adapters = {{"SimMobileAdsMediationAdapter", 1}, {"SimPartnerVideoAdapter", 0}};
  c.primaryDefaults.latency = 0.2;
  c.primaryDefaults.length = 2;
  c.primaryDefaults.paidValue = 900;
  c.secondaryInitLatency = 0.1;
  return c;
}

// The gameplay scene at level 3 with the real ad manager over the simulated networks, stepped
// at 0.05 s.
struct BoosterScene {
  bool headless = App::headless;
  std::unique_ptr<World> world;
  explicit BoosterScene(const services::AdsSimConfig& cfg) {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    ZephAdmobAdsManager::ResetRunState();
    appOpenManager::instance = nullptr;
    showAD::instance = nullptr;
    App::headless = true;
    Random::InitState(7);
    GlobalValues::SetCurrentLevel(3);
    NewGameManager::levelRetry = false;
    services::SimAdNetworks::UseConfig(cfg);
    world = std::make_unique<World>();
  }
  ~BoosterScene() {
    world.reset();
    services::SimAdNetworks::UseConfig(std::nullopt);
    App::headless = headless;
    ZephAdmobAdsManager::ResetRunState();
    Log::SetEcho(true);
  }
  bool Load() {
    if (!world->LoadSceneNow("Scenes/GamPlayNew")) return false;
    Step(1);
    return AdsHandler::Find() && NewGameManager::Instance;
  }
  void Step(double s) {
    for (int i = 0; i < int(s / 0.05 + 0.5); ++i) world->Step(0.05f);
  }
  services::SimAdNetworks& ads() { return world->Get<services::SimAdNetworks>(); }
};
}  // namespace

TEST(RewardedBoosterScenario, AnEmptyStockPlaysARewardedAdThatAddsOne) {
  struct Case {
    const char* op;
    int (*stock)();
    void (*setStock)(int);
  } cases[] = {
      {"TimeFreeze", &GlobalValues::TotalTimeFreezes, &GlobalValues::SetTotalTimeFreezes},
      {"ShuffleItems", &GlobalValues::TotalShuffles, &GlobalValues::SetTotalShuffles},
      {"HammerItem", &GlobalValues::TotalHammers, &GlobalValues::SetTotalHammers},
      {"timeIncreaseByBar", &GlobalValues::TotalTime, &GlobalValues::SetTotalTime},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.op);
    BoosterScene scene(Deterministic());
    ASSERT_TRUE(scene.Load());
    c.setStock(0);
    Analytics::Clear();
    ASSERT_TRUE(NewGameManager::Instance->CallOp(c.op));
    scene.Step(0.2);
    EXPECT_EQ(c.stock(), 1);  // paid when the ad opens
    EXPECT_TRUE(scene.ads().showing());
    scene.Step(2.5);
    EXPECT_FALSE(scene.ads().showing());
    EXPECT_EQ(c.stock(), 1);
    std::vector<std::string> events;
    for (auto& e : Analytics::Events()) events.push_back(e.event);
    std::vector<std::string> expected = {
        "Admob_rAd_ShowCall_H_Ecpm",   "Admob_rAd_WillDisplay_H_Ecpm", "Admob_rAd_Displayed_H_Ecpm",
        "Admob_rAd_Loaded_H_Ecpm",     "Admob_rAd_Closed_H_Ecpm",      "Admob_rAd_LoadRequest_H_Ecpm"};
    EXPECT_EQ(events, expected);
    // The press again takes from the stock, without an ad.
    Analytics::Clear();
    ASSERT_TRUE(NewGameManager::Instance->CallOp(c.op));
    scene.Step(0.5);
    EXPECT_EQ(c.stock(), 0);
    for (auto& e : Analytics::Events()) EXPECT_EQ(e.event.find("ShowCall"), std::string::npos) << e.event;
  }
}

// A board three seconds from its end asks for extra time: under the six-second ad the level
// stands still (countdown, combo drain, game time, sound), and after it the countdown goes on
// from where it stood, with the extra time in stock.
TEST(RewardedBoosterScenario, TheLevelStandsStillUnderTheAdAndGoesOnAfterIt) {
  auto cfg = Deterministic();
  cfg.primaryDefaults.length = 6;
  BoosterScene scene(cfg);
  ASSERT_TRUE(scene.Load());
  NewGameManager* gm = NewGameManager::Instance.get();
  Timer* timer = gm->CurrentTimer();
  ASSERT_TRUE(timer && ComboController::Instance && ComboController::Instance->fillBar);
  timer->totalTime = 3;
  ComboController::Instance->UpdateValue();  // a combo draining
  scene.Step(0.5);
  GlobalValues::SetTotalTime(0);
  ASSERT_TRUE(gm->CallOp("timeIncreaseByBar"));
  scene.world->Step(0.05f);
  ASSERT_TRUE(scene.ads().adShowing());
  const float left = timer->totalTime, fill = ComboController::Instance->fillBar->fillAmount;
  const double gameTime = Time::time;
  const int64_t sound = scene.world->Get<AudioSystem>().mixer().framesAdvanced();
  int steps = 0;
  for (; scene.ads().adShowing() && steps < 400; ++steps) {
    ASSERT_TRUE(scene.world->suspended());
    scene.world->Step(0.05f);
    ASSERT_EQ(timer->totalTime, left);
    ASSERT_EQ(ComboController::Instance->fillBar->fillAmount, fill);
    ASSERT_EQ(Time::time, gameTime);
    ASSERT_EQ(scene.world->Get<AudioSystem>().mixer().framesAdvanced(), sound);
  }
  EXPECT_GE(steps * 0.05, 5.9) << "the ad ran its six seconds";
  EXPECT_EQ(GlobalValues::TotalTime(), 1);
  scene.Step(1);
  EXPECT_FALSE(timer->timesUp);
  EXPECT_NEAR(timer->totalTime, left - 1, 0.06);
  EXPECT_GT(scene.world->Get<AudioSystem>().mixer().framesAdvanced(), sound);
  EXPECT_LT(ComboController::Instance->fillBar->fillAmount, fill);
}

// Two boosters with empty stocks pressed in the same frame: the first one's ad plays and pays
// the first one; the second request is ignored, not paid with the first one's ad.
TEST(RewardedBoosterScenario, TwoBoostersInOneFrameEachPayOnlyWithTheirOwnAd) {
  BoosterScene scene(Deterministic());
  ASSERT_TRUE(scene.Load());
  GlobalValues::SetTotalTimeFreezes(0);
  GlobalValues::SetTotalShuffles(0);
  ASSERT_TRUE(NewGameManager::Instance->CallOp("TimeFreeze"));
  ASSERT_TRUE(NewGameManager::Instance->CallOp("ShuffleItems"));
  scene.Step(4);
  EXPECT_FALSE(scene.ads().showing());
  EXPECT_EQ(GlobalValues::TotalTimeFreezes(), 1);
  EXPECT_EQ(GlobalValues::TotalShuffles(), 0);
  // Pressed again on its own, the shuffle gets its ad and its one.
  ASSERT_TRUE(NewGameManager::Instance->CallOp("ShuffleItems"));
  scene.Step(4);
  EXPECT_EQ(GlobalValues::TotalShuffles(), 1);
  EXPECT_EQ(GlobalValues::TotalTimeFreezes(), 1);
}
