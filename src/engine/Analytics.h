#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  double t = 0;  // game time (Time::time) when logged, seconds
  std::string event;
};

// The analytics service: log an event by name. Every event goes into a capture (read by the
// tests and the automation runner) and to the installed sink (by default a file). Safe to call
// from any thread: the primary ad network reports from its workers.
class Analytics {
 public:
  using Sink = std::function<void(const AnalyticsEvent&)>;

  static void LogEvent(std::string_view name);
  static std::vector<AnalyticsEvent> Events();  // a copy, oldest first
  static void Clear();                          // empties the capture
  // Replaces the sink (empty: capture only). Called under the capture's lock, so a sink sees
  // events one at a time and in capture order.
  static void SetSink(Sink sink);
  static void SetCaptureLimit(size_t n);  // oldest events are dropped past this (default 100000)
};

}  // namespace engine
