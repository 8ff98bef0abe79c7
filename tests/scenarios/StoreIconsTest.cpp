// The booster pictures on the store's white cards stand out from the card, the shuffle glyph
// (white, made for its green button) included: measured on the drawn pixels.
#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/headless/Contrast.h"
#include "platform/headless/HeadlessSurface.h"

namespace {

using namespace engine;

TEST(StoreIcons, EveryBoosterPictureStandsOutFromItsCard) {
  Log::SetEcho(false);
  Random::InitState(3);
  World world;
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  for (int i = 0; i < 90; ++i) world.Step(1.f / 60);
  GameObject* store = world.FindPath("MenuCanvas/StoreMenu");
  ASSERT_NE(store, nullptr);
  store->SetActive(true);
  for (int i = 0; i < 120; ++i) world.Step(1.f / 60);  // the list's peek down and back
  platform::HeadlessSurface surface(world.screenWidth, world.screenHeight);
  ASSERT_TRUE(surface.ok());
  DrawList list;
  BuildDrawList(world, list);
  surface.Draw(list);
  for (const char* icon : {"Boosterhammer", "Boostershuffle", "Boostersnowflake", "Boosterclock"}) {
    GameObject* g = world.FindPath(std::string("MenuCanvas/StoreMenu/Content/Bundle1/") + icon);
    ASSERT_NE(g, nullptr) << icon;
    Rect r = ScreenRectOf(g->transform());
    // The card's own colour just left of the picture, and how many of the picture's pixels
    // differ from it clearly.
    Color card = surface.PixelAt(int(r.x) - 6, int(r.y + r.h / 2));
    int standing = 0, all = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x, ++all)
        standing += platform::ContrastRatio(surface.PixelAt(x, y), card) >= 2;
    EXPECT_GT(standing, all / 10) << icon << ": " << standing << " of " << all << " pixels stand out from the card";
  }
  Log::SetEcho(true);
}

}  // namespace
