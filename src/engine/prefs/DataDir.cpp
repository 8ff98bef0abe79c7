#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace engine
