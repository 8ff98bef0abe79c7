#pragma once

namespace engine {
class World;
}

namespace platform {
class FrontEnd;

// The browser owns the frame loop: this hands it our frame and returns to the page for good
// (the caller's locals stay alive, the code after it never runs). Also makes the automation
// runner reachable from the page for as long as the game runs.
void RunBrowserLoop(engine::World& world, FrontEnd& fe, const bool& quit);

}  // namespace platform
