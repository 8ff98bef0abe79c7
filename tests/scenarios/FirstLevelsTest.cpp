// The first levels teach: level 1 is a small single-layer board with a hand that shows a drag,
// and the easy boards join the draw one by one.
#include <gtest/gtest.h>

#include <map>

#include "GameplayFixture.h"
#include "engine/Input.h"
#include "game/gameplay/DragHint.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

// Which board a level gets depends on the seed, so twelve seeds are tried per level. maxItems
// keeps the largest count among them and twoLayers turns true if even one board had a second
// layer. The checks on levels 1 to 4 therefore cover each sampled board, while levels 5 to 7 need
// just one two-layer board between them.
TEST(FirstLevels, TheEasyDrawGrowsGentlyFromASmallSingleLayerBoard) {
  struct Seen {
    int maxItems = 0;
    bool twoLayers = false;
  };
  std::map<int, Seen> seen;
  for (int level = 1; level <= 7; ++level)
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      GameplayScene sc(seed, level);
      ASSERT_TRUE(sc.Board());
      Seen& s = seen[level];
      s.maxItems = std::max(s.maxItems, sc.Board()->ItemsLeft());
      s.twoLayers |= sc.Board()->useSecondLayer;
    }
  EXPECT_FALSE(seen[1].twoLayers) << "level 1 has one layer";
  EXPECT_LE(seen[1].maxItems, 9) << "and a handful of goods";
  EXPECT_GE(seen[1].maxItems, 6);
  for (int level = 2; level <= 4; ++level) EXPECT_FALSE(seen[level].twoLayers) << level;
  EXPECT_TRUE(seen[5].twoLayers || seen[6].twoLayers || seen[7].twoLayers) << "two layers come later";
  for (int level = 2; level <= 7; ++level) EXPECT_GE(seen[level].maxItems, seen[1].maxItems) << level;
}

namespace {
struct Lesson : GameplayScene {
  // The seed is fixed at 2, so the lessons differ only by their level.
  explicit Lesson(int level) : GameplayScene(2, level) {}
  DragHint* Hint() { return world.FindPath("GameplayManager/DragHint")->GetComponent<DragHint>(); }
};
}  // namespace

TEST(FirstLevels, LevelOneShowsAHandDraggingAnItemUntilTheFirstClear) {
  Lesson sc(1);
  DragHint* hint = sc.Hint();
  ASSERT_TRUE(hint->hand && hint->caption);
  EXPECT_TRUE(hint->caption->activeSelf());
  sc.Wait(1.3f);
  ASSERT_TRUE(hint->hand->activeSelf()) << "the hand shows after a moment without a touch";
  Vec3 a = hint->hand->transform().position();
  sc.Wait(0.6f);
  Vec3 b = hint->hand->transform().position();
  EXPECT_GT(std::abs(a.x - b.x) + std::abs(a.y - b.y), 0.3f) << "it drags";

  // A finger down sends it away; it comes back when the finger is lifted and nothing cleared.
  Vec2 corner{10, 1500};
  Input::Queue(Input::Kind::Press, corner);
  sc.Step(2);
  EXPECT_FALSE(hint->hand->activeSelf());
  Input::Queue(Input::Kind::Release, corner);
  sc.Wait(1.5f);
  EXPECT_TRUE(hint->hand->activeSelf());

  // Doing what it shows ends the lesson.
  int before = sc.Board()->ItemsLeft();
  // One move need not complete a triple, so moves are made until the count falls. Twenty tries
  // bound the loop, and the 0.6 s wait lets a clear finish before the next look.
  for (int i = 0; i < 20 && sc.Board()->ItemsLeft() == before; ++i) {
    auto m = FindBoardMove(*sc.Board(), unsigned(i));
    if (!m) break;
    sc.Drag(m->fromScreen, m->toScreen);
    sc.Wait(0.6f);
  }
  // The loop also ends when no move is found or the tries run out, so the fall is checked here.
  ASSERT_LT(sc.Board()->ItemsLeft(), before);
  sc.Step(2);
  EXPECT_TRUE(hint->done);
  EXPECT_FALSE(hint->caption->activeSelf());
  // The hand came back within 1.5 s of the release above, so 2 s would expose one that still
  // returns.
  sc.Wait(2);
  EXPECT_FALSE(hint->hand->activeSelf());
}

TEST(FirstLevels, LaterLevelsShowNoLesson) {
  Lesson sc(2);
  // Level 1 shows its hand within 1.3 s; 3 s leaves ample room for one to appear here.
  sc.Wait(3);
  EXPECT_FALSE(sc.Hint()->hand->activeSelf());
  EXPECT_FALSE(sc.Hint()->caption->activeSelf());
  EXPECT_EQ(sc.Hint()->strokes, 0);
}
