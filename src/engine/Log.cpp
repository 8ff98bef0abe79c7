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

void Hex(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[c >> 4];
  out += digits[c & 15];
}

// Length of the well-formed UTF-8 sequence at s[i] (shortest form, no surrogates, up to
// U+10FFFF), 0 when there is none.
size_t Utf8Length(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = at(i);
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  unsigned char d = at(i + 1);
  if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
    return 0;
  return n;
}
}  // namespace

std::string Log::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      ++i;
      continue;
    }
    size_t n = c >= 0x80 ? Utf8Length(text, i) : 0;
    // The C1 controls (U+0080 to U+009F) steer some terminals as ESC does.
    bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (n > 0 && !c1) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else Hex(out, c);
    ++i;
  }
  return out;
}

namespace {
void Write(std::string_view text, bool error) {
  const double t = std::this_thread::get_id() == g_mainThread ? Time::time
                                                               : Time::publishedTime.load(std::memory_order_relaxed);
  std::lock_guard lock(g_mu);
  // Lines carry what servers and files sent: on the terminal and in the log file they are one
  // line of plain characters, so nothing in them can move the cursor, retitle the window or
  // fake a line.
  const std::string shown = Log::Printable(text);
  g_file.Write(t, error, shown);
  if (g_echo && (error || g_echoDebug))
    std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", int(shown.size()), shown.data());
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
