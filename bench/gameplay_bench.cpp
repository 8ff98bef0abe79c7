// The gameplay scene on its largest board (four shelves, two layers): update alone, and
// update plus software draw against a bare SDL loop making the same frame's drawing calls
// (FrameCopies.h: the same pixels, checked), at rest, with an item dragged round the board and
// in the middle of the shuffle booster. The engine composes the frame's still part once and
// copies it; the ratios are against the bare loop drawing every quad each frame (`ratio`) and
// against one that composes as well (`composed_ratio`).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "BenchMain.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/PresentedFrame.h"
#include "engine/ui/SceneRenderer.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"
#include "game/progress/GlobalValues.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/sdl/TextCache.h"

#include "FrameCopies.h"

using namespace engine;

namespace {
struct Scene {
  std::unique_ptr<platform::HeadlessSurface> surface;
  std::unique_ptr<World> world;
  DrawList list;
  bench::FrameCopies bare;  // the bare loop's work: the frame's own drawing calls
  bench::ComposedCopies composing;  // the same, keeping the still part in a texture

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
  // The bare loop's calls for the frame just drawn.
  void Capture() { bare.Capture(list, *surface); }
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
  // A finger holds an item and circles over the board with it, one move a frame (the item
  // follows the finger; the slots under it are what the board shows meanwhile).
  void KeepDragging() {
    if (!dragging) {
      auto* b = game::LevelHolder::Instance.get();
      auto m = b ? game::FindBoardMove(*b, 0) : std::nullopt;
      if (!m) return;
      dragFrom = m->fromScreen;
      Input::Queue(Input::Kind::Press, dragFrom);
      dragging = true;
      dragFrame = 0;
      return;
    }
    const float t = float(++dragFrame) / 60;
    Input::Queue(Input::Kind::Move, {dragFrom.x + 120 * std::sin(t * 2), dragFrom.y + 90 * (1 - std::cos(t * 2))});
  }
  void StopDragging() {
    if (!dragging) return;
    Input::Queue(Input::Kind::Release, dragFrom);
    for (int i = 0; i < 60; ++i) world->Step(1.f / 60);
    dragging = false;
  }
  bool dragging = false;
  int dragFrame = 0;
  Vec2 dragFrom;
  void Update() { world->Step(1.f / 60); }
  void UpdateAndDraw() {
    world->Step(1.f / 60);
    BuildDrawList(*world, list);
    surface->Draw(list);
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

// Engine frame (update, draw list, software draw) against the bare loop drawing that same
// frame, alternating frame by frame; thread CPU time, so a busy machine blurs neither.
enum class Doing { Resting, Dragging, Shuffling };
void RatioOf(benchmark::State& state, Doing doing) {
  bench::RunRatio(
      state, S().bare, *S().surface, S().list,
      [&] {
        if (doing == Doing::Shuffling) S().KeepShuffling();
        if (doing == Doing::Dragging) S().KeepDragging();
      },
      [] { S().UpdateAndDraw(); }, &S().composing);
  S().StopDragging();
}
void BM_GameplayUpdateAndDrawRatio(benchmark::State& state) { RatioOf(state, Doing::Resting); }
BENCHMARK(BM_GameplayUpdateAndDrawRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_GameplayMidDragRatio(benchmark::State& state) { RatioOf(state, Doing::Dragging); }
BENCHMARK(BM_GameplayMidDragRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_GameplayMidShuffleRatio(benchmark::State& state) { RatioOf(state, Doing::Shuffling); }
BENCHMARK(BM_GameplayMidShuffleRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The composition's drawing alone, by hand (the headless surface now does this itself): the
// leading commands that stayed put over two frames drawn once into a target texture of the
// surface's format, each frame a copy of it and the rest over it. Measures that frame's
// drawing and how many pixels differ from the frame drawn in full.
void BM_GameplayComposedSoftwareDraw(benchmark::State& state) {
  Scene& s = S();
  SDL_Renderer* r = s.surface->renderer().sdl();
  BuildDrawList(*s.world, s.list);
  PresentedFrame shown;
  shown.Remember(s.list);
  s.Update();
  BuildDrawList(*s.world, s.list);
  const size_t n = s.list.cmds.size(), k = shown.CommonPrefix(s.list);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1080, 1920);
  if (!tex || SDL_SetRenderTarget(r, tex) != 0) return state.SkipWithError("no target texture");
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  s.surface->renderer().Draw(s.list, 0, k, true);
  SDL_SetRenderTarget(r, nullptr);
  auto composed = [&] {
    s.surface->renderer().Draw(s.list, 0, 0, true);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    s.surface->renderer().Draw(s.list, k, n, false);
    SDL_RenderFlush(r);
  };
  s.surface->Draw(s.list);
  const auto full = bench::FrameCopies::Pixels(*s.surface);
  composed();
  state.counters["differing_pixels"] = double(bench::FrameCopies::Differing(full, bench::FrameCopies::Pixels(*s.surface)));
  state.counters["still_cmds"] = double(k);
  state.counters["cmds"] = double(n);
  for (auto _ : state) composed();
  SDL_DestroyTexture(tex);
}
BENCHMARK(BM_GameplayComposedSoftwareDraw)->Unit(benchmark::kMillisecond);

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

SHELFPOP_BENCHMARK_MAIN()
