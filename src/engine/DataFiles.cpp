#include "engine/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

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

std::string ByteSize(size_t n) {
  if (n >= (1u << 20) && n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
  if (n >= 1024 && n % 1024 == 0) return std::to_string(n >> 10) + " KiB";
  return std::to_string(n) + " bytes";
}

int OpenRegularFile(const std::string& path, std::string& error) {
  // Non-blocking, so that opening a FIFO returns at once; the check below then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) st.st_mode = 0;
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadDataFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes) {
  int fd = OpenRegularFile(path, error);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  ::fstat(fd, &st);
  const std::string over = path + ": larger than " + ByteSize(maxBytes);
  if (uint64_t(st.st_size) > maxBytes) {
    error = over;
    return false;
  }
  // The size is only a hint (files under /proc say 0, a file may grow meanwhile): the limit
  // holds for what is actually read.
  std::string out;
  out.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) break;
    if (out.size() + size_t(n) > maxBytes) {
      error = over;
      return false;
    }
    out.append(buf, size_t(n));
  }
  text = std::move(out);
  return true;
}

bool ParseJsonData(const std::string& text, const std::string& name,
                   const std::function<void(const nlohmann::json&)>& parse, std::string& error) {
  using Json = nlohmann::json;
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {  // parse_error, and out_of_range for a number too large
    error = name + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  try {
    parse(root);
    return true;
  } catch (const DataFieldError& bad) {
    error = name + ": " + bad.what;
  } catch (const Json::exception& e) {
    error = name + ": " + e.what();
  }
  return false;
}

bool ReadJsonDataFile(const std::string& path, const std::function<void(const nlohmann::json&)>& parse,
                      std::string& error, size_t maxBytes) {
  std::string text;
  return ReadDataFile(path, text, error, maxBytes) && ParseJsonData(text, path, parse, error);
}

void OnlyKnownKeys(const nlohmann::json& object, std::initializer_list<const char*> known, const std::string& at) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) throw DataFieldError{at + it.key() + ": unknown field"};
  }
}

}  // namespace engine
