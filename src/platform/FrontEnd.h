#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class World;
}

namespace platform {

// What the main loop and the runner need from whatever shows the game: a window, or an
// off-screen surface when headless.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Feeds the platform's pending events to engine::Input; false once closing was asked for
  // (window closed, SIGTERM).
  virtual bool PollEvents() = 0;
  // After every step: a window draws and presents the frame; headless may draw lazily.
  virtual void Present(engine::World& world) = 0;
  // Whether the last Present put a new frame on screen; a window skips frames that would look
  // the same as the one shown, and then nothing waits for the display.
  virtual bool Presented() const { return true; }
  // Draws the current frame and writes it as a PNG file; false with err set on failure.
  virtual bool Screenshot(engine::World& world, const std::string& file, std::string& err) = 0;

  // How each text of the current frame reads on screen, back to front.
  struct TextSample {
    std::string path, text;  // the label's object and what it says
    int px = 0;              // pixels per em as drawn
    int x = 0, y = 0, w = 0, h = 0;  // the glyphs' block on screen
    engine::Color color, under;      // the label's colour; what lies under it (median)
    float contrast = 0;              // against what lies under it (10th percentile over the block)
  };
  virtual bool ReadTexts(engine::World&, std::vector<TextSample>&, std::string& err) {
    err = "texts: only a headless run measures its texts";
    return false;
  }
};

}  // namespace platform
