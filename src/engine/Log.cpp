#include "engine/Log.h"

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
size_t g_limit = 100000;

void Write(std::string_view text, bool error) {
  const double t = std::this_thread::get_id() == g_mainThread ? Time::time
                                                               : Time::publishedTime.load(std::memory_order_relaxed);
  std::lock_guard lock(g_mu);
  if (g_echo) std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", int(text.size()), text.data());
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
void Log::SetCaptureLimit(size_t n) { g_limit = n < 2 ? 2 : n; }

}  // namespace engine
