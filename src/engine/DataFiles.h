#pragma once
#include <string>

namespace engine {

// Where the game's data files are read from: the folder named by SHELFPOP_DATA_DIR when it is
// set (tests, modding, a packaged install), otherwise the repository's data/ folder.
std::string DataFolder();
std::string DataFile(const std::string& name);  // DataFolder() + "/" + name

}  // namespace engine
