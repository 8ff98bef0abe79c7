#pragma once
#include <memory>
#include <string>

#include "platform/CommandLine.h"

namespace engine {
class World;
}

namespace platform {

class FrontEnd;

// The whole program: parses the command line, opens the store, seeds the random source,
// loads the start scene and runs either the headless runner (a script or the demo) or the
// window's frame loop. Returns the process exit code.
int AppMain(int argc, char** argv);

// The same after parsing, for callers that built their options themselves.
int RunApp(const LaunchOptions& opts);

// The scene the game starts in without --scene: the one set with SetStartScene when it is
// registered, else the first registered scene by name.
void SetStartScene(const char* name);

// A check of the game's data files run before anything is opened or written; false with a
// one-line reason makes the program stop with exit status 2.
using StartupCheck = bool (*)(std::string& error);
void AddStartupCheck(StartupCheck check);
std::string StartScene();

}  // namespace platform
