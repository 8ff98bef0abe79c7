#include "platform/AppMain.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <vector>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "engine/Analytics.h"
#include "engine/App.h"
#include "engine/DataFiles.h"
#include "engine/Assets.h"
#include "engine/DataFiles.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StartTrace.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/AppFacts.h"
#include "platform/FrontEnd.h"
#include "platform/FrontEnds.h"
#include "platform/FramePacer.h"
#include "platform/StopSignal.h"
#include "platform/script/Demo.h"
#include "platform/script/Runner.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/web/BrowserLoop.h"
#include "services/ads/AdsSimConfig.h"
#include "services/analytics/FileSink.h"

namespace platform {

namespace {
std::vector<StartupCheck>& StartupChecks() {
  static std::vector<StartupCheck> v;
  return v;
}

std::string& StartSceneSetting() {
  static std::string name;
  return name;
}

// Time a frame may spend drawing waiting pictures (at least one is drawn when any waits),
// from this long after the first frame on: the scene's opening animations run undisturbed.
constexpr double kIdleDrawingSeconds = 0.004;
constexpr double kIdleDrawingAfter = 1.0;

int DisplayRefreshRate() {
  SDL_DisplayMode mode;
  return SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
}

// Whether the player touched the game in the frame just stepped.
bool PlayerTouched() {
  return engine::Input::pointerHeld || engine::Input::backPressed || engine::Input::reloadPressed ||
         !engine::Input::FrameEvents().empty();
}

// The window's loop: real time, clamped so that a stall (a dragged window, a debugger)
// does not turn into one huge step.
void RunWindowed(engine::World& world, FrontEnd& fe, const bool& quit) {
#ifdef __EMSCRIPTEN__
  return RunBrowserLoop(world, fe, quit);
#endif
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // The start-up benchmark measures process start to the first frame on screen.
  // The window check takes a picture of the first frame (path in SHELFPOP_FIRST_FRAME_SHOT).
  const bool exitAfterFirstFrame = std::getenv("SHELFPOP_EXIT_AFTER_FIRST_FRAME") != nullptr;
  const char* firstShot = std::getenv("SHELFPOP_FIRST_FRAME_SHOT");
  // SHELFPOP_SHOT_DELAY puts the picture (and the exit) that many seconds into the run.
  const char* delayText = std::getenv("SHELFPOP_SHOT_DELAY");
  const double shotDelay = delayText ? std::max(0.0, std::atof(delayText)) : 0.0;
  // SHELFPOP_EXIT_AT_SCENE=NAME ends the run at the first interactive frame of that scene: the
  // first one presented after a whole step ran with the scene in place (its components
  // started and updated, so the next input reaches them), wherever the start led.
  const char* exitAtScene = std::getenv("SHELFPOP_EXIT_AT_SCENE");
  const auto started = Clock::now();
  FramePacer pacer(DisplayRefreshRate());
  bool first = true;
  while (!quit && fe.PollEvents()) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    const bool inExitScene = exitAtScene && world.SceneName() == exitAtScene;
    world.Step(float(std::min(dt, 0.1)));
    if (first) engine::StartMark("first step");
    fe.Present(world);
    if (first) engine::StartMark("first frame presented");
    if (inExitScene && world.SceneName() == exitAtScene) break;
    pacer.AfterFrame(fe.Presented(), PlayerTouched());
    // Pictures the scene built but has not shown yet are drawn a few a frame once the first
    // frame has been up a while, so neither the start nor a page opened later waits on them.
    if (std::chrono::duration<double>(Clock::now() - started).count() >= kIdleDrawingAfter)
      engine::Texture::RealizeDeferred(kIdleDrawingSeconds);
    if (std::chrono::duration<double>(Clock::now() - started).count() < shotDelay) continue;
    if (first && firstShot) {
      std::string err;
      if (!fe.Screenshot(world, firstShot, err)) engine::Log::Error(err);
    }
    first = false;
    if (exitAfterFirstFrame) break;
  }
}

// Draws the pictures the start scene shows (those still waiting for their pixels) on a worker
// while the window opens, which takes the main thread a good while and needs none of them.
// Nothing else touches those textures until Finish() has joined the worker.
class PaintAhead {
 public:
  explicit PaintAhead(engine::World& world) {
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    for (const engine::DrawCmd& c : list.cmds)
      if (c.texture && !c.texture->Realized() &&
          std::find(_textures.begin(), _textures.end(), c.texture) == _textures.end())
        _textures.push_back(c.texture);
    if (!_textures.empty())
      _worker = std::thread([this] {
        for (const engine::Texture* t : _textures) t->Realize();
      });
  }
  ~PaintAhead() { Finish(); }
  void Finish() {
    if (_worker.joinable()) _worker.join();
  }

 private:
  std::vector<const engine::Texture*> _textures;
  std::thread _worker;
};

std::shared_ptr<engine::AudioOutput> OpenSoundDevice() {
#ifdef __EMSCRIPTEN__
  // A page's sound lives on its main thread (SDL keeps the audio context there; a worker that
  // reaches for it dies, and a dead worker makes every later wait of the page's main thread
  // give up its frame). Opening it is quick there; the page lets it play from the first tap.
  std::string why;
  std::shared_ptr<engine::AudioOutput> out = SdlAudioOutput::Open(why);
  if (!out) engine::Log::Error(why);
  return out;
#else
  return SdlAudioOutput::OpenInBackground();
#endif
}

constexpr const char* kLogFileName = "shelfpop.log";
constexpr size_t kLogFileLimit = size_t(1) << 20;

// A new folder of our own under $TMPDIR (or /tmp), or "" after an error line.
std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/shelfpop-demo-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    std::cerr << "shelfpop: cannot make a scratch folder for the demo in " << pattern << " (" << std::strerror(errno)
              << "); pass --data-dir\n";
    return {};
  }
  return buf.data();
}

// The sound device's close, started when the frame loop ends (see RunApp). Closing waits on
// SDL's audio threads (the device draining, a device watcher that wakes every tenth of a
// second), which nothing the player sees needs.
struct SoundClose {
  std::thread worker;
  std::atomic<bool> done{false};
};
SoundClose& PendingSoundClose() {
  static SoundClose c;
  return c;
}

struct SdlSession {
  bool ok = false;
  explicit SdlSession(Uint32 flags) { ok = SDL_Init(flags) == 0; }
  ~SdlSession() {
    // SDL_Quit would stop the sound too: it waits until the worker is through with it.
    SoundClose& sound = PendingSoundClose();
    if (sound.worker.joinable()) {
      if (!sound.done.load(std::memory_order_acquire)) return;  // AppMain finishes it
      sound.worker.join();
    }
    if (ok) SDL_Quit();
  }
};
}  // namespace

void AddStartupCheck(StartupCheck check) { StartupChecks().push_back(check); }

void SetStartScene(const char* name) { StartSceneSetting() = name; }

std::string StartScene() {
  const std::string& set = StartSceneSetting();
  if (!set.empty() && engine::World::SceneExists(set)) return set;
  auto names = engine::World::SceneNames();
  return names.empty() ? std::string() : names.front();
}

int AppMain(int argc, char** argv) {
  engine::StartMark("main");
  LaunchOptions opts;
  int code = ParseCommandLine(argc, argv, opts, std::cout, std::cerr);
  if (code >= 0) return code;
  code = RunApp(opts);
  // The store, the log and the window are closed by now. A sound device still closing would
  // hold the exit up to a tenth of a second more for nothing: the process ends without it,
  // and the system lets the device go.
  SoundClose& sound = PendingSoundClose();
  if (sound.worker.joinable() && !sound.done.load(std::memory_order_acquire)) {
    engine::StartMark("main returns");
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
  }
  if (sound.worker.joinable()) {
    sound.worker.join();
    SDL_Quit();
  }
  return code;
}

int RunApp(const LaunchOptions& o) {
  using engine::App;
  // Headless must never reach for a display or a sound card; SDL reads these at SDL_Init.
  if (o.headless) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Our own handlers instead of SDL's, so that a signal also ends a wait for input.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallStopSignalHandlers();
  }
  App::headless = o.headless;
  App::adsConfigPath = o.adsConfig;
  if (!o.adsConfig.empty()) {
    services::AdsSimConfig check;
    std::string why;
    if (!services::AdsSimConfig::Load(o.adsConfig, check, why)) {
      std::cerr << "shelfpop: --ads-config: " << engine::Log::Printable(why) << '\n';
      return 2;
    }
  }
  App::muted = o.mute;
  InstallAppFacts(o.headless);
  // A player's terminal shows errors only; the debug lines go to the log file in the data
  // folder (and to the terminal too with --verbose).
  engine::Log::SetEchoDebug(o.verbose);

  // The data folder's lock, declared before the cleanup so that it is let go only after the
  // store has been closed.
  std::optional<engine::DataDirLock> lock;
  // Whichever way the run ends, the store is closed and no hook points into this frame.
  struct Cleanup {
    ~Cleanup() {
      App::onQuit = nullptr;
      App::millisecondSource = nullptr;
      engine::Analytics::SetSink(nullptr);
      engine::Prefs::Close();
      engine::Log::CloseFile();
      engine::Log::SetEchoDebug(true);
    }
  } cleanup;

  if (!engine::DataFolderFound()) {
    std::cerr << "shelfpop: cannot find the game's data (" << engine::DataFolderSearched()
              << "); reinstall the game or point SHELFPOP_DATA_DIR at its data folder\n";
    return 2;
  }
  for (StartupCheck check : StartupChecks()) {
    std::string why;
    if (!check(why)) {
      // The line quotes the file (a level's name, say): shown as plain characters.
      std::fprintf(stderr, "%s\n", engine::Log::Printable(why).c_str());
      return 2;
    }
  }

  // The demo plays through levels and writes screenshots: without a folder of its own it
  // would change the player's real progress, so it gets a fresh scratch folder.
  std::string dataOverride = o.dataDir;
  const bool demo = o.headless && o.script.empty();
  if (demo && dataOverride.empty()) {
    dataOverride = MakeScratchFolder();
    if (dataOverride.empty()) return 1;  // the reason is on stderr already
  }
  std::string dataDir = engine::ResolveDataDir(dataOverride);
  if (dataDir.empty() && !dataOverride.empty()) return 2;  // the reason is on stderr already
  if (!dataDir.empty()) {
    lock.emplace(dataDir);
    using State = engine::DataDirLock::State;
    if (lock->state() == State::Busy || lock->state() == State::Refused) {
      std::fprintf(stderr, "%s\n", lock->why().c_str());
      return 2;
    }
    const std::string logFile = dataDir + "/" + kLogFileName;
    if (!engine::Log::OpenFile(logFile, kLogFileLimit))
      engine::Log::Error("Log: cannot write " + logFile + " (" + std::strerror(errno) + "); the log goes to the terminal only");
    engine::Prefs::Open(dataDir + "/" + engine::Prefs::kFileName);
    services::AnalyticsFileSink::Install(dataDir);
  }

  // Headless runs repeat by default; a played game gets a fresh deal each time.
  uint64_t seed = o.seed ? *o.seed : o.headless ? 1 : std::random_device{}();
  engine::Random::InitState(seed);
  if (o.seed || o.headless) {
    // The clock's millisecond seeds some of the game's own generators; a repeatable run
    // takes it from a sequence of its own, so the main random source is left undisturbed.
    auto clock = std::make_shared<std::mt19937_64>(seed ^ 0x5eedc10c);
    App::millisecondSource = [clock] { return int((*clock)() % 1000); };
  }

  engine::StartMark("store open");
  SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  engine::StartMark("SDL started");
  if (!sdl.ok) {
    std::cerr << "shelfpop: cannot start SDL: " << SDL_GetError() << '\n';
    return 1;
  }

  engine::World world;  // starts the clock and the input afresh
  world.screenWidth = o.screenWidth;
  world.screenHeight = o.screenHeight;

  // Muted or headless, the mixer still advances every voice, so sounds end on time.
  auto& audio = world.Get<engine::AudioSystem>();
  audio.mixer().masterMute = o.mute;
  std::string err;
  // On the desktop the device opens on a worker while the scene is built and the window opens;
  // sound made before it is there is held and heard once it is.
  if (!o.headless && !o.mute) audio.SetOutput(OpenSoundDevice());
  std::string start = o.scene.empty() ? StartScene() : o.scene;
  if (start.empty()) {
    std::cerr << "shelfpop: no scene is registered\n";
    return 1;
  }
  // A window's scene is built before the window opens, so that its pictures can be drawn
  // meanwhile; the scene does not need the window until its first frame is shown.
  std::optional<PaintAhead> paintAhead;
  if (!o.headless) {
    world.LoadSceneNow(start);
    engine::StartMark("start scene built");
    paintAhead.emplace(world);
  }

  std::unique_ptr<FrontEnd> fe = MakeFrontEnd(o, world, err);
  engine::StartMark("window open");
  if (paintAhead) paintAhead->Finish();
  engine::StartMark("start pictures drawn");
  if (!fe) {
    std::cerr << "shelfpop: " << err << '\n';
    return 1;
  }

  bool quit = false;
  int result = 0;
  if (o.headless) {
    script::Runner runner(world, *fe, std::cout, o.dt);
    App::onQuit = [&] { runner.RequestStop(); };
    StopSignalWatch watch;  // from here on every wait of the run looks at the stop signals
    if (o.script.empty()) {
      result = script::RunDemo(world, runner, *fe, start, dataDir.empty() ? "." : dataDir, std::cout, std::cerr);
      std::cout << "screenshots: " << (dataDir.empty() ? "." : dataDir) << '\n';
    } else {
      world.LoadSceneNow(start);
      std::string why;
      // Checked again here: the file may have been swapped for a FIFO since the command line was read.
      int fd = o.script == "-" ? 0 : engine::OpenRegularFile(o.script, why);
      if (fd < 0) {
        std::cerr << "shelfpop: --script: " << why << '\n';
        result = 2;
      } else {
        script::FdLineReader reader(fd, StopSignalFd());
        result = runner.Run([&](std::string& line) { return reader.Read(line); }, std::cerr);
        if (fd != 0) ::close(fd);
      }
    }
    App::onQuit = nullptr;  // the runner it points at ends here
  } else {
    App::onQuit = [&] { quit = true; };
    RunWindowed(world, *fe, quit);
    engine::StartMark("frame loop left");
  }
  // Also when the device failed to open: SDL's sound may still be up, and its quit waits too.
  if (!o.headless && !o.mute) {
    SoundClose& sound = PendingSoundClose();
    if (!sound.worker.joinable()) {
      sound.done.store(false);
      sound.worker = SdlAudioOutput::CloseInBackground(audio.TakeOutput(), sound.done);
    }
  }
  return result;
}

}  // namespace platform
