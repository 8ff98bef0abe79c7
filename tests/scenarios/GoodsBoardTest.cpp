// Whole gameplay scenes, headless at a fixed step: the board is played to empty through
// real pointer drags, as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "automation/AutoPlayer.h"
#include "game/gameplay/Collectables.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

TEST(GoodsBoardScenario, EasyAndTwoLayerLevelsPlayToEmptyAndPayTheComboInStars) {
  for (bool twoLayers : {false, true}) {
    SCOPED_TRACE(twoLayers ? "two layers" : "one layer");
    int level = twoLayers ? 5 : 1;  // two-layer boards join the easy draw at level 5
    uint64_t seed = GameplayScene::SeedFor(twoLayers, level);
    ASSERT_NE(seed, 0u);
    GameplayScene sc(seed, level);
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

// A level-24 position the autoplay once shuffled singles around in until the clock ran out:
// every free slot lies in a mixed box, and no move completes a triple at once. Taking the
// strawberry from beside the bread pair (box 3) lets the third bread in, and the board comes
// apart from there. Per box, back layer first: three kinds each, "" for a free slot.
TEST(GoodsBoardScenario, AutoplayFreesRoomBesidePairWhenNoTripleIsOneMoveAway) {
  using Layers = std::vector<std::vector<std::string>>;
  const std::vector<Layers> layout = {
      {{"tangerine", "pizza", "birthday_cake"}, {"", "", ""}},
      {{"tangerine", "pizza", "candy"}, {"", "", ""}},
      {{"watermelon", "candy", "birthday_cake"}, {"", "", ""}},
      {{"canned_food", "pretzel", "watermelon"}, {"bread", "bread", "strawberry"}},
      {{"cucumber", "", "pretzel"}, {"", "bread", "coconut"}},
      {{"birthday_cake", "watermelon", "tangerine"}, {"coconut", "bell_pepper", "honey_pot"}},
      {{"eggplant", "", "canned_food"}, {"", "coconut", "strawberry"}},
      {{"eggplant", "", "candy"}, {"honey_pot", "honey_pot", "bell_pepper"}},
      {{"hot_beverage", "pizza", "potato"}, {"bell_pepper", "", "strawberry"}},
      {{"hot_beverage", "potato", "eggplant"}},
      {{"cucumber", "pretzel", "potato"}},
      {{"hot_beverage", "cucumber", "canned_food"}},
  };
  uint64_t seed = 0;
  for (uint64_t s = 1; s < 100 && !seed; ++s) {
    GameplayScene probe(s, 24);
    if (probe.Board() && probe.Board()->gameObject()->name == "Board_Hypermarket") seed = s;
  }
  ASSERT_NE(seed, 0u);
  GameplayScene sc(seed, 24);
  auto boxes = sc.Boxes();
  ASSERT_EQ(boxes.size(), layout.size());
  std::map<std::string, std::shared_ptr<Sprite>> pictures;
  for (auto& p : sc.Manager()->itemsIcons)
    if (p) pictures[p->name] = p;

  // Items in slots meant to be free fill the slots meant to hold one; the rest go.
  std::vector<std::pair<ItemSlot*, std::string>> wanted;
  std::vector<GameObject*> spare;
  for (size_t b = 0; b < boxes.size(); ++b) {
    ASSERT_EQ(boxes[b]->layers.size(), layout[b].size()) << "box " << b;
    for (size_t l = 0; l < layout[b].size(); ++l) {
      auto slots = boxes[b]->SlotsOf(int(l));
      ASSERT_EQ(slots.size(), 3u);
      for (size_t q = 0; q < 3; ++q) {
        const std::string& kind = layout[b][l][q];
        if (kind.empty()) {
          if (slots[q]->Item()) spare.push_back(slots[q]->Item());
          continue;
        }
        ASSERT_TRUE(pictures.count(kind)) << kind;
        wanted.emplace_back(slots[q], kind);
      }
    }
  }
  for (auto& [slot, kind] : wanted)
    if (!slot->Item()) {
      ASSERT_FALSE(spare.empty());
      ItemSlot::MoveInto(slot, spare.back());
      spare.pop_back();
    }
  for (GameObject* item : spare) {
    item->parent()->GetComponent<ItemSlot>()->isAvailable = true;
    Destroy(item);
  }
  for (auto& [slot, kind] : wanted)
    for (int c = 0; c < 2; ++c) slot->Item()->GetChild(c)->GetComponent<Image>()->sprite = pictures[kind];
  // What moved between layers takes the looks and the grip of its new layer.
  for (BoxHolder* box : boxes) {
    box->UpdateAllLayersProperties(BoxHolder::kBack, false);
    for (ItemSlot* s : box->SlotsOf(int(box->layers.size()) - 1))
      if (GameObject* item = s->Item()) {
        item->GetChild(1)->GetComponent<Image>()->color = BoxHolder::kFront;
        item->GetComponent<Drag>()->SetEnabled(true);
        item->GetComponent<Drag>()->SetSortingOrder(box->layers.size() > 1 ? 10 : 5);
      }
    for (int l = 0; l + 1 < int(box->layers.size()); ++l)
      for (ItemSlot* s : box->SlotsOf(l))
        if (GameObject* item = s->Item()) item->GetComponent<Drag>()->SetSortingOrder(5);
  }
  sc.Step(1);
  sc.Board()->CheckAllBoxLayers();  // the emptied front layers of boxes 0..2 give way
  sc.Wait(1);
  ASSERT_EQ(sc.Board()->ItemsLeft(), 48);
  ASSERT_FALSE(boxes[0]->layers[1]->activeSelf());
  ASSERT_TRUE(boxes[3]->layers[1]->activeSelf());

  auto* player = sc.world.FindPath("GameplayManager")->GetComponent<scenes::AutoPlayer>();
  ASSERT_TRUE(player);
  player->playing = true;
  NewGameManager* gm = sc.Manager();
  for (int i = 0; i < 60 * 120 && !gm->levelComplete->activeInHierarchy(); ++i) sc.Step(1);
  EXPECT_TRUE(gm->levelComplete->activeInHierarchy())
      << sc.Board()->ItemsLeft() << " items left after " << player->movesMade << " moves";
}
