// Whole rack levels, headless at a fixed step: played to their win panel through real pointer
// presses and releases, and lost to their countdown.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/CoinsRewarded.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/TimmerScript.h"
#include "scenes/RackAutoPlayer.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

struct RackScene {
  World world;
  explicit RackScene(const std::string& name) {
    Time::Reset();
    Input::Reset();
    Log::SetEcho(false);
    Prefs::DeleteAll();
    Random::InitState(7);
    EXPECT_TRUE(world.LoadSceneNow(name));
    Step(2);
  }
  ~RackScene() { Log::SetEcho(true); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Steps until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool StepUntil(F done, float seconds) {
    for (int i = 0; i < int(seconds / kDt); ++i) {
      if (done()) return true;
      world.Step(kDt);
    }
    return done();
  }
  GamePlayHandler* Handler() { return GamePlayHandler::Instance.get(); }
  GameObject* Find(const std::string& path) { return world.FindPath(path); }
};
}  // namespace

TEST(RackLevelScenario, EachVersionPlaysToItsWinPanelAndPaysEveryStarOnce) {
  // One level per controller and rack version.
  for (const char* level : {"RackLevel2", "RackLevel3", "RackLevel5"}) {
    SCOPED_TRACE(level);
    RackScene sc(level);
    GamePlayHandler* h = sc.Handler();
    ASSERT_TRUE(h);
    int clears = h->wincount;
    auto* player = sc.Find("RackCanvas/LevelController")->GetComponent<scenes::RackAutoPlayer>();
    ASSERT_TRUE(player);
    player->playing = true;
    GameObject* panel = sc.Find("RackCanvas/WinGame");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(sc.StepUntil([&] { return panel->activeInHierarchy(); }, 50));
    EXPECT_EQ(h->wincount, 0);
    EXPECT_GE(player->movesMade, clears);
    EXPECT_FALSE(h->TimeText->TimeUp) << "the win stops the countdown";
    // Three stars per cleared rack, then the popup's ten, each counted once.
    sc.StepUntil([] { return false; }, 4);
    int expected = 3 * clears + 10;
    EXPECT_EQ(GlobalValues::TotalStars(), expected);
    EXPECT_EQ(h->BarStarsText->text, std::to_string(expected));
    ASSERT_TRUE(CoinsRewarded::instance);
    EXPECT_TRUE(CoinsRewarded::instance->swinging());
  }
}

TEST(RackLevelScenario, CountdownRunsOutToTheTimeOfferOnce) {
  RackScene sc("RackLevel1");
  GamePlayHandler* h = sc.Handler();
  ASSERT_TRUE(h);
  GameObject* offer = sc.Find("RackCanvas/TimeUp");
  ASSERT_TRUE(offer);
  float total = h->TimeText->totalTime;
  EXPECT_FALSE(sc.StepUntil([&] { return offer->activeSelf(); }, total - 1));
  ASSERT_TRUE(sc.StepUntil([&] { return offer->activeSelf(); }, 2));
  EXPECT_FALSE(h->TimeText->TimeUp);
  EXPECT_EQ(sc.Find("RackCanvas/TopBar/TimerPill/TimerText")->GetComponent<Text>()->text, "00:00");
  EXPECT_GT(h->wincount, 0) << "nothing was played";
}
