// What the windowed game costs the machine while the player looks at it: process CPU time of
// the game (all its threads, the software rasteriser's included) over a fixed wall time, against
// a bare SDL program showing one full-screen picture on every refresh in the same kind of window,
// both under one Xvfb that the benchmark starts itself. Three situations: the main menu left
// alone, a goods level at rest with its countdown ticking, and an item dragged round and round.
// Also what it costs to build a frame's draw list and compare it with the one on screen.
//
// SHELFPOP_IDLE_SECONDS (default 20) sets the measured wall time, SHELFPOP_IDLE_REPEATS
// (default 3) the rounds; each round measures the yardstick and then each situation.
// SHELFPOP_IDLE_GAME runs another build of the game instead (to compare with an older one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/PresentedFrame.h"
#include "engine/ui/SceneRenderer.h"

extern char** environ;

namespace {

using Args = std::vector<std::string>;

pid_t Spawn(const Args& argv, const std::vector<std::string>& env) {
  std::vector<char*> a, e;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
  e.push_back(nullptr);
  // The children's chatter would mix with the figures.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, a[0], &quiet, nullptr, a.data(), e.data());
  posix_spawn_file_actions_destroy(&quiet);
  return rc == 0 ? pid : -1;
}

bool OnPath(const char* tool) {
  pid_t p = Spawn({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}, {"PATH=" + std::string(getenv("PATH") ?: "/usr/bin:/bin")});
  int status = 0;
  return p > 0 && waitpid(p, &status, 0) == p && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// User plus system time of every thread of the process so far, seconds.
std::optional<double> CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(f, line)) return std::nullopt;
  // Fields after the command name (which may hold spaces), from field 3 on.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// An X server of our own on a free display number, gone with this object.
class Xvfb {
 public:
  Xvfb() {
    for (int n = 140; n < 200; ++n) {
      const std::string num = std::to_string(n);
      std::string sock = "/tmp/.X11-unix/X", lock = "/tmp/.X", name = ":";
      sock += num, lock += num, lock += "-lock", name += num;
      struct stat st {};
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      _pid = Spawn({"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   {"PATH=" + std::string(getenv("PATH") ?: "/usr/bin:/bin")});
      if (_pid <= 0) return;
      for (int i = 0; i < 100 && stat(sock.c_str(), &st) != 0; ++i) Sleep(0.05);
      if (stat(sock.c_str(), &st) != 0) return;
      display = name;
      return;
    }
  }
  ~Xvfb() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
  }
  std::string display;  // empty: no server

 private:
  pid_t _pid = -1;
};

std::string FreshDataDir() {
  char tmpl[] = "/tmp/shelfpop-idle-bench-XXXXXX";
  return mkdtemp(tmpl) ? std::string(tmpl) : std::string("/tmp");
}

std::vector<std::string> ChildEnv(const std::string& display) {
  std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                  "PATH=" + std::string(getenv("PATH") ?: "/usr/bin:/bin")};
  for (const char* keep : {"HOME", "XDG_RUNTIME_DIR", "SHELFPOP_DATA_DIR"})
    if (const char* v = getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  return env;
}

// The pointer pressed on an item of level 1 (the first box's first slot, in a 540x960 window
// centred on the 1280x1024 screen) and moved round a circle over an empty part of the board,
// one move a refresh, for `seconds`; released at the end.
Args DragCommand(double seconds) {
  Args a = {"xdotool", "mousemove", "475", "413", "mousedown", "1"};
  const int moves = int(seconds * 60);
  for (int i = 0; i < moves; ++i) {
    const double ang = 2 * M_PI * i / 120.0;  // a turn every two seconds
    a.push_back("mousemove");
    a.push_back(std::to_string(int(640 + 80 * std::cos(ang))));
    a.push_back(std::to_string(int(700 + 80 * std::sin(ang))));
    a.push_back("sleep");
    a.push_back("0.016");
  }
  a.push_back("mouseup");
  a.push_back("1");
  return a;
}

struct Situation {
  const char* name;
  Args extraArgs;  // after the game's own
  double warmSeconds;
  bool drag;
};

// CPU seconds per wall second of one run, measured from `warm` seconds after its start.
std::optional<double> CpuShare(const Args& argv, const std::string& display, double warm, double seconds, bool drag) {
  pid_t pid = Spawn(argv, ChildEnv(display));
  if (pid <= 0) return std::nullopt;
  Sleep(warm);
  pid_t dragger = -1;
  if (drag) {
    dragger = Spawn(DragCommand(seconds + 1), ChildEnv(display));
    Sleep(0.3);  // pressed and moving
  }
  auto c0 = CpuSeconds(pid);
  const auto t0 = std::chrono::steady_clock::now();
  Sleep(seconds);
  auto c1 = CpuSeconds(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (dragger > 0) {
    kill(dragger, SIGKILL);
    waitpid(dragger, nullptr, 0);
  }
  if (!c0 || !c1) return std::nullopt;  // it ended by itself
  return (*c1 - *c0) / wall;
}

double EnvNumber(const char* name, double fallback) {
  const char* v = getenv(name);
  return v && std::atof(v) > 0 ? std::atof(v) : fallback;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_WindowCpuAgainstBarePicture(benchmark::State& state) {
  if (!OnPath("Xvfb")) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  const bool canDrag = OnPath("xdotool");
  Xvfb x;
  if (x.display.empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const double seconds = EnvNumber("SHELFPOP_IDLE_SECONDS", 20);
  const int repeats = int(EnvNumber("SHELFPOP_IDLE_REPEATS", 3));
  const std::vector<Situation> situations = {
      {"menu", {"--scene", "Scenes/MainMenu"}, 2, false},
      {"goods_rest", {"--scene", "Scenes/GamPlayNew"}, 3, false},
      {"goods_drag", {"--scene", "Scenes/GamPlayNew"}, 3, true},
  };
  std::map<std::string, std::vector<double>> share, ratio;
  for (auto _ : state) {
    for (int r = 0; r < repeats; ++r) {
      auto bare = CpuShare({std::string(BENCH_BIN_DIR) + "/bare_vsync_picture"}, x.display, 2, seconds, false);
      if (!bare || *bare <= 0) {
        state.SkipWithError("the bare program did not run");
        return;
      }
      share["bare"].push_back(*bare);
      // The cheapest full-screen copy: a picture of the window's own size copied one to one.
      auto bareWindow =
          CpuShare({std::string(BENCH_BIN_DIR) + "/bare_vsync_picture", "window"}, x.display, 2, seconds, false);
      if (bareWindow && *bareWindow > 0) share["bare_window_sized"].push_back(*bareWindow);
      for (const Situation& s : situations) {
        if (s.drag && !canDrag) continue;
        const char* other = getenv("SHELFPOP_IDLE_GAME");
        Args argv = {other && *other ? other : SHELFPOP_BIN, "--windowed", "--mute", "--seed", "1", "--data-dir", FreshDataDir()};
        argv.insert(argv.end(), s.extraArgs.begin(), s.extraArgs.end());
        auto game = CpuShare(argv, x.display, s.warmSeconds, seconds, s.drag);
        if (!game) {
          state.SkipWithError((std::string("the game ended early in ") + s.name).c_str());
          return;
        }
        share[s.name].push_back(*game);
        ratio[s.name].push_back(*game / *bare);
        if (bareWindow && *bareWindow > 0) ratio[std::string(s.name) + "_vs_window_sized"].push_back(*game / *bareWindow);
      }
    }
  }
  for (auto& [name, v] : share) state.counters[name + "_cpu_pct"] = 100 * Median(v);
  for (auto& [name, v] : ratio) {
    state.counters[name + "_ratio"] = Median(v);
    state.counters[name + "_ratio_min"] = *std::min_element(v.begin(), v.end());
    state.counters[name + "_ratio_max"] = *std::max_element(v.begin(), v.end());
  }
  if (!canDrag) state.SetLabel("xdotool missing: no drag measured");
}
BENCHMARK(BM_WindowCpuAgainstBarePicture)->Iterations(1)->Unit(benchmark::kSecond);

// What the window pays for a frame it does not draw: building the draw list and comparing it
// with the one on screen (headless, no pixels).
void BuildAndCompare(benchmark::State& state, const char* scene) {
  engine::Time::Reset();
  engine::World world;
  if (!world.LoadSceneNow(scene)) {
    state.SkipWithError("scene missing");
    return;
  }
  for (int i = 0; i < 240; ++i) world.Step(1.f / 60);
  engine::DrawList list;
  engine::PresentedFrame shown;
  engine::BuildDrawList(world, list);
  shown.Remember(list);
  size_t differed = 0;
  for (auto _ : state) {
    engine::BuildDrawList(world, list);
    differed += shown.Differs(list);
  }
  state.counters["cmds"] = double(list.cmds.size());
  state.counters["vertices"] = double(list.vertices.size());
  state.counters["differed"] = double(differed);
}
void BM_BuildAndCompareMenu(benchmark::State& state) { BuildAndCompare(state, "Scenes/MainMenu"); }
BENCHMARK(BM_BuildAndCompareMenu)->Unit(benchmark::kMicrosecond);
void BM_BuildAndCompareGoods(benchmark::State& state) { BuildAndCompare(state, "Scenes/GamPlayNew"); }
BENCHMARK(BM_BuildAndCompareGoods)->Unit(benchmark::kMicrosecond);

}  // namespace

SHELFPOP_BENCHMARK_MAIN()
