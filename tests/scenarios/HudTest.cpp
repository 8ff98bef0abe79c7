// The gameplay HUD on the real scene: booster buttons' faces, the shuffle's re-deal, the
// in-game shop's labels and the time-up pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "GameplayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Timer.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {
bool Shown(GameplayScene& sc, const std::string& path) {
  GameObject* g = sc.world.FindPath("GamePlayCanvas/BottomBar/" + path);
  EXPECT_TRUE(g) << path;
  return g && g->activeInHierarchy();
}
}  // namespace

TEST(BoosterButtons, LockedShowLockAndLevelOpenShowIconAndStock) {
  struct Booster {
    const char* button;
    int level;
    const char* marker;
    Ref<Text> NewGameManager::*stock;
  };
  const Booster boosters[] = {{"TimerButton", 3, "timerBtn", &NewGameManager::totalTimerText},
                              {"ShuffleButton", 6, "shuffleButton", &NewGameManager::totalRocketsText},
                              {"FreezeButton", 9, "timeFreezeBtn", &NewGameManager::totalTimeFreezeText},
                              {"HammerButton", 12, "hammerBtn", &NewGameManager::totalHammersText}};
  auto expectFace = [](GameplayScene& sc, const Booster& b, bool open) {
    std::string at = b.button;
    EXPECT_EQ(sc.world.FindPath("GamePlayCanvas/BottomBar/" + at)->GetComponent<Button>()->interactable, open);
    EXPECT_EQ(Shown(sc, at + "/Icon"), open);
    EXPECT_EQ(Shown(sc, at + "/Badge"), open);
    EXPECT_EQ(Shown(sc, at + "/Lock"), !open);
    EXPECT_EQ(Shown(sc, at + "/Lock/UnlockLevel"), !open);
    auto* level = sc.world.FindPath("GamePlayCanvas/BottomBar/" + at + "/Lock/UnlockLevel")->GetComponent<Text>();
    EXPECT_EQ(level->text, "Level " + std::to_string(b.level));
    auto* count = sc.world.FindPath("GamePlayCanvas/BottomBar/" + at + "/Badge/Count")->GetComponent<Text>();
    EXPECT_EQ(count, (sc.Manager()->*b.stock).get());
    EXPECT_EQ(count->text, "2");
  };
  for (const Booster& b : boosters) {
    SCOPED_TRACE(b.button);
    {
      GameplayScene sc(3, b.level - 1);
      expectFace(sc, b, false);
    }
    {
      GameplayScene sc(3, b.level);  // the unlock level: opens 2 s in, with its burst
      expectFace(sc, b, false);
      sc.Wait(2.1f);
      expectFace(sc, b, true);
      EXPECT_TRUE(Prefs::HasKey(b.marker));
    }
    {
      GameplayScene sc(3, b.level + 1, true);  // keeps the marker: open at once
      expectFace(sc, b, true);
      NewGameManager::levelRetry = false;
    }
  }
}
