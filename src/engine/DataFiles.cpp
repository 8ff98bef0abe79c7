#include "engine/DataFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace engine {

namespace {
bool HoldsGameData(const std::string& dir) {
  struct stat st {};
  return ::stat((dir + "/gameplay.json").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of the running executable, from the kernel's own link (argv[0] may be a bare
// name found on PATH, or a relative path from another folder).
std::string ExecutableFolder() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, size_t(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FindDataFolder() {
  if (const char* dir = std::getenv("SHELFPOP_DATA_DIR"); dir && *dir) return dir;
  const std::string exe = ExecutableFolder();
  if (exe.empty()) return {};
  // Installed: <prefix>/bin/shelfpop beside <prefix>/share/shelfpop. A build tree links its
  // data/ next to the binaries.
  for (std::string candidate : {exe + "/" SHELFPOP_DATA_FROM_BIN, exe + "/data"})
    if (HoldsGameData(candidate)) return candidate;
  return {};
}
}  // namespace

std::string DataFolder() {
  // The environment is read each time: tests point runs at folders of their own.
  if (const char* dir = std::getenv("SHELFPOP_DATA_DIR"); dir && *dir) return dir;
  static const std::string found = FindDataFolder();
  return found;
}

bool DataFolderFound() { return !DataFolder().empty(); }

std::string DataFolderSearched() {
  const std::string exe = ExecutableFolder();
  return "SHELFPOP_DATA_DIR is unset; looked in " + exe + "/" SHELFPOP_DATA_FROM_BIN " and " + exe + "/data";
}

std::string DataFile(const std::string& name) { return DataFolder() + "/" + name; }

}  // namespace engine
