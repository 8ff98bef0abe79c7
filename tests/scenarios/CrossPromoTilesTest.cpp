// The menu's promotion pictures stay inside their rounded white cards at every window size,
// the square JPEG one included: measured on the drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "../support/TestReset.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/headless/HeadlessSurface.h"

namespace {

using namespace engine;

void Render(World& world, platform::HeadlessSurface& surface) {
  DrawList list;
  BuildDrawList(world, list);
  surface.Draw(list);
}

// The card's own fill (white fading to a faint lilac) and its top light line: nothing of its
// lilac border, its shadow or the menu's background behind it.
bool CardFill(Color c) {
  return std::min({c.r, c.g, c.b}) >= 238.f / 255 && c.a > 0.99f;
}

TEST(CrossPromoTiles, EveryPictureStaysInsideItsCardAtEverySize) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{360, 640}, Size{540, 960}, Size{1000, 700}, Size{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    testsupport::ResetForTests();
    Log::SetEcho(false);
    Random::InitState(3);
    World world;
    world.screenWidth = size.w;
    world.screenHeight = size.h;
    ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    // The pictures come from a worker thread in their own time: bounded by frames, not timed.
    auto shown = [&] {
      for (int t = 0; t < 3; ++t) {
        GameObject* g = world.FindPath("MenuCanvas/Home/CrossPromo/Tile" + std::to_string(t));
        auto* raw = g ? g->GetComponent<RawImage>() : nullptr;
        if (!raw || !raw->isActiveAndEnabled() || !raw->texture) return false;
      }
      return true;
    };
    for (int i = 0; i < 120 || (i < 3000 && !shown()); ++i) {
      world.Step(1.f / 60);
      if (i >= 120) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::HeadlessSurface with(size.w, size.h), without(size.w, size.h);
    ASSERT_TRUE(with.ok() && without.ok());
    Render(world, with);
    for (int t = 0; t < 3; ++t) {
      const std::string tile = "MenuCanvas/Home/CrossPromo/Tile" + std::to_string(t);
      GameObject* g = world.FindPath(tile);
      ASSERT_NE(g, nullptr) << tile;
      auto* raw = g->GetComponent<RawImage>();
      ASSERT_TRUE(raw && raw->isActiveAndEnabled() && raw->texture) << tile << ": the picture never showed";
      // Every pixel the picture changes was the card's fill before it: a corner over the
      // border, the shadow or the background is a picture poking out of its frame.
      raw->SetEnabled(false);
      Render(world, without);
      raw->SetEnabled(true);
      Rect r = ScreenRectOf(g->transform());
      int changed = 0, outside = 0, firstX = -1, firstY = -1;
      for (int y = int(r.y) - 2; y < int(r.y + r.h) + 2; ++y)
        for (int x = int(r.x) - 2; x < int(r.x + r.w) + 2; ++x) {
          Color a = with.PixelAt(x, y), b = without.PixelAt(x, y);
          if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 2.f / 255) continue;
          ++changed;
          if (!CardFill(b) && outside++ == 0) firstX = x, firstY = y;
        }
      EXPECT_GT(changed, int(r.w * r.h) / 2) << tile << ": the picture hardly drew";
      EXPECT_EQ(outside, 0) << tile << ": " << outside << " picture pixels outside the card's fill, first at "
                            << firstX << "," << firstY << " (picture at " << r.x << "," << r.y << " " << r.w
                            << "x" << r.h << ")";
    }
  }
  Log::SetEcho(true);
}

}  // namespace
