// Drawing a busy frame (500 item pictures over 10 textures and 50 labels) through the
// platform Renderer, against a bare SDL loop that draws the same pictures and the same
// pre-rendered labels with SDL_RenderCopy. Both on the headless software renderer at the
// reference size, which is what automation and the benchmarks run on.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/headless/HeadlessSurface.h"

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

void BM_PlatformRenderer(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform::HeadlessSurface surface(kW, kH);
  auto textures = MakeTextures();
  DrawList list;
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
  for (auto _ : state) surface.Draw(list);
  state.counters["calls/frame"] =
      double(surface.renderer().stats().sdlCalls) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PlatformRenderer)->Unit(benchmark::kMillisecond);

void BM_BareSDL(benchmark::State& state) {
  if (TTF_Init() != 0) return state.SkipWithError("no SDL_ttf");
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  auto textures = MakeTextures();
  std::vector<SDL_Texture*> sdlTex;
  for (auto& t : textures) {
    SDL_Texture* s = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    std::vector<uint32_t> argb(t->pixels.size());
    SDL_ConvertPixels(t->width, t->height, SDL_PIXELFORMAT_RGBA32, t->pixels.data(), t->width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), t->width * 4);
    SDL_UpdateTexture(s, nullptr, argb.data(), t->width * 4);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(s, SDL_ScaleModeLinear);
    sdlTex.push_back(s);
  }
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 40);
  if (!font) return state.SkipWithError("no font");
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> labelRects;
  for (int i = 0; i < kLabels; ++i) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, LabelText(i).c_str(), SDL_Color{60, 40, 20, 255});
    labels.push_back(SDL_CreateTextureFromSurface(r, s));
    SDL_Rect box = LabelRect(i);
    labelRects.push_back({box.x + (box.w - s->w) / 2, box.y + (box.h - s->h) / 2, s->w, s->h});
    SDL_FreeSurface(s);
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 120, 190, 240, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < kSprites; ++i) {
      SDL_Rect d = SpriteRect(i);
      SDL_RenderCopy(r, sdlTex[size_t(i * 7 % kTextures)], nullptr, &d);
    }
    for (int i = 0; i < kLabels; ++i) SDL_RenderCopy(r, labels[size_t(i)], nullptr, &labelRects[size_t(i)]);
    SDL_RenderFlush(r);
  }
  for (auto* t : labels) SDL_DestroyTexture(t);
  for (auto* t : sdlTex) SDL_DestroyTexture(t);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  TTF_Quit();
}
BENCHMARK(BM_BareSDL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
