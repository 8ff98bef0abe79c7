#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Where the game's data files are read from: the folder named by SHELFPOP_DATA_DIR when it is
// set (tests, modding), else the installed data beside the executable (<prefix>/bin/../share/
// shelfpop), else the data/ link of a build tree. Empty when none holds the game's data.
std::string DataFolder();
std::string DataFile(const std::string& name);  // DataFolder() + "/" + name
bool DataFolderFound();
std::string DataFolderSearched();  // where it looked, for the error line when nothing was found

// The largest data file read by default: far above any file the game ships, far below what
// would hurt if a link pointed at something huge.
constexpr size_t kMaxDataFileBytes = 8u << 20;

// Reads a whole file that the game was given (data files, scripts, bundled pictures). Only
// regular files are read: a FIFO, a device or a folder in its place is refused at once
// instead of blocking the game or reading for ever, and a file over maxBytes is refused too.
// On failure returns false with `error` set to "PATH: what is wrong".
bool ReadDataFile(const std::string& path, std::string& text, std::string& error,
                  size_t maxBytes = kMaxDataFileBytes);

// Opens a file for reading if it is a regular file (see ReadDataFile); -1 with `error` set
// otherwise. The caller closes the descriptor.
int OpenRegularFile(const std::string& path, std::string& error);

// "8 MiB", "4096 bytes": a limit as the error lines spell it.
std::string ByteSize(size_t n);

}  // namespace engine
