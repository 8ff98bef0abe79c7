// Whole-process start: the game from exec to its first frame on screen, against a bare SDL
// program that opens a window and presents one frame. Needs a display (run under xvfb-run).
// Also the headless step rate of the gameplay scene.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

extern char** environ;

namespace {

struct RunResult {
  double seconds = 0;
  long maxRssKb = 0;
  int code = -1;
};

RunResult RunOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  RunResult r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return r;
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.maxRssKb = ru.ru_maxrss;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<std::string> GameArgs(bool mute) {
  static std::string dir = [] {
    char tmpl[] = "/tmp/shelfpop-bench-XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  std::vector<std::string> args{SHELFPOP_BIN, "--windowed", "--data-dir", dir};
  if (mute) args.push_back("--mute");
  return args;
}
std::vector<std::string> BareArgs() { return {std::string(BENCH_BIN_DIR) + "/bare_window"}; }

// Runs the game (with `extraArgs`, ending where `exitEnv` says) and the bare program in turn
// and reports both times, peak memory and their ratios.
void StartAgainstBare(benchmark::State& state, const char* exitEnv, const char* exitValue,
                      const std::vector<std::string>& extraArgs, bool mute = true) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  unsetenv("SHELFPOP_EXIT_AFTER_FIRST_FRAME");
  unsetenv("SHELFPOP_EXIT_AT_SCENE");
  setenv(exitEnv, exitValue, 1);
  std::vector<std::string> args = GameArgs(mute);
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<double> game, bare;
  long gameRss = 0, bareRss = 0;
  for (auto _ : state) {
    RunResult g = RunOnce(args);
    RunResult b = RunOnce(BareArgs());
    if (g.code != 0 || b.code != 0) {
      state.SkipWithError("a program failed to start");
      return;
    }
    game.push_back(g.seconds);
    bare.push_back(b.seconds);
    gameRss = std::max(gameRss, g.maxRssKb);
    bareRss = std::max(bareRss, b.maxRssKb);
  }
  // Medians: a start now and then waits on the shared machine.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  double g = median(game), b = median(bare);
  state.counters["game_ms"] = 1000 * g;
  state.counters["bare_ms"] = 1000 * b;
  state.counters["ratio"] = b > 0 ? g / b : 0;
  state.counters["game_rss_mb"] = gameRss / 1024.0;
  state.counters["bare_rss_mb"] = bareRss / 1024.0;
  state.counters["rss_ratio"] = bareRss > 0 ? double(gameRss) / double(bareRss) : 0;
}

// The first frame of the normal start (the splash card).
void BM_StartToFirstFrame(benchmark::State& state) {
  StartAgainstBare(state, "SHELFPOP_EXIT_AFTER_FIRST_FRAME", "1", {});
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(11);

// The same with sound on: the sound card opens (or fails to) and closes as in a player's run,
// whatever device the host has (SDL_AUDIODRIVER picks another).
void BM_StartToFirstFrameWithSound(benchmark::State& state) {
  StartAgainstBare(state, "SHELFPOP_EXIT_AFTER_FIRST_FRAME", "1", {}, false);
}
BENCHMARK(BM_StartToFirstFrameWithSound)->Unit(benchmark::kMillisecond)->Iterations(11);

// Process start straight into the main menu, to its first interactive frame: what the
// program costs to bring the menu up.
void BM_StartToMainMenu(benchmark::State& state) {
  StartAgainstBare(state, "SHELFPOP_EXIT_AT_SCENE", "Scenes/MainMenu", {"--scene", "Scenes/MainMenu"});
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(11);

// The player's path: splash card, loading bar, then the main menu's first interactive frame.
// Most of it is the card's and the bar's own pacing, not work.
void BM_StartThroughSplashToMainMenu(benchmark::State& state) {
  StartAgainstBare(state, "SHELFPOP_EXIT_AT_SCENE", "Scenes/MainMenu", {});
}
BENCHMARK(BM_StartThroughSplashToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

// Headless steps per second of a scene, update only (no drawing).
void StepsOf(benchmark::State& state, const char* scene) {
  engine::Time::Reset();
  engine::World world;
  if (!world.LoadSceneNow(scene)) {
    state.SkipWithError("scene missing");
    return;
  }
  for (int i = 0; i < 10; ++i) world.Step(1.f / 60);
  for (auto _ : state) world.Step(1.f / 60);
  state.counters["steps_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_HeadlessStepsFixture(benchmark::State& state) { StepsOf(state, "Fixture"); }
BENCHMARK(BM_HeadlessStepsFixture);
void BM_HeadlessStepsGameplay(benchmark::State& state) { StepsOf(state, "Scenes/GamPlayNew"); }
BENCHMARK(BM_HeadlessStepsGameplay);

}  // namespace

SHELFPOP_BENCHMARK_MAIN()
