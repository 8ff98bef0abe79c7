#pragma once
#include <memory>
#include <string>

#include "platform/CommandLine.h"
#include "platform/FrontEnd.h"

namespace platform {

// The front end the options ask for: an off-screen surface when headless, else a window.
// Null with err set when it cannot be made. SDL must be initialised.
std::unique_ptr<FrontEnd> MakeFrontEnd(const LaunchOptions& opts, engine::World& world, std::string& err);

}  // namespace platform
