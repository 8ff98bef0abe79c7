// Frame cost of the engine against a bare SDL loop making the same frame's drawing calls:
// 500 sprites and 50 text labels, on the same software surface in the same process. The ratio
// is what matters.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "platform/headless/HeadlessSurface.h"

#include "FrameCopies.h"

using namespace engine;

namespace {
// The benchmarks share one world and one surface through F(), created on first use. EngineFrame
// steps that world, builds its draw list and draws it; B() holds the SDL calls recorded from such
// a frame, ready to be sent again without the engine. BM_FrameRatio does both in each round, and
// there the captures have to follow the engine's frame and precede the replays, because all of
// them draw to the same surface.
constexpr int kSprites = 500, kLabels = 50, kW = 1080, kH = 1920;

std::shared_ptr<Texture> MakeTexture(int seed) {
  auto t = std::make_shared<Texture>();
  t->name = "bench" + std::to_string(seed);
  t->width = t->height = 96;
  t->pixels.resize(96 * 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      int dx = x - 48, dy = y - 48;
      // A disc of radius 44 is opaque and the rest clear: the centre gives 0, below 1936, and the
      // corner at x = y = 0 gives 4608.
      uint32_t a = dx * dx + dy * dy < 44 * 44 ? 255 : 0;
      uint32_t r = (seed * 60 + x) & 255, g = (seed * 110 + y) & 255, b = 200;
      t->pixels[size_t(y * 96 + x)] = r | (g << 8) | (b << 16) | (a << 24);
    }
  return t;
}

struct Layout {
  float x, y;  // centre, screen pixels
};
// Fixed multipliers scatter the centres the same way on every run: i = 10 gives x = 60 + 970 % 960
// = 70 and y = 80 + 530 = 610. The remainders keep x within 60 to 1019 and y within 80 to 1839.
Layout Place(int i) { return {float(60 + (i * 97) % 960), float(80 + (i * 53) % 1760)}; }

struct Fixture {
  std::unique_ptr<platform::HeadlessSurface> surface;
  std::vector<std::shared_ptr<Texture>> textures;
  std::unique_ptr<World> world;
  DrawList list;
  Fixture() {
    // Has to come before SDL_Init, which picks the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    surface = std::make_unique<platform::HeadlessSurface>(kW, kH);
    for (int i = 0; i < 5; ++i) textures.push_back(MakeTexture(i));
    world = std::make_unique<World>();
    world->screenWidth = kW;
    world->screenHeight = kH;
    world->Build([&] {
      GameObject::Create("Main Camera")->AddComponent<Camera>();
      GameObject* canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasScaler>();
      for (int i = 0; i < kSprites; ++i) {
        GameObject* g = GameObject::CreateUI("S", canvas);
        auto p = Place(i);
        g->transform().sizeDelta = {96, 96};
        // Place counts y down from the top, while these offsets count up from the middle, so (70,
        // 610) becomes (-470, 350).
        g->transform().anchoredPosition = {p.x - kW / 2.f, kH / 2.f - p.y};
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = textures[size_t(i % 5)];
        g->AddComponent<Image>()->sprite = sprite;
      }
      for (int i = 0; i < kLabels; ++i) {
        GameObject* g = GameObject::CreateUI("L", canvas);
        // The indices run from 3 to 346 in steps of 7, so each label shares its centre with a
        // sprite.
        auto p = Place(i * 7 + 3);
        g->transform().sizeDelta = {240, 60};
        g->transform().anchoredPosition = {p.x - kW / 2.f, kH / 2.f - p.y};
        auto* t = g->AddComponent<Text>();
        t->text = "Label " + std::to_string(i);
        t->fontSize = 40;
        t->color = Color::black();
      }
    });
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void EngineFrame() {
  auto& f = F();
  f.world->Step(1.f / 60);
  BuildDrawList(*f.world, f.list);
  f.surface->Draw(f.list);
}

// The yardstick: the same frame's drawing with plain SDL calls (see FrameCopies.h).
bench::FrameCopies& B() {
  // The first call draws and captures a frame, so Bare has calls to send even when BM_BareSdlFrame
  // runs alone. That capture is round 0 of the checking cycle, so the next one compared is the
  // eighth after it.
  static bench::FrameCopies b = [] {
    bench::FrameCopies c;
    EngineFrame();
    c.Capture(F().list, *F().surface);
    return c;
  }();
  return b;
}

void BM_EngineFrame(benchmark::State& state) {
  for (auto _ : state) EngineFrame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
  for (auto _ : state) B().Bare(*F().surface);
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

// Both loops in one measurement, alternating, so machine noise hits both alike; every few
// rounds the two frames' pixels are compared. The engine composes what stays put; so does
// the second bare loop (`composed_ratio`), the first draws every quad each frame (`ratio`).
void BM_FrameRatio(benchmark::State& state) {
  double engine = 0, bare = 0, composedBare = 0;
  // Static, so its texture and last seen counts survive when the library calls this function again
  // to settle the iteration count.
  static bench::ComposedCopies composing;
  for (auto _ : state) {
    const double a = bench::ThreadSeconds();
    EngineFrame();
    const double b = bench::ThreadSeconds();
    state.PauseTiming();
    // On checking rounds this keeps the engine's pixels before drawing, so it goes ahead of
    // composing.Capture, which draws over them.
    B().Capture(F().list, *F().surface);
    composing.Capture(F().list, *F().surface);
    state.ResumeTiming();
    const double c = bench::ThreadSeconds();
    B().Bare(*F().surface);
    const double d = bench::ThreadSeconds();
    state.PauseTiming();
    bool same = B().SameAsEngine(*F().surface);
    state.ResumeTiming();
    const double e = bench::ThreadSeconds();
    composing.Bare(*F().surface);
    const double f = bench::ThreadSeconds();
    state.PauseTiming();
    // Skipped when the first comparison fails, so the message reports that loop's count.
    same = same && B().SameAsEngine(*F().surface);
    state.ResumeTiming();
    if (!same)
      return state.SkipWithError(("a bare loop's frame differs from the engine's in " +
                                  std::to_string(B().differing) + " pixels").c_str());
    engine += (b - a);
    bare += (d - c);
    composedBare += (f - e);
  }
  state.counters["engine_ms"] = 1000 * engine / double(state.iterations());
  state.counters["bare_ms"] = 1000 * bare / double(state.iterations());
  state.counters["ratio"] = bare > 0 ? engine / bare : 0;
  state.counters["composed_bare_ms"] = 1000 * composedBare / double(state.iterations());
  state.counters["composed_ratio"] = composedBare > 0 ? engine / composedBare : 0;
  // A checking round that passes adds two, one for each bare loop.
  state.counters["pixel_checks"] = B().checked;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
