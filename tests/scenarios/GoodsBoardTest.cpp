// Whole gameplay scenes, headless at a fixed step: the board is played to empty through
// real pointer drags, as a player would.
#include <gtest/gtest.h>

#include <algorithm>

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

// The autoplay's end game on a two-layer board: a pair lies in a front layer over the third
// of its kind, and the rest of the board is one more kind, one of it in sight and two behind
// that pair too. Only breaking the pair up uncovers what is left.
TEST(GoodsBoardScenario, APairOverItsOwnThirdIsDugOut) {
  uint64_t seed = GameplayScene::SeedFor(true, 20);
  ASSERT_NE(seed, 0u);
  GameplayScene sc(seed, 20);
  LevelHolder* board = sc.Board();
  ASSERT_TRUE(board);
  auto filled = [](const std::vector<ItemSlot*>& slots) {
    std::vector<ItemSlot*> out;
    for (ItemSlot* s : slots)
      if (s->Item()) out.push_back(s);
    return out;
  };
  BoxHolder* box = nullptr;
  ItemSlot* single = nullptr;  // in a box without a second layer
  for (BoxHolder* b : sc.Boxes()) {
    if (b->layers.size() == 2 && b->layers[1]->activeSelf() && filled(b->SlotsOf(1)).size() >= 2 &&
        filled(b->SlotsOf(0)).size() == 3)
      box = b;
    if (b->layers.size() == 1 && !filled(b->SlotsOf(0)).empty()) single = filled(b->SlotsOf(0))[0];
  }
  ASSERT_TRUE(box && single);
  auto front = filled(box->SlotsOf(1)), back = filled(box->SlotsOf(0));
  auto sprite = [](ItemSlot* s) { return s->Item()->GetChild(1)->GetComponent<Image>()->sprite; };
  auto x = sprite(front[0]), y = sprite(single);
  ASSERT_NE(x, y);
  std::vector<std::pair<ItemSlot*, std::shared_ptr<Sprite>>> keep = {
      {front[0], x}, {front[1], x}, {back[0], x}, {back[1], y}, {back[2], y}, {single, y}};
  for (auto& [s, pic] : keep)
    for (int c = 0; c < 2; ++c) s->Item()->GetChild(c)->GetComponent<Image>()->sprite = pic;
  for (ItemSlot* s : board->gameObject()->GetComponentsInChildren<ItemSlot>(true)) {
    bool kept = std::any_of(keep.begin(), keep.end(), [s](auto& k) { return k.first == s; });
    if (s->Item() && !kept) {
      Destroy(s->Item());
      s->isAvailable = true;
    }
  }
  sc.Step(1);
  board->CheckAllBoxLayers();
  sc.Wait(1);
  ASSERT_EQ(board->ItemsLeft(), 6);
  ASSERT_TRUE(box->layers[1]->activeSelf());
  int moves = sc.PlayToEmpty(60);
  EXPECT_EQ(board->ItemsLeft(), 0) << "after " << moves << " moves";
}
