// The runner's screenshots of a goods level are the same whether the headless surface composes
// the still part of its frames or draws every frame in full (SHELFPOP_COMPOSE=0): the intro's
// tweens, frames at rest, the countdown ticking, a drag, a drop and a label changed mid-drag.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../support/Pictures.h"
#include "../../support/RunnerOutcome.h"
#include "../../support/TempDir.h"

using testsupport::TempDir;

namespace {

const char* const kShots[] = {"tween-1", "tween-2", "rest-1", "rest-2", "rest-3", "countdown", "drag-1",
                              "drag-2",  "text",    "drag-3", "dropped"};

std::string Script(const std::string& dir) {
  auto shot = [&](const char* name) { return "screenshot " + dir + "/" + name + ".png\n"; };
  return "load Scenes/GamPlayNew\n"
         "wait 0.1\n" + shot("tween-1") + "wait 0.1\n" + shot("tween-2") +
         "wait 2\n" + shot("rest-1") + "frames 1\n" + shot("rest-2") + "frames 1\n" + shot("rest-3") +
         "wait 1\n" + shot("countdown") +
         "press 220 767\nmove 400 900\n" + shot("drag-1") + "move 560 1000\n" + shot("drag-2") +
         "set GamePlayCanvas/TopBar/LevelText Text.text \"Level 99\"\n" + shot("text") +
         "move 600 1100\n" + shot("drag-3") + "release 600 1100\nwait 0.3\n" + shot("dropped") + "quit\n";
}

// ARGB pixels of a PNG file; empty when it cannot be read.
std::vector<uint32_t> Load(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  std::vector<uint32_t> px = testsupport::PixelsOf(s, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FreeSurface(s);
  return px;
}

}  // namespace

TEST(ComposedScreenshots, AGoodsLevelLooksTheSameComposedAsDrawnInFull) {
  TempDir composed, full, data1, data2;
  auto run = [&](const TempDir& out, const TempDir& data) {
    auto o = testsupport::RunBinary({SHELFPOP_BIN, "--headless", "--data-dir", data.path, "--script", "-"},
                                    Script(out.path));
    EXPECT_EQ(o.code, 0) << o.err;
  };
  run(composed, data1);
  setenv("SHELFPOP_COMPOSE", "0", 1);
  run(full, data2);
  unsetenv("SHELFPOP_COMPOSE");
  for (const char* name : kShots) {
    SCOPED_TRACE(name);
    const std::vector<uint32_t> a = Load(composed / (std::string(name) + ".png")),
                                b = Load(full / (std::string(name) + ".png"));
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    size_t diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff += a[i] != b[i];
    EXPECT_EQ(diff, 0u) << "pixels differing";
  }
  // The shots must show change, or equal pictures would prove nothing.
  EXPECT_NE(Load(composed / "tween-1.png"), Load(composed / "tween-2.png"));
  EXPECT_NE(Load(composed / "rest-3.png"), Load(composed / "countdown.png"));
  EXPECT_NE(Load(composed / "drag-2.png"), Load(composed / "text.png"));
  EXPECT_NE(Load(composed / "drag-1.png"), Load(composed / "drag-2.png"));
}
