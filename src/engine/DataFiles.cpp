#include "engine/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

std::string DataFolder() {
  const char* dir = std::getenv("SHELFPOP_DATA_DIR");
  return dir && *dir ? std::string(dir) : std::string(SHELFPOP_SOURCE_DIR "/data");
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

}  // namespace engine
