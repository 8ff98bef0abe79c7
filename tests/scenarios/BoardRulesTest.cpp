// The board's rules on the real gameplay scene: set-up, drops, matches and their timeline.
#include <gtest/gtest.h>

#include <map>

#include "GameplayFixture.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/ComboController.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

// The first easy level that may draw a two-layer board.
constexpr int kLayeredLevel = 5;

namespace {
GameObject* ItemOf(ItemSlot* s) { return s->Item(); }
int OrderOf(GameObject* item) { return item->GetComponent<Canvas>()->sortingOrder; }
Color IconColor(GameObject* item) { return item->GetChild(1)->GetComponent<Image>()->color; }

// Free and occupied front slots of the board, box by box.
struct Front {
  std::vector<std::vector<ItemSlot*>> boxes;
};
Front FrontOf(GameplayScene& sc) {
  Front f;
  for (BoxHolder* b : sc.Boxes()) f.boxes.push_back(b->SlotsOf(int(b->layers.size()) - 1));
  return f;
}
}  // namespace

TEST(BoardRules, SingleLayerSetUpPlacesWhiteDraggableItemsThreeOfEachKind) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  std::map<std::string, int> kinds;
  for (auto& s : sc.Board()->_itemSlots) {
    GameObject* item = ItemOf(s.get());
    if (!item) {
      EXPECT_TRUE(s->isAvailable);
      continue;
    }
    EXPECT_FALSE(s->isAvailable);
    EXPECT_TRUE(item->GetComponent<Drag>()->enabled());
    EXPECT_EQ(OrderOf(item), 5);
    EXPECT_EQ(IconColor(item), Color::white());
    // Both pictures of an item show the same goods.
    EXPECT_EQ(item->GetChild(0)->GetComponent<Image>()->sprite, item->GetChild(1)->GetComponent<Image>()->sprite);
    ++kinds[GameplayScene::NameIn(s.get())];
  }
  ASSERT_FALSE(kinds.empty());
  for (auto& [k, n] : kinds) EXPECT_EQ(n % 3, 0) << k;
}

TEST(BoardRules, SecondLayerGreysAndLocksTheLayerBehindAndTheRetryRebuildsBothGrids) {
  uint64_t seed = GameplayScene::SeedFor(true, kLayeredLevel);
  std::vector<std::string> base, front;
  {
    GameplayScene sc(seed, kLayeredLevel);
    LevelHolder* board = sc.Board();
    int rows = NewGameManager::retrySet2().LevelData.rows;
    ASSERT_GT(rows, 0);
    auto boxes = sc.Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
      ASSERT_EQ(int(boxes[i]->layers.size()), int(i) < rows ? 2 : 1) << "box " << i;
      if (int(i) >= rows) continue;
      for (ItemSlot* s : boxes[i]->SlotsOf(0)) {
        if (GameObject* item = ItemOf(s)) {
          EXPECT_FALSE(item->GetComponent<Drag>()->enabled());
          EXPECT_NEAR(item->transform().localPosition().y, 10, 1e-4);
          EXPECT_NEAR(IconColor(item).r, 80 / 255.f, 1e-4);
        }
      }
      for (ItemSlot* s : boxes[i]->SlotsOf(1)) {
        if (GameObject* item = ItemOf(s)) {
          EXPECT_EQ(OrderOf(item), 10);
        }
      }
    }
    // The board's own slot list holds the base layers only.
    size_t baseSlots = 0;
    for (BoxHolder* b : boxes) baseSlots += b->SlotsOf(0).size();
    EXPECT_EQ(board->_itemSlots.size(), baseSlots);
    for (BoxHolder* b : boxes) {
      for (ItemSlot* s : b->SlotsOf(0)) base.push_back(GameplayScene::NameIn(s));
      for (ItemSlot* s : b->SlotsOf(int(b->layers.size()) - 1)) front.push_back(GameplayScene::NameIn(s));
    }
  }
  GameplayScene again(seed + 1000, kLayeredLevel, /*retry=*/true);
  std::vector<std::string> base2, front2;
  for (BoxHolder* b : again.Boxes()) {
    for (ItemSlot* s : b->SlotsOf(0)) base2.push_back(GameplayScene::NameIn(s));
    for (ItemSlot* s : b->SlotsOf(int(b->layers.size()) - 1)) front2.push_back(GameplayScene::NameIn(s));
  }
  EXPECT_EQ(base, base2);
  EXPECT_EQ(front, front2);
  NewGameManager::levelRetry = false;
}

TEST(BoardRules, DropsOnFreeOccupiedOwnAndNoSlot) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  Front f = FrontOf(sc);
  // One item, a free slot in another box, an occupied slot with a free sibling.
  ItemSlot *from = nullptr, *freeSlot = nullptr;
  for (size_t a = 0; a < f.boxes.size() && !freeSlot; ++a)
    for (ItemSlot* s : f.boxes[a])
      if (ItemOf(s) && !from) from = s;
  for (auto& box : f.boxes)
    for (ItemSlot* s : box)
      if (!ItemOf(s) && s->gameObject()->parent() != from->gameObject()->parent() && !freeSlot) freeSlot = s;
  ASSERT_TRUE(from && freeSlot);
  GameObject* item = ItemOf(from);
  sc.Drag(GameplayScene::ScreenOf(item), GameplayScene::ScreenOf(freeSlot->gameObject()));
  sc.Wait(0.5f);
  EXPECT_EQ(item->parent(), freeSlot->gameObject()) << "onto a free slot of another box";
  EXPECT_TRUE(from->isAvailable);
  EXPECT_FALSE(freeSlot->isAvailable);

  // Onto an occupied slot: the first free slot of that layer takes it.
  ItemSlot* occupied = nullptr;
  for (auto& box : f.boxes) {
    bool hasFree = false;
    for (ItemSlot* s : box) hasFree |= s->isAvailable;
    for (ItemSlot* s : box)
      if (hasFree && ItemOf(s) && !occupied && s != freeSlot) occupied = s;
  }
  ASSERT_TRUE(occupied);
  ItemSlot* firstFree = nullptr;
  for (auto& c : occupied->gameObject()->parent()->children())
    if (auto* s = c->GetComponent<ItemSlot>(); s && s->isAvailable && !firstFree) firstFree = s;
  GameObject* mover = ItemOf(freeSlot);
  if (firstFree && mover) {
    sc.Drag(GameplayScene::ScreenOf(mover), GameplayScene::ScreenOf(occupied->gameObject()));
    sc.Wait(0.5f);
    EXPECT_EQ(mover->parent(), firstFree->gameObject()) << "passed on to the first free sibling";
  }

  // Outside every slot, onto a box's own area: back home, and the box plays its reject shake.
  GameObject* stray = nullptr;
  for (auto& box : f.boxes)
    for (ItemSlot* s : box)
      if (!stray && ItemOf(s)) stray = ItemOf(s);
  GameObject* home = stray->parent();
  BoxHolder* someBox = sc.Boxes()[0];
  // Below the slots, still on the box's own picture.
  Vec2 boxEdge = GameplayScene::ScreenOf(someBox->gameObject()) + Vec2{0, 95};
  sc.Drag(GameplayScene::ScreenOf(stray), boxEdge);
  sc.Step(3);
  Vec3 shaken = someBox->gameObject()->transform().localPosition();
  sc.Wait(0.5f);
  EXPECT_EQ(stray->parent(), home);
  EXPECT_NEAR(stray->transform().anchoredPosition.x, 0, 0.5f);
  EXPECT_NE(shaken, someBox->gameObject()->transform().localPosition()) << "EmptySlotAnimation did not play";
}

TEST(BoardRules, AMatchPaysTheComboClearsAfterThePunchAndBringsTheBackLayerForward) {
  GameplayScene sc(GameplayScene::SeedFor(true, kLayeredLevel), kLayeredLevel);
  // Build a triple by hand in box 0's front layer, from three items of one kind.
  BoxHolder* box = sc.Boxes()[0];
  ASSERT_EQ(box->layers.size(), 2u);
  std::map<std::string, std::vector<ItemSlot*>> byKind;
  for (BoxHolder* b : sc.Boxes())
    for (ItemSlot* s : b->SlotsOf(int(b->layers.size()) - 1))
      if (ItemOf(s)) byKind[GameplayScene::NameIn(s)].push_back(s);
  std::vector<ItemSlot*> triple;
  for (auto& [k, v] : byKind)
    if (v.size() >= 3) triple = {v[0], v[1], v[2]};
  ASSERT_EQ(triple.size(), 3u);
  auto target = box->SlotsOf(1);
  // Empty box 0's front layer into the spare room of other boxes, then bring the triple in.
  std::vector<GameObject*> three;
  for (ItemSlot* s : triple) three.push_back(ItemOf(s));
  for (ItemSlot* s : target)
    if (GameObject* it = ItemOf(s); it && std::find(three.begin(), three.end(), it) == three.end()) {
      for (BoxHolder* b : sc.Boxes()) {
        if (b == box) continue;
        ItemSlot* free = nullptr;
        for (ItemSlot* t : b->SlotsOf(int(b->layers.size()) - 1))
          if (t->isAvailable && !free) free = t;
        if (free) {
          ItemSlot::MoveInto(free, it);
          break;
        }
      }
    }
  for (int i = 0; i < 3; ++i)
    if (three[size_t(i)]->parent() != target[size_t(i)]->gameObject()) {
      // Swap through the slot the item leaves.
      ItemSlot::MoveInto(target[size_t(i)], three[size_t(i)]);
    }
  ASSERT_TRUE(box->LayerMatches(1));
  int starsBefore = GlobalValues::TotalStars();
  ASSERT_TRUE(ComboController::Instance);
  sc.Board()->CheckAllBoxLayers();
  // At 0 s: the combo grows, the pile pays its count, the slots are free, the items stay.
  EXPECT_EQ(GlobalValues::ComboCount, 1);
  for (ItemSlot* s : target) EXPECT_TRUE(s->isAvailable);
  for (GameObject* it : three) EXPECT_FALSE(it->isDestroyed());
  sc.Wait(0.35f);
  for (ItemSlot* s : target) EXPECT_EQ(s->gameObject()->childCount(), 0) << "items gone after the punch";
  // At 1.3 s the front layer hides and the layer behind turns white and draggable.
  EXPECT_TRUE(box->layers[1]->activeSelf());
  sc.Wait(1.1f);
  EXPECT_FALSE(box->layers[1]->activeSelf());
  EXPECT_EQ(GlobalValues::TotalStars(), starsBefore + 1) << "the pile adds its amount half a second in";
  sc.Wait(0.6f);
  for (ItemSlot* s : box->SlotsOf(0))
    if (GameObject* it = ItemOf(s)) {
      EXPECT_TRUE(it->GetComponent<Drag>()->enabled());
      EXPECT_NEAR(IconColor(it).r, 1, 1e-3);
      EXPECT_NEAR(it->transform().localPosition().y, 0, 1e-3);
    }
}

TEST(BoardRules, TwoOfAKindOrAHoleNeverMatch) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  for (BoxHolder* b : sc.Boxes()) {
    auto slots = b->SlotsOf(0);
    std::string a = GameplayScene::NameIn(slots[0]), c = GameplayScene::NameIn(slots[1]),
                d = GameplayScene::NameIn(slots[2]);
    bool expected = a != "-1" && a == c && c == d;
    EXPECT_EQ(b->LayerMatches(0), expected);
  }
}

TEST(BoardRules, AnItemPutIntoAClearedFrontLayerBeforeItHidesStaysOnTheBoard) {
  GameplayScene sc(GameplayScene::SeedFor(true, kLayeredLevel), kLayeredLevel);
  BoxHolder* box = sc.Boxes()[0];
  ASSERT_EQ(box->layers.size(), 2u);
  auto front = box->SlotsOf(1);
  // Clear the front layer of box 0 by hand, as a match would, then refill one slot at once.
  for (ItemSlot* s : front)
    if (s->Item()) box->DeactivateItemImage(s);
  GameObject* mover = nullptr;
  for (BoxHolder* b : sc.Boxes())
    if (b != box)
      for (ItemSlot* s : b->SlotsOf(int(b->layers.size()) - 1))
        if (!mover && s->Item() && s->Item()->GetComponent<Drag>()->enabled()) mover = s->Item();
  ASSERT_TRUE(mover);
  sc.Wait(0.4f);
  ItemSlot::MoveInto(front[0], mover);
  int before = sc.Board()->ItemsLeft();
  sc.Wait(1.5f);
  EXPECT_TRUE(mover->activeInHierarchy()) << "the refilled layer must not hide with the item in it";
  EXPECT_TRUE(box->layers[1]->activeSelf());
  EXPECT_EQ(sc.Board()->ItemsLeft(), before);
}
