// The main menu's tab bar at window sizes from landscape to tall phones: every tab whole on
// screen and clear of its neighbours, and the reference portrait layout as it was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectUtility.h"

using namespace engine;

TEST(MenuTabBar, EveryTabIsWholeOnScreenAtEverySize) {
  struct Size {
    int w, h;
  };
  const char* tabs[] = {"HomeTab", "TrophyTab", "SkinsTab", "GiftTab", "StoreTab"};
  for (Size size : {Size{360, 640}, Size{540, 960}, Size{1000, 700}, Size{1080, 1920}, Size{1080, 2337},
                    Size{360, 800}, Size{1080, 2592}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Time::Reset();
    Input::Reset();
    Log::SetEcho(false);
    Prefs::DeleteAll();
    Random::InitState(3);
    World world;
    world.screenWidth = size.w;
    world.screenHeight = size.h;
    ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60);
    Rect last{};
    for (int i = 0; i < 5; ++i) {
      GameObject* tab = world.FindPath(std::string("MenuCanvas/TabBar/") + tabs[i]);
      ASSERT_TRUE(tab);
      Rect r = ScreenRectOf(tab->transform());
      EXPECT_GE(r.x, 0) << tabs[i] << " is cut at the left edge";
      EXPECT_LE(r.x + r.w, float(size.w)) << tabs[i] << " is cut at the right edge";
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.y + r.h, float(size.h));
      if (i > 0) EXPECT_GE(r.x, last.x + last.w) << tabs[i] << " runs into " << tabs[i - 1];
      if (size.w == 1080 && size.h == 1920) {
        // The reference layout: 190-wide pills 210 apart about the middle.
        EXPECT_NEAR(r.w, 190, 0.5f);
        EXPECT_NEAR(r.x + r.w / 2, 540 + (i - 2) * 210.f, 0.5f);
      }
      last = r;
    }
  }
  Log::SetEcho(true);
}
