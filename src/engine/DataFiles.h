#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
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

// What a data file's parser throws for a bad field: "field: what is wrong" (the reader puts
// the file's name in front).
struct DataFieldError {
  std::string what;
};

// The one way the game reads a JSON data file: ReadDataFile's checks (regular file, size
// limit), then the JSON parse, then `parse` on the root, which throws DataFieldError for a
// bad field (and should call OnlyKnownKeys on every object it reads). Every failure comes
// back as false with `error` set to one line, "PATH: field: what", or "PATH: not valid JSON
// (...)". A JSON type error that slipped past the parser's own checks is reported the same way.
bool ReadJsonDataFile(const std::string& path, const std::function<void(const nlohmann::json&)>& parse,
                      std::string& error, size_t maxBytes = kMaxDataFileBytes);
// The same for text already read (tests, fuzzing, the browser's bundled copies); `name` stands
// in front of the error as the path does.
bool ParseJsonData(const std::string& text, const std::string& name,
                   const std::function<void(const nlohmann::json&)>& parse, std::string& error);
// Throws DataFieldError "AT KEY: unknown field" for the first key of `object` not among
// `known`, so a designer's typo is refused instead of silently ignored. `at` is the path of
// the object with its trailing dot ("levels[2]."), empty at the top.
void OnlyKnownKeys(const nlohmann::json& object, std::initializer_list<const char*> known, const std::string& at);

// "8 MiB", "4096 bytes": a limit as the error lines spell it.
std::string ByteSize(size_t n);

}  // namespace engine
