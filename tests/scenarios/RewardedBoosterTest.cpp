// The gameplay scene with the real ad manager and the simulated networks: a booster whose
// stock is used up plays a rewarded ad, and its reward lands in the stock.
#include <gtest/gtest.h>

#include "engine/Analytics.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "game/gameplay/NewGameManager.h"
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
  const bool headless = App::headless;
  for (auto& c : cases) {
    SCOPED_TRACE(c.op);
    Time::Reset();
    Input::Reset();
    Log::SetEcho(false);
    Log::ClearCapture();
    Analytics::Clear();
    Prefs::DeleteAll();
    ZephAdmobAdsManager::ResetRunState();
    appOpenManager::instance = nullptr;
    showAD::instance = nullptr;
    App::headless = true;
    Random::InitState(7);
    GlobalValues::SetCurrentLevel(3);
    NewGameManager::levelRetry = false;
    services::SimAdNetworks::UseConfig(Deterministic());
    {
      World world;
      ASSERT_TRUE(world.LoadSceneNow("Scenes/GamPlayNew"));
      auto step = [&](double s) {
        for (int i = 0; i < int(s / 0.05 + 0.5); ++i) world.Step(0.05f);
      };
      step(1);
      ASSERT_TRUE(AdsHandler::Find());
      ASSERT_TRUE(NewGameManager::Instance);
      c.setStock(0);
      Analytics::Clear();
      ASSERT_TRUE(NewGameManager::Instance->CallOp(c.op));
      step(0.2);
      EXPECT_EQ(c.stock(), 1);  // paid when the ad opens
      EXPECT_TRUE(world.Get<services::SimAdNetworks>().showing());
      step(2.5);
      EXPECT_FALSE(world.Get<services::SimAdNetworks>().showing());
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
      step(0.5);
      EXPECT_EQ(c.stock(), 0);
      for (auto& e : Analytics::Events()) EXPECT_EQ(e.event.find("ShowCall"), std::string::npos) << e.event;
    }
    services::SimAdNetworks::UseConfig(std::nullopt);
  }
  App::headless = headless;
  ZephAdmobAdsManager::ResetRunState();
  Log::SetEcho(true);
}
