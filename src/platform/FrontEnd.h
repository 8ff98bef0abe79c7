#pragma once
#include <string>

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
};

}  // namespace platform
