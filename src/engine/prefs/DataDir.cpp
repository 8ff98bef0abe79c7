#include "engine/prefs/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/App.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string HomeDir() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}
}  // namespace

std::string ResolveDataDir(const std::string& override) {
  fs::path dir;
  if (!override.empty()) {
    dir = override;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
    // Relative values are invalid by the XDG rules and are ignored.
    dir = fs::path(x) / "shelfpop";
  } else if (std::string home = HomeDir(); !home.empty()) {
    dir = fs::path(home) / ".local/share/shelfpop";
  } else {
    Log::Error("Data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    return {};
  }
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (!ec) dir = abs.lexically_normal();
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    Log::Error("Data folder: cannot create " + dir.string() + " (" +
               (ec ? ec.message() : std::string("a file of that name is in the way")) + ")");
    return {};
  }
  std::string s = dir.string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  App::dataDir = s;
  return s;
}

DataDirLock::DataDirLock(const std::string& dir) {
  const std::string path = dir + "/" + kFileName;
  auto runUnlocked = [&](const char* what, int err) {
    _why = std::string(what) + " " + path + " (" + std::strerror(err) + ")";
    Log::Debug("Data folder: " + _why + "; running without the lock");
  };
  auto refuse = [&](const char* what) {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _state = State::Refused;
    _why = "shelfpop: " + path + what;
  };
  // Never through a link: whoever planted one would pick the file we create or lock.
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A folder we may not write to (read-only disk, full disk): an existing lock file still
  // locks when opened for reading; without one, nobody can write here, so running on is safe.
  if (_fd < 0 && errno != ELOOP) _fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (_fd < 0) {
    if (errno == ELOOP)
      refuse(" is a symbolic link; the game does not follow links in its data folder");
    else
      runUnlocked("cannot open", errno);
    return;
  }
  struct stat st {};
  if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refuse(" is not a regular file; the game keeps its lock there");
    return;
  }
  int rc;
  do rc = ::flock(_fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    _state = State::Held;
    return;
  }
  const int e = errno;
  ::close(_fd);
  _fd = -1;
  if (e == EWOULDBLOCK) {
    _state = State::Busy;
    _why = "shelfpop: the data folder " + dir + " is in use by another running copy of the game";
    return;
  }
  runUnlocked("cannot lock", e);
}

DataDirLock::~DataDirLock() {
  if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
