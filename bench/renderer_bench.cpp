// Drawing a busy frame (500 item pictures over 10 textures and 50 labels) through the
// platform Renderer, against a bare SDL loop making the same frame's drawing calls (the
// pictures stretched once and kept, the labels as rendered). Both on the headless software renderer at the
// reference size, which is what automation and the benchmarks run on.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/headless/HeadlessSurface.h"

#include "FrameCopies.h"

using namespace engine;

namespace {
constexpr int kW = 1080, kH = 1920, kSprites = 500, kLabels = 50, kTextures = 10;

std::vector<std::shared_ptr<Texture>> MakeTextures() {
  std::vector<std::shared_ptr<Texture>> out;
  for (int t = 0; t < kTextures; ++t) {
    auto tex = std::make_shared<Texture>();
    tex->width = 136;
    tex->height = 128;
    for (int y = 0; y < tex->height; ++y)
      for (int x = 0; x < tex->width; ++x) {
        int dx = x - 68, dy = y - 64;
        uint32_t a = dx * dx + dy * dy < 60 * 60 ? 255 : 0;
        tex->pixels.push_back(a << 24 | uint32_t(40 + 20 * t) << 16 | uint32_t(x) << 8 | uint32_t(y));
      }
    out.push_back(tex);
  }
  return out;
}

SDL_Rect SpriteRect(int i) { return {(i * 37) % (kW - 96), (i * 53) % (kH - 96), 96, 96}; }
SDL_Rect LabelRect(int i) { return {(i % 5) * 210 + 10, (i / 5) * 190 + 40, 200, 60}; }
std::string LabelText(int i) { return "Level " + std::to_string(i + 1); }

struct Frame {
  platform::HeadlessSurface surface{kW, kH};
  std::vector<std::shared_ptr<Texture>> textures = MakeTextures();
  DrawList list;
  bench::FrameCopies bare;
  Frame() {
    for (int i = 0; i < kSprites; ++i) {
      SDL_Rect r = SpriteRect(i);
      float x = float(r.x), y = float(r.y), w = float(r.w), h = float(r.h);
      Vec2 q[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
      list.AddQuad(textures[size_t(i * 7 % kTextures)].get(), q, {0, 0, 1, 1}, Color::white());
    }
    for (int i = 0; i < kLabels; ++i) {
      SDL_Rect r = LabelRect(i);
      DrawCmd c;
      c.text = LabelText(i);
      c.font = "Comfortaa-Bold";
      c.fontSize = 40;
      c.color = Color::RGB8(60, 40, 20);
      c.box = {float(r.x), float(kH - r.y - r.h), float(r.w), float(r.h)};
      c.toScreen.d = -1;
      c.toScreen.ty = kH;
      list.AddText(c);
    }
    surface.Draw(list);
    bare.Capture(list, surface);
  }
};
Frame& F() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  static Frame f;
  return f;
}

void BM_PlatformRenderer(benchmark::State& state) {
  auto& f = F();
  const uint64_t calls = f.surface.renderer().stats().sdlCalls;
  for (auto _ : state) f.surface.Draw(f.list);
  state.counters["calls/frame"] =
      double(f.surface.renderer().stats().sdlCalls - calls) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PlatformRenderer)->Unit(benchmark::kMillisecond);

// The same frame's drawing calls made straight to SDL (see FrameCopies.h), its pixels
// compared with the renderer's before timing.
void BM_BareSDL(benchmark::State& state) {
  auto& f = F();
  f.surface.Draw(f.list);
  f.bare.Capture(f.list, f.surface);
  f.bare.Bare(f.surface);
  if (!f.bare.SameAsEngine(f.surface))
    return state.SkipWithError(("the bare loop's frame differs in " + std::to_string(f.bare.differing) + " pixels").c_str());
  for (auto _ : state) f.bare.Bare(f.surface);
}
BENCHMARK(BM_BareSDL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
