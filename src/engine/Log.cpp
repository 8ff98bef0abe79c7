#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/Time.h"

namespace engine {
namespace {
// Worker threads write log lines too (the ad network's, the web transport's).
std::mutex g_mu;
// Static initialisers run on the main thread, the one that steps the world. Lines from any
// other thread take the published game time: the web worker writes while a frame advances
// Time::time.
const std::thread::id g_mainThread = std::this_thread::get_id();
std::vector<LogLine> g_lines;
bool g_echo = true;
bool g_echoDebug = true;
size_t g_limit = 100000;

// The log file: every line, debug and error, appended; past its size limit it becomes
// NAME.1 (one older file kept) and a fresh one starts, so it never grows without bound.
struct LogFile {
  std::string path;
  int fd = -1;
  size_t size = 0, limit = 0;

  bool Open() {
    // Never through a link: the file is ours, in our own folder.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    size = ::fstat(fd, &st) == 0 ? size_t(st.st_size) : 0;
    return true;
  }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  void Write(double t, bool error, std::string_view text) {
    if (fd < 0) return;
    if (size >= limit) {
      Close();
      ::rename(path.c_str(), (path + ".1").c_str());
      if (!Open()) return;
    }
    char head[48];
    int n = std::snprintf(head, sizeof head, "%.3f %s", t, error ? "[error] " : "");
    std::string line(head, size_t(n > 0 ? n : 0));
    line.append(text).push_back('\n');
    if (::write(fd, line.data(), line.size()) == ssize_t(line.size())) size += line.size();
  }
} g_file;

void Write(std::string_view text, bool error) {
  const double t = std::this_thread::get_id() == g_mainThread ? Time::time
                                                               : Time::publishedTime.load(std::memory_order_relaxed);
  std::lock_guard lock(g_mu);
  g_file.Write(t, error, text);
  if (g_echo && (error || g_echoDebug)) std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", int(text.size()), text.data());
  if (g_lines.size() >= g_limit) g_lines.erase(g_lines.begin(), g_lines.begin() + g_limit / 2);
  g_lines.push_back({t, error, std::string(text)});
}
}  // namespace

void Log::Debug(std::string_view text) { Write(text, false); }
void Log::Error(std::string_view text) { Write(text, true); }
const std::vector<LogLine>& Log::Lines() { return g_lines; }
std::vector<LogLine> Log::Snapshot() {
  std::lock_guard lock(g_mu);
  return g_lines;
}
void Log::ClearCapture() {
  std::lock_guard lock(g_mu);
  g_lines.clear();
}
bool Log::Contains(std::string_view text) {
  std::lock_guard lock(g_mu);
  for (auto& l : g_lines)
    if (l.text == text) return true;
  return false;
}
void Log::SetEcho(bool e) { g_echo = e; }
void Log::SetEchoDebug(bool e) { g_echoDebug = e; }
bool Log::OpenFile(const std::string& path, size_t maxBytes) {
  std::lock_guard lock(g_mu);
  g_file.Close();
  g_file.path = path;
  g_file.limit = maxBytes;
  return g_file.Open();
}
void Log::CloseFile() {
  std::lock_guard lock(g_mu);
  g_file.Close();
}
void Log::SetCaptureLimit(size_t n) { g_limit = n < 2 ? 2 : n; }

}  // namespace engine
