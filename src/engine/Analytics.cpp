#include "engine/Analytics.h"

#include <mutex>
#include <utility>

#include "engine/Time.h"

namespace engine {
namespace {
std::mutex g_mu;
std::vector<AnalyticsEvent> g_events;
Analytics::Sink g_sink;
size_t g_limit = 100000;
}  // namespace

void Analytics::LogEvent(std::string_view name) {
  AnalyticsEvent e{Time::time, std::string(name)};
  std::lock_guard lock(g_mu);
  if (g_sink) g_sink(e);
  // A long session must not grow without bound; drop the older half at once so the cost is
  // spread over many events.
  if (g_events.size() >= g_limit) g_events.erase(g_events.begin(), g_events.begin() + g_limit / 2);
  g_events.push_back(std::move(e));
}

std::vector<AnalyticsEvent> Analytics::Events() {
  std::lock_guard lock(g_mu);
  return g_events;
}

void Analytics::Clear() {
  std::lock_guard lock(g_mu);
  g_events.clear();
}

void Analytics::SetSink(Sink sink) {
  Sink old;
  {
    std::lock_guard lock(g_mu);
    old = std::exchange(g_sink, std::move(sink));
  }
  // The old sink is destroyed outside the lock (a file sink closes its file then).
}

void Analytics::SetCaptureLimit(size_t n) {
  std::lock_guard lock(g_mu);
  g_limit = n < 2 ? 2 : n;
}

}  // namespace engine
