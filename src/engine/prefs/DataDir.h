#pragma once
#include <string>

namespace engine {

// The folder that holds the store and the analytics file: the --data-dir override if given,
// else $XDG_DATA_HOME/shelfpop, else ~/.local/share/shelfpop. Creates it with its parents and
// sets App::dataDir. Returns the absolute path, or "" after logging one clear error line.
std::string ResolveDataDir(const std::string& override);

// One running copy of the game per data folder: two would each keep their own totals and the
// last to write would silently undo the other's progress. The lock is an flock on a file in
// the folder, so it ends with its process, however that ends (no stale lock after kill -9).
class DataDirLock {
 public:
  static constexpr const char* kFileName = "shelfpop.lock";
  enum class State {
    Held,      // this process has the folder to itself
    Busy,      // another process holds it
    Unlocked,  // no lock could be taken (a read-only folder, a file system without locks): run on
    Refused,   // the lock file is not a plain file of ours (a symbolic link, say)
  };

  explicit DataDirLock(const std::string& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return _state; }
  // For Busy and Refused: the line to print; for Unlocked, why there is no lock.
  const std::string& why() const { return _why; }

 private:
  int _fd = -1;
  State _state = State::Unlocked;
  std::string _why;
};

}  // namespace engine
