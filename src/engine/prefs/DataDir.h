#pragma once
#include <string>

namespace engine {

// The folder that holds the store and the analytics file: the --data-dir override if given,
// else $XDG_DATA_HOME/shelfpop, else ~/.local/share/shelfpop. Creates it with its parents and
// sets App::dataDir. Returns the absolute path, or "" after logging one clear error line.
std::string ResolveDataDir(const std::string& override);

}  // namespace engine
