#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserLoop.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "platform/FrontEnd.h"
#include "platform/script/Runner.h"

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

struct BrowserGame {
  engine::World* world = nullptr;
  FrontEnd* fe = nullptr;
  const bool* quit = nullptr;
  Clock::time_point last, started;
  bool first = true;
  std::ostringstream answers;
  std::unique_ptr<script::Runner> runner;
  int line = 0;
  std::string storeDir;
  long long storeStamp = -1;
};

BrowserGame& Game() {
  static BrowserGame g;
  return g;
}

// Sum of the sizes and change times of the saved files: any write-through changes it.
long long StoreStamp(const std::string& dir) {
  const std::string store = std::string(engine::Prefs::kFileName);
  long long sum = 0;
  for (const std::string& name : {store, store + "-wal", store + "-journal", std::string("analytics.jsonl")}) {
    struct stat st {};
    if (::stat((dir + "/" + name).c_str(), &st) == 0)
      sum += (long long)st.st_size * 1000003LL + (long long)st.st_mtim.tv_sec * 1000LL + st.st_mtim.tv_nsec / 1000000;
  }
  return sum;
}

// The browser keeps files only once they are copied to its own storage; the page does that
// (one copy at a time) whenever the store has changed, so a value set survives a reload.
void SyncStoreIfChanged() {
  BrowserGame& g = Game();
  if (g.storeDir.empty()) return;
  long long stamp = StoreStamp(g.storeDir);
  if (stamp == g.storeStamp) return;
  g.storeStamp = stamp;
  EM_ASM({ if (Module.shelfpopSync) Module.shelfpopSync(); });
}

void Frame() {
  BrowserGame& g = Game();
  if (*g.quit || !g.fe->PollEvents()) {
    emscripten_cancel_main_loop();
    return;
  }
  auto now = Clock::now();
  double dt = std::chrono::duration<double>(now - g.last).count();
  g.last = now;
  // A hidden tab gets no frames for a while; that pause is not game time.
  g.world->Step(float(std::min(dt, 0.1)));
  g.fe->Present(*g.world);
  if (g.first) {
    g.first = false;
    EM_ASM({ if (Module.shelfpopFirstFrame) Module.shelfpopFirstFrame(); });
  }
  if (std::chrono::duration<double>(now - g.started).count() >= 1.0) engine::Texture::RealizeDeferred(0.004);
  SyncStoreIfChanged();
}
}  // namespace

void RunBrowserLoop(engine::World& world, FrontEnd& fe, const bool& quit) {
  BrowserGame& g = Game();
  g.world = &world;
  g.fe = &fe;
  g.quit = &quit;
  g.last = g.started = Clock::now();
  g.runner = std::make_unique<script::Runner>(world, fe, g.answers, 1.0 / 60.0);
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) g.storeDir = std::string(x) + "/shelfpop";
  emscripten_set_main_loop(Frame, 0, 1);
}

}  // namespace platform

// The page's runner function: one runner line in, its answer out (the JSON lines a query
// writes, nothing for the other commands, or {"error": ...}). The caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* shelfpop_web_run_line(const char* text) {
  using platform::Game;
  auto& g = Game();
  std::string out;
  if (!g.runner) {
    out = "{\"error\":\"the game has not started yet\"}";
  } else {
    g.answers.str("");
    g.answers.clear();
    std::string err;
    if (!g.runner->ExecuteLine(text, ++g.line, err)) {
      nlohmann::json j;
      j["error"] = err;
      out = j.dump() + "\n";
    } else {
      out = g.answers.str();
    }
    platform::SyncStoreIfChanged();
  }
  char* result = static_cast<char*>(std::malloc(out.size() + 1));
  std::memcpy(result, out.c_str(), out.size() + 1);
  return result;
}

// The browser's back action stands for the phone's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void shelfpop_web_back() { engine::Input::QueueBack(); }
#endif
