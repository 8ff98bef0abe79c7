#pragma once
#include <string>

#include "engine/Analytics.h"

namespace services {

// The default analytics sink: one JSON line {"t": seconds, "event": name} per event, appended
// to analytics.jsonl in the data folder. Each line goes out in a single write(2) on an O_APPEND
// descriptor, so a killed process leaves whole lines only.
class AnalyticsFileSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Opens (or creates) the file for appending; ok() tells whether that worked (the reason was
  // logged otherwise).
  explicit AnalyticsFileSink(std::string path);
  ~AnalyticsFileSink();
  AnalyticsFileSink(const AnalyticsFileSink&) = delete;
  AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

  bool ok() const { return _fd >= 0; }
  const std::string& path() const { return _path; }
  void Write(const engine::AnalyticsEvent& e);

  // Makes <dataDir>/analytics.jsonl the analytics sink. Returns false (logged) if it cannot be
  // opened; events are then only captured.
  static bool Install(const std::string& dataDir);

 private:
  void DropUnfinishedLine();
  std::string _path;
  int _fd = -1;
  bool _failing = false;
};

}  // namespace services
