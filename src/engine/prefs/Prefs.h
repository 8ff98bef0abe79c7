#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// The persistent store: named integers, floats and texts that survive restarts.
//
// Backed by one SQLite file (WAL journal). Every set is written through at once, so a value
// that was set survives the process being killed right after; Save() also makes it survive a
// power cut. Reads come from an in-memory copy and cost a hash lookup. Without an open file
// (unit tests of other parts) the store works purely in memory.
//
// A read of a key stored with another type returns the default. Main thread only.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Opens (or creates) the store at path and loads it. A damaged file is moved aside under a
  // dated name and a fresh store is started. Returns false when no file could be used; the
  // reason was logged and the store keeps working in memory. A file that exists but cannot
  // be opened for writing (a full disk) is still read, and Save and Close try again to open
  // it and write the changes made since.
  static bool Open(const std::string& path);
  static void Close();  // checkpoints the file; afterwards the store is empty and in memory
  static bool IsOpen();
  static const std::string& Path();  // empty when purely in memory

  static int GetInt(std::string_view key, int def = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float def = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes whatever an earlier failure left unwritten and syncs the file to storage.
  // Returns whether everything set so far is on storage.
  static bool Save();

  // Every key with its value: integers as JSON integers, floats as JSON numbers, texts as
  // JSON strings (texts are stored as given, so dump with a replacing error handler).
  static nlohmann::json Entries();
};

}  // namespace engine
