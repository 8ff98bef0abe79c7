#include "services/analytics/FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace services {
using engine::Log;

namespace {
std::string Line(const engine::AnalyticsEvent& e) {
  using nlohmann::json;
  // Names come from ad networks too; a byte that is not UTF-8 must not cost the event.
  return "{\"t\": " + json(e.t).dump() + ", \"event\": " + json(e.event).dump(-1, ' ', false, json::error_handler_t::replace) +
         "}\n";
}
}  // namespace

AnalyticsFileSink::AnalyticsFileSink(std::string path) : _path(std::move(path)) {
  // Never through a link: the file it points at is someone else's to keep.
  _fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (_fd < 0) {
    if (errno == ELOOP)
      Log::Error("Analytics: " + _path + " is a symbolic link; the game does not follow it, events are only captured");
    else
      Log::Error("Analytics: cannot open " + _path + " (" + std::strerror(errno) + "); events are only captured");
    return;
  }
  DropUnfinishedLine();
}

AnalyticsFileSink::~AnalyticsFileSink() {
  if (_fd >= 0) ::close(_fd);
}

// A line is one write, but the kernel may still stop a write that spans pages when the process
// is killed; such a fragment would make the next line unreadable, so it goes before we append.
// Only a fragment that begins as our lines do is ours to drop: anything else in the file (a
// line someone else wrote) stays, and the next line starts on a line of its own.
void AnalyticsFileSink::DropUnfinishedLine() {
  off_t size = ::lseek(_fd, 0, SEEK_END);
  if (size <= 0) return;
  char last = 0;
  off_t keep = -1;
  if (::pread(_fd, &last, 1, size - 1) == 1 && last != '\n') {
    keep = 0;
    char buf[4096];
    for (off_t end = size; end > 0 && keep == 0;) {
      off_t start = std::max<off_t>(0, end - off_t(sizeof buf));
      ssize_t n = ::pread(_fd, buf, size_t(end - start), start);
      if (n <= 0) {
        keep = -1;
        break;
      }
      for (ssize_t i = n - 1; i >= 0; --i)
        if (buf[i] == '\n') {
          keep = start + i + 1;
          break;
        }
      end = start;
    }
  }
  if (keep < 0) return;
  static constexpr char kStart[] = "{\"t\": ";
  char head[sizeof kStart - 1] = {};
  const size_t want = size_t(std::min<off_t>(size - keep, off_t(sizeof head)));
  if (::pread(_fd, head, want, keep) != ssize_t(want) || std::memcmp(head, kStart, want) != 0) {
    // Not ours; a newline keeps our next line whole and readable.
    if (::write(_fd, "\n", 1) == 1)
      Log::Error("Analytics: " + _path + " ends in a line the game did not write; kept it and started a new line");
    return;
  }
  if (::ftruncate(_fd, keep) == 0)
    Log::Error("Analytics: dropped an unfinished last line (" + std::to_string(size - keep) + " bytes) from " + _path);
}

void AnalyticsFileSink::Write(const engine::AnalyticsEvent& e) {
  if (_fd < 0) return;
  std::string line = Line(e);
  ssize_t n;
  do n = ::write(_fd, line.data(), line.size());
  while (n < 0 && errno == EINTR);
  if (n == ssize_t(line.size())) {
    _failing = false;
    return;
  }
  int err = n < 0 ? errno : ENOSPC;
  // A short write (disk full) left part of a line: take it back so the file stays line-clean.
  if (n > 0)
    if (off_t end = ::lseek(_fd, 0, SEEK_END); end >= n && ::ftruncate(_fd, end - n) != 0) err = errno;
  if (_failing) return;
  _failing = true;
  Log::Error("Analytics: cannot append to " + _path + " (" + std::strerror(err) + "); events are only captured until it works again");
}

bool AnalyticsFileSink::Install(const std::string& dataDir) {
  auto sink = std::make_shared<AnalyticsFileSink>(dataDir + "/" + kFileName);
  if (!sink->ok()) return false;
  engine::Analytics::SetSink([sink](const engine::AnalyticsEvent& e) { sink->Write(e); });
  return true;
}

}  // namespace services
