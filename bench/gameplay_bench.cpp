// The gameplay scene on its largest board (four shelves, two layers): update alone, and
// update plus software draw against a bare SDL loop copying the same pictures (the same
// frame's quads and labels, same textures and rects) to the same surface, at rest and in the
// middle of the shuffle booster.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "platform/sdl/TextCache.h"

using namespace engine;

namespace {
struct Scene {
  std::unique_ptr<platform::HeadlessSurface> surface;
  std::unique_ptr<World> world;
  DrawList list;
  // The bare loop's work: one copy per quad of the frame's draw list.
  struct Copy {
    SDL_Texture* tex;
    SDL_Rect src, dst;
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
    surface->Draw(list);
    Capture();
  }
  // The bare loop's copies for the frame just drawn: every textured quad of the draw list
  // (same picture, same source part, same screen rect) and every label (the picture the
  // engine rendered for it, at its rect). Taken outside the timing.
  void Capture() {
    auto& r = surface->renderer();
    copies.clear();
    for (auto& c : list.cmds) {
      if (c.kind == DrawCmd::Kind::Text) {
        const Affine2& m = c.toScreen;
        float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        if (!(scale > 0) || !(c.fontSize > 0) || c.color.a <= 0) continue;
        int px = int(std::lround(c.fontSize * scale));
        const platform::TextLabel* label = r.text().Get(c, px);
        if (!label) continue;
        float f = float(px) / c.fontSize;
        Vec3 p0 = m.Apply(Vec3{c.box.x + label->x / f, c.box.y + c.box.h - label->y / f, 0});
        copies.push_back({label->texture, {0, 0, label->width, label->height},
                          SDL_Rect{int(p0.x), int(p0.y), label->width, label->height}});
        continue;
      }
      if (!c.texture) continue;
      SDL_Texture* tex = r.Prepare(*c.texture);
      for (int q = 0; q + 5 < c.indexCount; q += 6) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (int k = 0; k < 6; ++k) {
          auto& v = list.vertices[size_t(list.indices[size_t(c.firstIndex + q + k)])];
          x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
          u0 = std::min(u0, v.u), v0 = std::min(v0, v.v), u1 = std::max(u1, v.u), v1 = std::max(v1, v.v);
        }
        int tw = c.texture->width, th = c.texture->height;
        SDL_Rect src{int(u0 * float(tw)), int(v0 * float(th)), std::max(1, int((u1 - u0) * float(tw))),
                     std::max(1, int((v1 - v0) * float(th)))};
        copies.push_back({tex, src, SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)}});
      }
    }
  }
  // Starts the shuffle booster again whenever the last one has had its time, so the measured
  // frames are mid-shuffle: slots shaking, flying to the middle and back.
  void KeepShuffling() {
    if (++framesSinceShuffle < kShuffleFrames) return;
    framesSinceShuffle = 0;
    game::GlobalValues::SetTotalShuffles(1000);
    if (auto* gm = game::NewGameManager::Instance.get()) gm->ShuffleItems();
  }
  static constexpr int kShuffleFrames = 240;
  int framesSinceShuffle = kShuffleFrames;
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
    for (auto& c : copies) SDL_RenderCopy(r, c.tex, &c.src, &c.dst);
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

// Engine frame (update, draw list, software draw) against the bare loop copying that same
// frame's pictures, alternating frame by frame so machine noise hits both alike.
void RatioOf(benchmark::State& state, bool shuffling) {
  using Clock = std::chrono::steady_clock;
  double game = 0, bare = 0, copies = 0;
  for (auto _ : state) {
    if (shuffling) S().KeepShuffling();
    auto a = Clock::now();
    S().UpdateAndDraw();
    auto b = Clock::now();
    state.PauseTiming();
    S().Capture();
    state.ResumeTiming();
    auto c = Clock::now();
    S().Bare();
    auto d = Clock::now();
    game += std::chrono::duration<double>(b - a).count();
    bare += std::chrono::duration<double>(d - c).count();
    copies += double(S().copies.size());
  }
  double n = double(state.iterations());
  state.counters["game_ms"] = 1000 * game / n;
  state.counters["bare_ms"] = 1000 * bare / n;
  state.counters["ratio"] = bare > 0 ? game / bare : 0;
  state.counters["copies"] = copies / n;
}
void BM_GameplayUpdateAndDrawRatio(benchmark::State& state) { RatioOf(state, false); }
BENCHMARK(BM_GameplayUpdateAndDrawRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_GameplayMidShuffleRatio(benchmark::State& state) { RatioOf(state, true); }
BENCHMARK(BM_GameplayMidShuffleRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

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
