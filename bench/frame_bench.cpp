// Frame cost of the engine against a bare SDL loop: 500 sprites and 50 text labels, drawn
// on the same software surface in the same process. The ratio is what matters.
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
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/headless/HeadlessSurface.h"

using namespace engine;

namespace {
constexpr int kSprites = 500, kLabels = 50, kW = 1080, kH = 1920;

std::shared_ptr<Texture> MakeTexture(int seed) {
  auto t = std::make_shared<Texture>();
  t->name = "bench" + std::to_string(seed);
  t->width = t->height = 96;
  t->pixels.resize(96 * 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      int dx = x - 48, dy = y - 48;
      uint32_t a = dx * dx + dy * dy < 44 * 44 ? 255 : 0;
      uint32_t r = (seed * 60 + x) & 255, g = (seed * 110 + y) & 255, b = 200;
      t->pixels[size_t(y * 96 + x)] = r | (g << 8) | (b << 16) | (a << 24);
    }
  return t;
}

struct Layout {
  float x, y;  // centre, screen pixels
};
Layout Place(int i) { return {float(60 + (i * 97) % 960), float(80 + (i * 53) % 1760)}; }

struct Fixture {
  std::unique_ptr<platform::HeadlessSurface> surface;
  std::vector<std::shared_ptr<Texture>> textures;
  std::unique_ptr<World> world;
  DrawList list;
  Fixture() {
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
        g->transform().anchoredPosition = {p.x - kW / 2.f, kH / 2.f - p.y};
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = textures[size_t(i % 5)];
        g->AddComponent<Image>()->sprite = sprite;
      }
      for (int i = 0; i < kLabels; ++i) {
        GameObject* g = GameObject::CreateUI("L", canvas);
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

// The yardstick: the same textures and labels drawn with plain SDL calls.
struct Bare {
  std::vector<SDL_Texture*> tex;
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> labelRects;
  Bare() {
    SDL_Renderer* r = F().surface->renderer().sdl();
    for (auto& t : F().textures) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(t->pixels.data(), t->width, t->height, 32, t->width * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
      SDL_Texture* x = SDL_CreateTextureFromSurface(r, s);
      SDL_SetTextureBlendMode(x, SDL_BLENDMODE_BLEND);
      tex.push_back(x);
      SDL_FreeSurface(s);
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 40);
    for (int i = 0; i < kLabels; ++i) {
      std::string s = "Label " + std::to_string(i);
      SDL_Surface* surf = font ? TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{0, 0, 0, 255}) : nullptr;
      SDL_Texture* t = surf ? SDL_CreateTextureFromSurface(r, surf) : nullptr;
      auto p = Place(i * 7 + 3);
      labelRects.push_back(SDL_Rect{int(p.x) - (surf ? surf->w / 2 : 0), int(p.y) - (surf ? surf->h / 2 : 0),
                                    surf ? surf->w : 0, surf ? surf->h : 0});
      labels.push_back(t);
      if (surf) SDL_FreeSurface(surf);
    }
    if (font) TTF_CloseFont(font);
  }
  void Frame() {
    SDL_Renderer* r = F().surface->renderer().sdl();
    SDL_SetRenderDrawColor(r, 120, 190, 240, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < kSprites; ++i) {
      auto p = Place(i);
      SDL_Rect dst{int(p.x) - 48, int(p.y) - 48, 96, 96};
      SDL_RenderCopy(r, tex[size_t(i % 5)], nullptr, &dst);
    }
    for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i]) SDL_RenderCopy(r, labels[i], nullptr, &labelRects[i]);
    SDL_RenderFlush(r);
  }
};

Bare& B() {
  static Bare b;
  return b;
}

void BM_EngineFrame(benchmark::State& state) {
  for (auto _ : state) EngineFrame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
  for (auto _ : state) B().Frame();
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

// Both loops in one measurement, alternating, so machine noise hits both alike.
void BM_FrameRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double engine = 0, bare = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    EngineFrame();
    auto b = Clock::now();
    B().Frame();
    auto c = Clock::now();
    engine += std::chrono::duration<double>(b - a).count();
    bare += std::chrono::duration<double>(c - b).count();
  }
  state.counters["engine_ms"] = 1000 * engine / double(state.iterations());
  state.counters["bare_ms"] = 1000 * bare / double(state.iterations());
  state.counters["ratio"] = bare > 0 ? engine / bare : 0;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
