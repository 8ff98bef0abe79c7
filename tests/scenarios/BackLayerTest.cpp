// The greyed layer behind the front one: plainly out of reach, and a press on it answers.
#include <gtest/gtest.h>

#include <algorithm>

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
