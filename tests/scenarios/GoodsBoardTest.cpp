// Whole gameplay scenes, headless at a fixed step: the board is played to empty through
// real pointer drags, as a player would.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "game/gameplay/Collectables.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

TEST(GoodsBoardScenario, EasyAndTwoLayerLevelsPlayToEmptyAndPayTheComboInStars) {
  for (bool twoLayers : {false, true}) {
    SCOPED_TRACE(twoLayers ? "two layers" : "one layer");
    uint64_t seed = GameplayScene::SeedFor(twoLayers);
    ASSERT_NE(seed, 0u);
    GameplayScene sc(seed, 1);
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
