// Memory of the running game, against a bare SDL program showing one full-screen picture.
//   xvfb-run -a build/release/bench_memory_bench --benchmark_filter=Visit
//   build/release/bench_memory_bench --benchmark_filter=Headless
// Visit: a windowed run (its own process) that shows the main menu, Levels, the largest rack
// level, a goods level and the main menu again, four seconds each, as the frame loop
// would: resident memory after each, the peak, and the peak's ratio to the bare program's.
// Headless: 2,000 goods levels played by the autoplayer with a screenshot every 20 levels;
// resident memory and heap in use after the first 200, after 1,000 and at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/sounds/SoundKit.h"
#include "automation/AutoPlayer.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/NewGameManager.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "platform/CommandLine.h"
#include "platform/FrontEnds.h"
#include "scenes/Scenes.h"

// Measures resident memory and heap in two ways that share StatusKb for the process figures and
// mallinfo2 for the heap. For the visit, the program starts itself again through Run with a flag
// that main routes to Visit, whose name and number pairs come back over a pipe and are reduced to
// medians beside a second, bare program. The headless benchmark works inside the benchmark process
// instead, stepping one World through its levels and comparing late readings with an early one.
// Scene registration in main comes before both routes, because both load scenes by name.
extern char** environ;
using namespace engine;

namespace {

// Scans for a line starting with the field name followed directly by a colon, so a longer name
// sharing the prefix is not taken. atol skips the padding and stops at the unit, so "VmRSS:
// 51200 kB" gives 51200. A field that is not found gives 0.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return 0;
}

// The defaults describe a failed start: a caller that sees code -1 has no usable output or peak.
struct Child {
  int code = -1;
  long maxRssKb = 0;
  std::string out;
};

// Takes argv by value because posix_spawn wants writable char pointers, which point into these
// strings until the call returns. args[0] must be a path, since posix_spawn does not search PATH.
Child Run(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int fds[2];
  Child c;
  if (pipe(fds) != 0) return c;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end, or the read loop below would never see end of file
  // after the child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return c;
  }
  char buf[4096];
  ssize_t got;
  while ((got = read(fds[0], buf, sizeof buf)) > 0) c.out.append(buf, size_t(got));
  close(fds[0]);
  int status = 0;
  struct rusage ru {};
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // otherwise block on its write while the parent blocked here. wait4 also hands back this child's
  // own peak, which Linux gives in kilobytes.
  wait4(pid, &status, 0, &ru);
  // Death by a signal is reported as -1, the same as a child that never started.
  c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  c.maxRssKb = ru.ru_maxrss;
  return c;
}

// The child's side of the visit: prints "STAGE RSS_KB", "STAGE_heap KB" (heap in use) and
// "STAGE_peak KB" (the peak so far) lines, then "peak HWM_KB".
int Visit() {
  Log::SetEcho(false);
  Prefs::DeleteAll();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  int code = 0;
  {
    // This block destroys the front end and then the world before SDL_Quit runs below.
    Time::Reset();
    World world;
    platform::LaunchOptions o;
    o.windowed = true;
    o.mute = true;
    world.screenWidth = o.screenWidth;
    world.screenHeight = o.screenHeight;
    std::string err;
    world.LoadSceneNow("Scenes/MainMenu");
    std::unique_ptr<platform::FrontEnd> fe = platform::MakeFrontEnd(o, world, err);
    if (!fe) return 1;
    // Runs a stage for a number of fixed 1/60 steps, so 240 frames are 4 seconds of game time,
    // then prints its readings. The stage name must hold no spaces, because the parent reads the
    // output as alternating words and numbers.
    auto show = [&](const char* stage, int frames) {
      for (int i = 0; i < frames; ++i) {
        fe->PollEvents();
        world.Step(1.f / 60);
        fe->Present(world);
        Texture::RealizeDeferred(0.004);
      }
      std::printf("%s %ld\n%s_heap %ld\n%s_peak %ld\n", stage, StatusKb("VmRSS"), stage,
                  long(mallinfo2().uordblks / 1024), stage, StatusKb("VmHWM"));
    };
    show("menu", 240);
    world.LoadScene("Levels");
    show("levels", 240);
    world.LoadScene("RackLevel12");
    show("rack", 240);
    game::GlobalValues::SetCurrentLevel(12);
    game::NewGameManager::levelRetry = false;
    game::Loading_New::SceneLoadingCompleted = nullptr;
    world.LoadScene("Scenes/GamPlayNew");
    show("goods", 240);
    world.LoadScene("Scenes/MainMenu");
    show("menu_again", 240);
    std::printf("peak %ld\n", StatusKb("VmHWM"));
    std::fflush(stdout);
  }
  SDL_Quit();
  return code;
}

void BM_MemoryOverAVisit(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display: run under xvfb-run");
  std::map<std::string, std::vector<double>> mb;
  std::vector<double> bare;
  for (auto _ : state) {
    // /proc/self/exe is resolved in the spawned process while it still runs this binary, so it
    // starts this same program whatever the working folder. A fresh process also keeps the
    // benchmark's own memory out of the peak.
    Child g = Run({"/proc/self/exe", "--visit"});
    Child b = Run({std::string(BENCH_BIN_DIR) + "/bare_picture"});
    if (g.code != 0 || b.code != 0) return state.SkipWithError("a program failed");
    std::istringstream in(g.out);
    std::string stage;
    long kb;
    while (in >> stage >> kb) mb[stage].push_back(kb / 1024.0);
    bare.push_back(b.maxRssKb / 1024.0);
  }
  // Sorts its own copy. Three samples give the middle one, index 1; an even count gives the upper
  // of the two middle ones, and no samples give 0.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  for (auto& [stage, v] : mb) state.counters[stage + "_mb"] = median(v);
  // Indexing mb adds an empty entry for a stage that was never printed, which then reads as 0;
  // doing this after the loop above keeps such entries out of the counters.
  const double b = median(bare), peak = median(mb["peak"]), menu = median(mb["menu"]);
  state.counters["bare_mb"] = b;
  state.counters["peak_ratio"] = b > 0 ? peak / b : 0;
  state.counters["menu_again_vs_menu"] = menu > 0 ? median(mb["menu_again"]) / menu : 0;
}
BENCHMARK(BM_MemoryOverAVisit)->Unit(benchmark::kMillisecond)->Iterations(3);

// Goods levels one after another, drawn headless every 20th level as the screenshot runs do.
void BM_MemoryHeadless2000Levels(benchmark::State& state) {
  Log::SetEcho(false);
  App::headless = true;
  Prefs::DeleteAll();
  scenes::SoundKit::MakeAll();
  const int levels = 2000;
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char dir[] = "/tmp/shelfpop-membench-XXXXXX";
  if (!mkdtemp(dir)) return state.SkipWithError("no scratch folder");
  const std::string shot = std::string(dir) + "/shot.png";
  for (auto _ : state) {
    Time::Reset();
    World world;
    platform::LaunchOptions o;
    o.headless = true;
    world.screenWidth = o.screenWidth;
    world.screenHeight = o.screenHeight;
    std::string err;
    auto fe = platform::MakeFrontEnd(o, world, err);
    if (!fe) return state.SkipWithError(err.c_str());
    double rss200 = 0, heap200 = 0, rss1000 = 0, heap1000 = 0;
    int unfinished = 0;
    for (int i = 0; i < levels; ++i) {
      // Cycles through levels 1 to 24: i = 23 gives 24, i = 24 gives 1 again, and the last pass, i
      // = 1999, gives 8.
      game::GlobalValues::SetCurrentLevel(1 + i % 24);
      game::NewGameManager::levelRetry = false;
      game::Loading_New::SceneLoadingCompleted = nullptr;
      world.LoadSceneNow("Scenes/GamPlayNew");
      world.Step(1.f / 60);
      GameObject* managers = world.FindPath("GameplayManager");
      auto* player = managers ? managers->GetComponent<scenes::AutoPlayer>() : nullptr;
      auto* gm = game::NewGameManager::Instance.get();
      if (!player || !gm) return state.SkipWithError("the scene has no autoplayer");
      player->playing = true;
      int steps = 0;
      // Stops at the win panel or after 14,400 steps, which is 240 seconds of game time, so a
      // stuck level cannot hang the run. Using up the steps only adds to the unfinished counter.
      while (!(gm->levelComplete && gm->levelComplete->activeInHierarchy()) && steps < 60 * 240) {
        world.Step(1.f / 60);
        ++steps;
      }
      unfinished += steps >= 60 * 240;
      // True at i = 19, 39 and so on to 1999, which makes 100 screenshots, all written to the same
      // path.
      if (i % 20 == 19 && !fe->Screenshot(world, shot, err)) return state.SkipWithError(err.c_str());
      // Taken after 200 levels and ten screenshots, so memory that is filled once and kept is
      // already in the baseline and the growth counters show what the later 1,800 levels add.
      if (i == 199) {
        rss200 = StatusKb("VmRSS") / 1024.0;
        heap200 = mallinfo2().uordblks / 1048576.0;
      }
      if (i == 999) {
        rss1000 = StatusKb("VmRSS") / 1024.0;
        heap1000 = mallinfo2().uordblks / 1048576.0;
      }
    }
    const double rss = StatusKb("VmRSS") / 1024.0, heap = mallinfo2().uordblks / 1048576.0;
    state.counters["rss_at_200_mb"] = rss200;
    state.counters["rss_at_1000_mb"] = rss1000;
    state.counters["heap_at_1000_mb"] = heap1000;
    state.counters["rss_at_2000_mb"] = rss;
    state.counters["rss_growth_mb"] = rss - rss200;
    state.counters["heap_at_200_mb"] = heap200;
    state.counters["heap_at_2000_mb"] = heap;
    state.counters["heap_growth_mb"] = heap - heap200;
    state.counters["unfinished"] = unfinished;
  }
  // rmdir removes only an empty folder, so the picture has to go first.
  std::remove(shot.c_str());
  rmdir(dir);
}
// One iteration already plays all the levels, and the counters are assigned rather than summed, so
// a further iteration would overwrite them.
BENCHMARK(BM_MemoryHeadless2000Levels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  scenes::RegisterAll();
  // Checked before the benchmark library sees the arguments, as it would report this flag as
  // unrecognized and end the child with code 1.
  if (argc > 1 && std::strcmp(argv[1], "--visit") == 0) return Visit();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
