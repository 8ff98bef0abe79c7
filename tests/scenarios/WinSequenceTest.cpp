// The goods win sequence seen stage by stage, headless: the title stands on its ribbon, the
// reward tiles line up clear of it, and the won panel says what the level paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameplayFixture.h"
#include "engine/ui/Image.h"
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

// From the banner's last stage to the settled panel, frame by frame as drawn: the shade over
// the board eases out and the panel's own shade eases in (no frame darkens or lightens the
// screen at a stroke), the panel grows in from its first frame without a frame at full size
// first, and what the level paid is on it from that first frame on.
TEST(GoodsWinSequence, TheWonPanelComesInSmoothlyAfterTheBanner) {
  testsupport::GameplayScene sc(3, 1);
  NewGameManager* gm = sc.Manager();
  ASSERT_TRUE(gm && gm->WinningImage && gm->levelComplete);
  sc.PlayToEmpty();
  GameObject* won = gm->levelComplete.get();
  GameObject* panel = won->Find("Panel");
  Image* bannerDim = gm->WinningImage->Find("Dim")->GetComponent<Image>();
  Image* wonDim = won->Find("Dim")->GetComponent<Image>();
  Text* earned = won->Find("Panel/Earned/EarnedText")->GetComponent<Text>();
  ASSERT_TRUE(panel && bannerDim && wonDim && earned);
  auto shade = [&] {
    float a = gm->WinningImage->activeInHierarchy() ? bannerDim->color.a : 0.f;
    float b = won->activeInHierarchy() ? wonDim->color.a : 0.f;
    return 1 - (1 - a) * (1 - b);
  };
  float lastShade = shade(), lastScale = -1;
  bool sawBanner = false;
  int panelFrames = 0;
  for (int f = 0; f < 60 * 20 && panelFrames < 60; ++f) {
    sc.Step(1);
    sawBanner = sawBanner || gm->WinningImage->activeInHierarchy();
    const float s = shade();
    EXPECT_LE(std::abs(s - lastShade), 0.1f) << "the shade jumps from " << lastShade << " to " << s << " at frame " << f;
    lastShade = s;
    if (!won->activeInHierarchy()) continue;
    ++panelFrames;
    const float scale = panel->transform().localScale().x;
    if (lastScale < 0)
      EXPECT_LT(scale, 0.5f) << "the panel's first frame is at the start of its growth";
    else
      EXPECT_LE(std::abs(scale - lastScale), 0.2f) << "the panel jumps from " << lastScale << " to " << scale;
    lastScale = scale;
    EXPECT_TRUE(earned->gameObject()->activeInHierarchy());
    EXPECT_GT(gm->starsEarned, 0);
    EXPECT_EQ(earned->text, "+" + std::to_string(gm->starsEarned));
  }
  EXPECT_TRUE(sawBanner);
  ASSERT_EQ(panelFrames, 60) << "the panel came";
  EXPECT_NEAR(lastScale, 1.f, 1e-3) << "and settled";
  EXPECT_NEAR(lastShade, wonDim->color.a, 1e-3);
  EXPECT_GT(wonDim->color.a, 0.3f) << "the panel stands on a shade of its own";
}
