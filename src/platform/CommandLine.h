#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace platform {

// What the command line asked for, checked: values in range, files readable.
struct LaunchOptions {
  bool headless = false;
  std::string script;                // empty: none (the demo when headless); "-": standard input
  std::optional<uint64_t> seed;      // none: see AppMain for the default
  double dt = 1.0 / 60;              // seconds per fixed step, headless
  int screenWidth = 1080;            // pixels
  int screenHeight = 1920;
  bool screenGiven = false;
  std::string dataDir;               // empty: the default folder
  std::string scene;                 // empty: the start scene
  bool windowed = false;
  bool fullscreen = false;
  bool mute = false;
  bool verbose = false;              // debug lines on stderr too (they always go to the log file)
  std::string adsConfig;             // empty: the packaged simulation settings
};

// Parses argv into opts. Returns -1 when the program should go on, otherwise the exit code:
// 0 after --help or --version (written to out), 2 after one clear line on err (and the
// usage, for an unknown flag).
int ParseCommandLine(int argc, const char* const* argv, LaunchOptions& opts, std::ostream& out, std::ostream& err);

// "1080x1920" -> width and height, each 1..16384.
bool ParseScreenSize(const std::string& text, int& w, int& h);

}  // namespace platform
