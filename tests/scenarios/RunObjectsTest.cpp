// The objects that live for the whole run, whichever scene the run starts in and however soon
// that scene gives way to the next.
#include <gtest/gtest.h>

#include <string>

#include "../support/TestReset.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "game/audio/GameManager.h"
#include "game/menus/Loading_New.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

struct GameRun {
  World world;
  GameRun() {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    Random::InitState(5);
    Loading_New::SceneLoadingCompleted = nullptr;
    showAD::instance = nullptr;
    appOpenManager::instance = nullptr;
  }
  ~GameRun() { Log::SetEcho(true); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Each run-wide object once, and the single ones registered.
  void ExpectRunObjects() {
    EXPECT_EQ(FindObjectsOfType<ZephAdmobAdsManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<showAD>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<appOpenManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_TRUE(showAD::instance);
    EXPECT_TRUE(appOpenManager::instance);
  }
};
}  // namespace

TEST(RunObjects, AFirstSceneReplacedBeforeItsFirstFrameLeavesTheRunItsObjects) {
  // The start scene, and the one loaded before the start scene has had a frame (the runner's
  // load, or a start elsewhere with --scene that moves on at once).
  struct Case {
    const char* first;
    const char* second;
  } cases[] = {{"Splash", "Levels"},
               {"Scenes/MainMenu", "Scenes/GamPlayNew"},
               {"RackLevel1", "Scenes/MainMenu"},
               {"LoadingScene", "RackLevel2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    GameRun run;
    ASSERT_TRUE(run.world.LoadSceneNow(c.first));
    ASSERT_TRUE(run.world.LoadSceneNow(c.second));
    run.Step(3);
    run.ExpectRunObjects();
    // And they stay single through later scenes.
    ASSERT_TRUE(run.world.LoadSceneNow("Scenes/MainMenu"));
    run.Step(3);
    run.ExpectRunObjects();
  }
}
