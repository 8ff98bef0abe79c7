// Store and analytics throughput: sets written through to the real SQLite file (WAL, the
// durability a killed process relies on), sets followed by Save (synced to storage), reads
// from the in-memory copy, and analytics events appended to the file sink.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/FileSink.h"

using engine::Prefs;

namespace {
struct Folder {
  std::string path;
  Folder() {
    char tmpl[] = "/tmp/shelfpop-bench-XXXXXX";
    if (const char* p = ::mkdtemp(tmpl)) path = p;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The keys a game session holds, so lookups run in a realistically filled table.
void FillGameKeys() {
  for (const char* k : {"CurrentLevel", "TotalCoins", "TotalStars", "TotalRockets", "TotalTimeFreeze", "TotalHammers",
                        "TotalSpins", "TotalTime", "timerBtn", "shuffleButton", "timeFreezeBtn", "hammerBtn", "Sound",
                        "Music", "Vibration", "Timebottom", "Level", "Coins"})
    Prefs::SetInt(k, 2);
  Prefs::SetFloat("SoundVolume", 1);
  Prefs::SetFloat("MusicVolume", 1);
}

void BM_SetIntWriteThrough(benchmark::State& state) {
  Folder dir;
  if (!Prefs::Open(dir.path + "/" + Prefs::kFileName)) return state.SkipWithError("cannot open the store");
  FillGameKeys();
  int v = 0;
  for (auto _ : state) Prefs::SetInt("TotalStars", ++v);
  state.SetItemsProcessed(state.iterations());
  Prefs::Close();
}
BENCHMARK(BM_SetIntWriteThrough);

// The latency of one write-through set, timed set by set: the middle, the slow tail and the
// worst, as counters in microseconds.
void BM_SetIntWriteThroughLatency(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Folder dir;
  if (!Prefs::Open(dir.path + "/" + Prefs::kFileName)) return state.SkipWithError("cannot open the store");
  FillGameKeys();
  std::vector<double> us;
  us.reserve(1 << 20);
  int v = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    Prefs::SetInt("TotalStars", ++v);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = us.empty() ? 0.0 : us.back();
  state.counters["sets_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  Prefs::Close();
}
BENCHMARK(BM_SetIntWriteThroughLatency)->MinTime(2.0)->UseRealTime();

void BM_SetIntAndSave(benchmark::State& state) {
  Folder dir;
  if (!Prefs::Open(dir.path + "/" + Prefs::kFileName)) return state.SkipWithError("cannot open the store");
  FillGameKeys();
  int v = 0;
  for (auto _ : state) {
    Prefs::SetInt("TotalStars", ++v);
    Prefs::Save();
  }
  state.SetItemsProcessed(state.iterations());
  Prefs::Close();
}
BENCHMARK(BM_SetIntAndSave);

void BM_GetIntCached(benchmark::State& state) {
  Folder dir;
  if (!Prefs::Open(dir.path + "/" + Prefs::kFileName)) return state.SkipWithError("cannot open the store");
  FillGameKeys();
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("TotalTimeFreeze", 2));
  state.SetItemsProcessed(state.iterations());
  Prefs::Close();
}
BENCHMARK(BM_GetIntCached);

void BM_AnalyticsEventToFile(benchmark::State& state) {
  Folder dir;
  if (!services::AnalyticsFileSink::Install(dir.path)) return state.SkipWithError("cannot open the analytics file");
  engine::Analytics::SetCaptureLimit(1 << 16);
  for (auto _ : state) engine::Analytics::LogEvent("Admob_iAd_Loaded_H_Ecpm");
  state.SetItemsProcessed(state.iterations());
  engine::Analytics::SetSink({});
  engine::Analytics::Clear();
}
BENCHMARK(BM_AnalyticsEventToFile);
}  // namespace

BENCHMARK_MAIN();
