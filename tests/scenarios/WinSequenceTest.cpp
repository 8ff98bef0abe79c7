// The goods win sequence seen stage by stage, headless: the title stands on its ribbon, the
// reward tiles line up clear of it, and the won panel says what the level paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameplayFixture.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace game;

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
         inner.y + inner.h <= outer.y + outer.h + 1;
}
}  // namespace

TEST(GoodsWinSequence, EachStageReadsCleanlyAndThePanelShowsWhatWasEarned) {
  for (int level : {1, 4}) {
    SCOPED_TRACE(level);
    testsupport::GameplayScene sc(3, level);
    NewGameManager* gm = sc.Manager();
    ASSERT_TRUE(gm && gm->Title && gm->flag && gm->boxes.size() == 4);
    const int before = GlobalValues::TotalStars();
    sc.PlayToEmpty();
    GameObject* won = gm->levelComplete.get();
    GameObject* titleText = gm->Title->Find("Text");
    ASSERT_TRUE(titleText);
    int titleFrames = 0, tilesShown = 0;
    for (int f = 0; f < 60 * 15 && !won->activeInHierarchy(); ++f) {
      sc.Step(1);
      if (!gm->WinningImage->activeInHierarchy() || gm->Title->transform().localScale().x < 0.99f) continue;
      ++titleFrames;
      Rect title = ScreenRectOf(titleText->transform());
      EXPECT_TRUE(Inside(title, ScreenRectOf(gm->flag->transform()))) << "the title stands on its ribbon";
      for (auto& tile : gm->boxes) {
        Rect r = ScreenRectOf(tile->transform());
        EXPECT_FALSE(Overlaps(r, title)) << tile->name << " covers the title at frame " << f;
        if (r.x >= 0 && r.x + r.w <= float(sc.world.screenWidth)) ++tilesShown;
      }
    }
    ASSERT_TRUE(won->activeInHierarchy());
    EXPECT_GT(titleFrames, 60) << "the banner stayed up";
    EXPECT_GT(tilesShown, 4 * 60) << "the tiles came in and stayed a while";
    // At rest the tiles stood side by side.
    for (size_t i = 0; i < 4; ++i)
      for (size_t j = i + 1; j < 4; ++j) {
        Rect a{gm->boxesIn[i].x - 75, gm->boxesIn[i].y - 60, 150, 120}, b{gm->boxesIn[j].x - 75, gm->boxesIn[j].y - 60, 150, 120};
        EXPECT_FALSE(Overlaps(a, b)) << "tiles " << i << " and " << j;
      }
    GameObject* earned = won->Find("Panel/Earned/EarnedText");
    ASSERT_TRUE(earned);
    sc.Wait(2);
    const int paid = GlobalValues::TotalStars() - before;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(earned->GetComponent<Text>()->text, "+" + std::to_string(paid));
    EXPECT_EQ(gm->starsEarned, paid);
  }
}
