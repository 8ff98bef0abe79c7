// The gameplay scene on its largest board (four shelves, two layers): update alone, and
// update plus software draw against a bare SDL loop copying the same pictures to the same
// surface.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/App.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/SceneRenderer.h"
#include "game/board/LevelHolder.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"
#include "game/progress/GlobalValues.h"
#include "platform/headless/HeadlessSurface.h"

using namespace engine;

namespace {
struct Scene {
  std::unique_ptr<platform::HeadlessSurface> surface;
  std::unique_ptr<World> world;
  DrawList list;
  // The bare loop's work: one copy per quad of the frame's draw list.
  struct Copy {
    SDL_Texture* tex;
    SDL_Rect dst;
  };
  std::vector<Copy> copies;

  Scene() {
    SDL_Init(SDL_INIT_VIDEO);
    surface = std::make_unique<platform::HeadlessSurface>(1080, 1920);
    for (uint64_t seed = 1; seed < 400; ++seed) {
      Time::Reset();
      world.reset();
      world = std::make_unique<World>();
      game::GlobalValues::SetCurrentLevel(8);
      game::NewGameManager::levelRetry = false;
      Random::InitState(seed);
      App::millisecondSource = [] { return Random::Range(0, 1000); };
      world->LoadSceneNow("Scenes/GamPlayNew");
      world->Step(1.f / 60);
      auto* b = game::LevelHolder::Instance.get();
      if (b && b->gameObject()->name == "Board_Hypermarket") break;
    }
    // The countdown must not run out during the thousands of measured steps, or the board
    // would be measured under the time-up pop-up.
    if (auto* gm = game::NewGameManager::Instance.get())
      if (auto* t = gm->CurrentTimer()) t->totalTime = 1e9f;
    for (int i = 0; i < 120; ++i) world->Step(1.f / 60);  // intro animations done
    BuildDrawList(*world, list);
    auto& r = surface->renderer();
    for (auto& c : list.cmds) {
      if (c.kind != DrawCmd::Kind::Mesh || !c.texture) continue;
      for (int q = 0; q + 5 < c.indexCount; q += 6) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int k = 0; k < 6; ++k) {
          auto& v = list.vertices[size_t(list.indices[size_t(c.firstIndex + q + k)])];
          x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        copies.push_back({r.Prepare(*c.texture), SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)}});
      }
    }
  }
  void Update() { world->Step(1.f / 60); }
  void UpdateAndDraw() {
    world->Step(1.f / 60);
    BuildDrawList(*world, list);
    surface->Draw(list);
  }
  void Bare() {
    SDL_Renderer* r = surface->renderer().sdl();
    SDL_SetRenderDrawColor(r, 120, 190, 240, 255);
    SDL_RenderClear(r);
    for (auto& c : copies) SDL_RenderCopy(r, c.tex, nullptr, &c.dst);
    SDL_RenderFlush(r);
  }
};
Scene& S() {
  static Scene s;
  return s;
}

void BM_GameplayUpdateLargestBoard(benchmark::State& state) {
  for (auto _ : state) S().Update();
}
BENCHMARK(BM_GameplayUpdateLargestBoard)->Unit(benchmark::kMicrosecond);

void BM_GameplayUpdateAndDrawRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double game = 0, bare = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    S().UpdateAndDraw();
    auto b = Clock::now();
    S().Bare();
    auto c = Clock::now();
    game += std::chrono::duration<double>(b - a).count();
    bare += std::chrono::duration<double>(c - b).count();
  }
  double n = double(state.iterations());
  state.counters["game_ms"] = 1000 * game / n;
  state.counters["bare_ms"] = 1000 * bare / n;
  state.counters["ratio"] = game / bare;
  state.counters["quads"] = double(S().copies.size());
}
BENCHMARK(BM_GameplayUpdateAndDrawRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GameplayBuildDrawList(benchmark::State& state) {
  for (auto _ : state) BuildDrawList(*S().world, S().list);
  int text = 0;
  for (auto& c : S().list.cmds) text += c.kind == DrawCmd::Kind::Text;
  state.counters["cmds"] = double(S().list.cmds.size());
  state.counters["texts"] = text;
}
BENCHMARK(BM_GameplayBuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_GameplaySoftwareDraw(benchmark::State& state) {
  BuildDrawList(*S().world, S().list);
  for (auto _ : state) S().surface->Draw(S().list);
}
BENCHMARK(BM_GameplaySoftwareDraw)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
