// The greyed layer behind the front one: plainly out of reach, and a press on it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "GameplayFixture.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "game/board/BackItemNudge.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {

// The items of layer `layer` of every box that has two.
std::vector<GameObject*> ItemsOfLayer(GameplayScene& sc, int layer) {
  std::vector<GameObject*> out;
  for (BoxHolder* b : sc.Boxes())
    if (b->layers.size() >= 2)
      for (ItemSlot* s : b->SlotsOf(layer))
        if (GameObject* it = s->Item()) out.push_back(it);
  return out;
}

bool Draggable(GameObject* item) {
  return item->GetComponent<Drag>()->enabled();
}

void Tap(GameplayScene& sc, Vec2 p) {
  Input::Queue(Input::Kind::Press, p);
  sc.Step(1);
  Input::Queue(Input::Kind::Release, p);
  sc.Step(1);
}

constexpr int kLevel = 13;

}  // namespace

TEST(BackLayer, ItemsBehindAreGreySmallerAndOutOfReach) {
  uint64_t seed = GameplayScene::SeedFor(true, kLevel);
  ASSERT_NE(seed, 0u);
  GameplayScene sc(seed, kLevel);
  auto back = ItemsOfLayer(sc, 0);
  ASSERT_FALSE(back.empty());
  for (GameObject* it : back) {
    EXPECT_FALSE(Draggable(it));
    EXPECT_NEAR(it->transform().localScale().x, BoxHolder::kBackScale, 1e-4f);
    EXPECT_LT(it->GetChild(1)->GetComponent<Image>()->color.r, 0.5f);
    EXPECT_FALSE(it->GetComponent<Drag>()->shadow->activeSelf()) << "no shadow lifts it";
  }
  for (GameObject* it : ItemsOfLayer(sc, 1)) EXPECT_NEAR(it->transform().localScale().x, 1.f, 1e-4f);
  EXPECT_LT(BoxHolder::kBackScale, 0.9f) << "smaller enough to see";
}

TEST(BackLayer, APressOnAGreyedItemShakesItAndLeavesItWhereItIs) {
  uint64_t seed = GameplayScene::SeedFor(true, kLevel);
  GameplayScene sc(seed, kLevel);
  // Greyed items seen through a free front slot, and ones covered by a front item.
  GameObject* open = nullptr;
  for (BoxHolder* b : sc.Boxes()) {
    if (b->layers.size() < 2) continue;
    auto front = b->SlotsOf(1), behind = b->SlotsOf(0);
    for (size_t i = 0; i < front.size() && !open; ++i)
      if (!front[i]->Item() && behind[i]->Item()) open = behind[i]->Item();
  }
  ASSERT_TRUE(open) << "a greyed item behind a free front slot";
  GameObject* slot = open->parent();
  Vec3 rest = open->transform().localPosition();
  int before = BackItemNudge::nudges;
  Vec2 at = GameplayScene::ScreenOf(open);
  Input::Queue(Input::Kind::Press, at);
  sc.Step(1);
  EXPECT_EQ(BackItemNudge::nudges, before + 1) << "the press is answered";
  float moved = 0;
  for (int i = 0; i < 10; ++i) {
    sc.Step(1);
    moved = std::max(moved, std::abs(open->transform().localPosition().x - rest.x));
  }
  EXPECT_GT(moved, 1.f) << "it shakes";
  // A drag from it takes nothing with it.
  Input::Queue(Input::Kind::Move, at + Vec2{0, 120});
  sc.Step(1);
  Input::Queue(Input::Kind::Release, at + Vec2{0, 120});
  sc.Step(1);
  sc.Wait(0.5f);
  EXPECT_EQ(open->parent(), slot);
  EXPECT_NEAR(open->transform().localPosition().x, rest.x, 1e-3f);
  EXPECT_NEAR(open->transform().localPosition().y, rest.y, 1e-3f);

  // A press on a front item is a pick, not a nudge.
  auto frontItems = ItemsOfLayer(sc, 1);
  ASSERT_FALSE(frontItems.empty());
  int n = BackItemNudge::nudges;
  Tap(sc, GameplayScene::ScreenOf(frontItems[0]));
  EXPECT_EQ(BackItemNudge::nudges, n);
}

TEST(BackLayer, ALayerComingForwardGrowsToFullSize) {
  uint64_t seed = GameplayScene::SeedFor(true, kLevel);
  GameplayScene sc(seed, kLevel);
  auto back = ItemsOfLayer(sc, 0);
  ASSERT_FALSE(back.empty());
  std::vector<Ref<GameObject>> watched(back.begin(), back.end());
  GameObject* forward = nullptr;
  for (int moves = 0; moves < 200 && !forward; ++moves) {
    auto m = game::FindBoardMove(*sc.Board(), unsigned(moves));
    if (!m) {
      sc.Wait(0.5f);
      continue;
    }
    sc.Drag(m->fromScreen, m->toScreen);
    sc.Wait(0.3f);
    for (auto& w : watched)
      if (w && Draggable(w.get())) forward = w.get();
  }
  ASSERT_TRUE(forward) << "a greyed layer came forward";
  Ref<GameObject> ref = forward;
  sc.Wait(0.6f);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(forward->transform().localScale().x, 1.f, 1e-3f);
  EXPECT_GT(forward->GetChild(1)->GetComponent<Image>()->color.r, 0.99f);
  EXPECT_TRUE(forward->GetComponent<Drag>()->shadow->activeSelf());
}

// The hammer smashes three of a kind wherever they lie, the layer behind included. If that
// layer comes forward while they punch, its item still finishes its vanish like the others.
TEST(BackLayer, AHammeredItemInALayerComingForwardVanishesWithTheOthers) {
  uint64_t seed = GameplayScene::SeedFor(true, kLevel);
  GameplayScene sc(seed, kLevel);
  BoxHolder* box = nullptr;
  GameObject* behind = nullptr;
  for (BoxHolder* b : sc.Boxes()) {
    if (b->layers.size() < 2 || box) continue;
    for (ItemSlot* s : b->SlotsOf(0))
      if (!behind && s->Item()) behind = s->Item();
    if (behind) box = b;
  }
  ASSERT_TRUE(box);
  std::vector<GameObject*> others;
  for (GameObject* it : ItemsOfLayer(sc, 1))
    if (it->parent()->parent()->parent() != box->gameObject() && others.size() < 2) others.push_back(it);
  ASSERT_EQ(others.size(), 2u);
  // A kind of its own for the three.
  std::set<std::string> onBoard;
  for (ItemSlot* s : sc.Board()->gameObject()->GetComponentsInChildren<ItemSlot>()) onBoard.insert(GameplayScene::NameIn(s));
  std::shared_ptr<Sprite> kind;
  for (auto& p : sc.Manager()->itemsIcons)
    if (p && !onBoard.count(p->name)) kind = p;
  ASSERT_TRUE(kind);
  for (GameObject* it : {behind, others[0], others[1]})
    for (int c = 0; c < 2; ++c) it->GetChild(c)->GetComponent<Image>()->sprite = kind;

  sc.Manager()->HammerItem();
  Tap(sc, GameplayScene::ScreenOf(others[0]));
  ASSERT_TRUE(behind->GetComponent<Drag>()->_clearing) << "the hammer took the one behind too";
  // The box's front layer empties, so the smashed item's layer comes forward mid-punch.
  for (ItemSlot* s : box->SlotsOf(1))
    if (GameObject* it = s->Item()) {
      Destroy(it);
      s->isAvailable = true;
    }
  sc.Step(1);
  sc.Board()->CheckAllBoxLayers();
  Ref<GameObject> ref = behind;
  Ref<GameObject> other = others[1];
  sc.Step(2);
  EXPECT_TRUE(ref) << "it left the board at once, mid-punch";
  EXPECT_EQ(bool(ref), bool(other)) << "the three vanish together";
  sc.Wait(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(other);
}
