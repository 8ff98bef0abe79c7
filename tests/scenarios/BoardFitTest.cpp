// The shelves in play stay between the top bars and the booster bar at phone, tablet and
// landscape window sizes, for every number of shelves a board has.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameplayFixture.h"
#include "engine/ui/RectUtility.h"

namespace {

using testsupport::GameplayScene;

engine::Rect ScreenRect(engine::World& w, const char* path) {
  engine::GameObject* g = w.FindPath(path);
  EXPECT_NE(g, nullptr) << path;
  return g ? engine::ScreenRectOf(g->transform()) : engine::Rect{};
}

TEST(BoardFit, EveryShelfCountFitsBetweenTheBarsAtEveryWindowSize) {
  struct Size {
    int w, h;
  } sizes[] = {{360, 640}, {540, 960}, {1000, 700}, {1080, 1920}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    std::set<int> shelfCounts, checked;
    // Easy boards come up to level 7, the rest after; seeds pick among them.
    for (int level : {1, 5, 14}) {
      for (uint64_t seed = 1; seed <= 24; ++seed) {
        GameplayScene sc(seed, level, false, size.w, size.h);
        sc.Wait(1.5f);  // the bars have slid in
        game::LevelHolder* board = sc.Board();
        ASSERT_NE(board, nullptr);
        int shelves = 0;
        for (auto& part : board->gameObject()->children()) shelves += part->name.rfind("Shelf", 0) == 0;
        if (checked.count(shelves) && seed > 1) continue;
        for (auto& holder : board->gameObject()->parent()->children())
          if (holder->GetComponent<game::LevelHolder>()) {
            int n = 0;
            for (auto& part : holder->children()) n += part->name.rfind("Shelf", 0) == 0;
            shelfCounts.insert(n);
          }
        engine::Rect top = ScreenRect(sc.world, "GamePlayCanvas/TopBar");
        engine::Rect combo = ScreenRect(sc.world, "GamePlayCanvas/LevelBar");
        engine::Rect bar = ScreenRect(sc.world, "GamePlayCanvas/BottomBar");
        float ceiling = std::max(top.y + top.h, combo.y + combo.h), floor = bar.y;
        for (auto& part : board->gameObject()->children()) {
          engine::Rect r = engine::ScreenRectOf(part->transform());
          EXPECT_GE(r.y, ceiling - 0.5f) << board->gameObject()->name << "/" << part->name << " under the top bars";
          EXPECT_LE(r.y + r.h, floor + 0.5f) << board->gameObject()->name << "/" << part->name
                                             << " runs under the booster bar";
          if (part->name.rfind("Box", 0) != 0) continue;  // a plank may run past the edges; goods may not
          EXPECT_GE(r.x, -0.5f) << part->name;
          EXPECT_LE(r.x + r.w, float(size.w) + 0.5f) << part->name;
        }
        checked.insert(shelves);
      }
    }
    EXPECT_EQ(checked, shelfCounts) << "a shelf count no seed brought up";
  }
}

}  // namespace
