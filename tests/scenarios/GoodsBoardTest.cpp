// Whole gameplay scenes, headless at a fixed step: the board is played to empty through
// real pointer drags, as a player would.
#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/board/LevelHolder.h"
#include "game/board/ItemSlot.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/NewGameManager.h"
#include "game/progress/GlobalValues.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

struct Scene {
  World world;
  Scene(uint64_t seed, int level) {
    Time::Reset();
    Input::Reset();
    Log::SetEcho(false);
    Prefs::DeleteAll();
    GlobalValues::SetCurrentLevel(level);
    GlobalValues::ComboCount = 0;
    NewGameManager::levelRetry = false;
    Random::InitState(seed);
    App::millisecondSource = [] { return Random::Range(0, 1000); };
    EXPECT_TRUE(world.LoadSceneNow("Scenes/GamPlayNew"));
    Step(2);
  }
  ~Scene() {
    App::millisecondSource = nullptr;
    Log::SetEcho(true);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float s) { Step(int(s / kDt + 0.5f)); }
  void DragScreen(Vec2 a, Vec2 b) {
    Input::Queue(Input::Kind::Press, a);
    Step(1);
    for (int i = 1; i <= 12; ++i) {
      Input::Queue(Input::Kind::Move, Lerp(a, b, i / 12.f));
      Step(1);
    }
    Input::Queue(Input::Kind::Release, b);
    Step(1);
  }
  LevelHolder* Board() { return LevelHolder::Instance.get(); }
  // Plays moves until the board is empty; returns the number of moves made.
  int PlayToEmpty(int maxMoves = 400) {
    int moves = 0;
    while (Board()->ItemsLeft() > 0 && moves < maxMoves) {
      auto m = FindBoardMove(*Board(), unsigned(moves));
      if (!m) {
        Wait(0.5f);  // clears and layer changes still running
        if (!FindBoardMove(*Board(), unsigned(moves))) break;
        continue;
      }
      DragScreen(m->fromScreen, m->toScreen);
      Wait(0.3f);
      ++moves;
    }
    Wait(1.5f);
    return moves;
  }
};

// Finds a seed whose start picks a board with (or without) a second layer.
uint64_t SeedFor(bool secondLayer) {
  for (uint64_t s = 1; s < 200; ++s) {
    Scene sc(s, 1);
    if (sc.Board() && sc.Board()->useSecondLayer == secondLayer) return s;
  }
  return 0;
}
}  // namespace

TEST(GoodsBoardScenario, EasyAndTwoLayerLevelsPlayToEmptyAndPayTheComboInStars) {
  for (bool twoLayers : {false, true}) {
    SCOPED_TRACE(twoLayers ? "two layers" : "one layer");
    uint64_t seed = SeedFor(twoLayers);
    ASSERT_NE(seed, 0u);
    Scene sc(seed, 1);
    LevelHolder* board = sc.Board();
    ASSERT_TRUE(board);
    int items = board->ItemsLeft();
    ASSERT_GT(items, 0);
    int moves = sc.PlayToEmpty();
    EXPECT_EQ(board->ItemsLeft(), 0) << "after " << moves << " moves";
    // Each reward pile stands where a triple cleared and pays the combo count it saw.
    int paid = 0, piles = 0;
    for (auto* c : FindObjectsOfType<Collectables>()) {
      if (c->gameObject()->name.find("(Clone)") == std::string::npos) continue;
      EXPECT_GE(c->coinsAmount, 1);
      paid += c->coinsAmount;
      ++piles;
    }
    EXPECT_GT(piles, 0);
    EXPECT_LE(piles * 3, items);
    EXPECT_EQ(GlobalValues::TotalStars(), paid);
    // The win sequence runs to the level-won panel.
    sc.Wait(9);
    ASSERT_TRUE(NewGameManager::Instance);
    EXPECT_TRUE(NewGameManager::Instance->levelCompleted);
    EXPECT_TRUE(NewGameManager::Instance->levelComplete->activeInHierarchy());
  }
}
