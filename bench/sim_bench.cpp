// Headless simulation speed: whole levels played by the autoplayers, with the game's own fixed
// step and no drawing, from the scene load to the win panel. Run it on one core:
//   taskset -c 0 build/release/bench_sim_bench
// Goods levels cycle through the level numbers, so every board of the main pool comes up;
// rack levels cycle through all of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "assets/sounds/SoundKit.h"
#include "automation/AutoPlayer.h"
#include "automation/RackAutoPlayer.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/NewGameManager.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;
constexpr int kMaxSteps = 60 * 240;  // a level the autoplay cannot finish counts as failed

struct Quiet {
  Quiet() {
    Log::SetEcho(false);
    App::headless = true;
    Prefs::DeleteAll();
    // Made once before timing: on one core the sound worker would otherwise share it with
    // the first levels measured.
    scenes::SoundKit::MakeAll();
  }
};

// Steps until `done`, at most kMaxSteps; returns the steps taken or -1.
template <class F>
int StepUntil(World& w, F done) {
  for (int i = 0; i < kMaxSteps; ++i) {
    if (done()) return i;
    w.Step(kDt);
  }
  return -1;
}

// Levels the autoplay could not finish are counted apart: their time is the step cap, which
// says nothing about speed.
void Report(benchmark::State& state, double seconds, int64_t steps, int failed,
            const std::set<std::string>& failedLevels) {
  double levels = double(state.iterations()) - failed;
  state.counters["levels_per_s"] = levels / seconds;
  state.counters["steps_per_level"] = double(steps) / levels;
  state.counters["steps_per_s"] = double(steps) / seconds;
  state.counters["failed"] = failed;
  std::string label;
  for (auto& f : failedLevels) label += (label.empty() ? "not finished: " : ", ") + f;
  state.SetLabel(label);
}

// One level an iteration: `start(world, i)` loads the i-th level, sets its autoplayer going
// and returns its name with the test of its win, or nothing when the scene has no autoplayer.
struct Level {
  std::string name;
  std::function<bool()> won;
};
template <class Start>
void PlayLevels(benchmark::State& state, Start start) {
  using Clock = std::chrono::steady_clock;
  World world;
  Random::InitState(7);
  App::millisecondSource = [] { return Random::Range(0, 1000); };
  int64_t steps = 0;
  int failed = 0, index = 0;
  std::set<std::string> failedLevels;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Input::Reset();
    std::optional<Level> level = start(world, index++);
    if (!level) return state.SkipWithError("the scene has no autoplayer");
    int n = StepUntil(world, level->won);
    if (n < 0) {
      ++failed;
      failedLevels.insert(level->name);
      continue;
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    steps += n;
  }
  Report(state, seconds, steps, failed, failedLevels);
}

void BM_GoodsLevelsPlayed(benchmark::State& state) {
  static Quiet quiet;
  PlayLevels(state, [](World& world, int i) -> std::optional<Level> {
    const int number = 1 + i % 24;
    game::GlobalValues::SetCurrentLevel(number);
    game::NewGameManager::levelRetry = false;
    game::Loading_New::SceneLoadingCompleted = nullptr;
    world.LoadSceneNow("Scenes/GamPlayNew");
    world.Step(kDt);
    GameObject* managers = world.FindPath("GameplayManager");
    auto* player = managers ? managers->GetComponent<scenes::AutoPlayer>() : nullptr;
    auto* gm = game::NewGameManager::Instance.get();
    if (!player || !gm) return std::nullopt;
    player->playing = true;
    return Level{"level " + std::to_string(number),
                 [gm] { return gm->levelComplete && gm->levelComplete->activeInHierarchy(); }};
  });
}

void BM_RackLevelsPlayed(benchmark::State& state) {
  static Quiet quiet;
  PlayLevels(state, [](World& world, int i) -> std::optional<Level> {
    const std::string name = "RackLevel" + std::to_string(1 + i % 12);
    world.LoadSceneNow(name);
    world.Step(kDt);
    GameObject* controller = world.FindPath("RackCanvas/LevelController");
    GameObject* panel = world.FindPath("RackCanvas/WinGame");
    auto* player = controller ? controller->GetComponent<scenes::RackAutoPlayer>() : nullptr;
    if (!player || !panel) return std::nullopt;
    player->playing = true;
    return Level{name, [panel] { return panel->activeInHierarchy(); }};
  });
}
}  // namespace

// SHELFPOP_BENCH_LEVELS=N plays exactly N levels of each kind: two builds then report the
// same levels, so their steps per level show whether a change altered play.
int main(int argc, char** argv) {
  scenes::RegisterAll();
  const char* fixed = std::getenv("SHELFPOP_BENCH_LEVELS");
  const int levels = fixed ? std::atoi(fixed) : 0;
  for (auto [name, fn] : {std::pair{"BM_GoodsLevelsPlayed", &BM_GoodsLevelsPlayed},
                          std::pair{"BM_RackLevelsPlayed", &BM_RackLevelsPlayed}}) {
    auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (levels > 0)
      b->Iterations(levels);
    else
      b->MinTime(3.0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
