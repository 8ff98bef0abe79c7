#pragma once
#include <string>

namespace engine {

// Where the game's data files are read from: the folder named by SHELFPOP_DATA_DIR when it is
// set (tests, modding), else the installed data beside the executable (<prefix>/bin/../share/
// shelfpop), else the data/ link of a build tree. Empty when none holds the game's data.
std::string DataFolder();
std::string DataFile(const std::string& name);  // DataFolder() + "/" + name
bool DataFolderFound();
std::string DataFolderSearched();  // where it looked, for the error line when nothing was found

}  // namespace engine
