// The yardstick for the window's CPU use: a plain SDL program that shows one full-screen
// picture the way the game's window does (same window, same vsync renderer, same surface
// letterboxed into it), clearing and copying it on every refresh until it is told to stop.
// With the argument `window` the picture is made at the window's own size and copied one to
// one, the cheapest full-screen copy there is.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const bool windowSized = argc > 1 && std::string(argv[1]) == "window";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) return 1;
  int ow = 540, oh = 960;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  const int sw = windowSized ? ow : 1080, sh = windowSized ? oh : 1920;
  if (!windowSized) SDL_RenderSetLogicalSize(r, sw, sh);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A sky gradient, made once: the picture is uploaded once and copied every frame.
  std::vector<uint32_t> px(size_t(sw) * sh);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x)
      px[size_t(y) * sw + x] = 0xff000000u | uint32_t(240 - y * 120 / sh) << 16 | uint32_t(190 - y * 48 / sh) << 8 | uint32_t(120 + x * 54 / sw);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sw, sh);
  if (!t || SDL_UpdateTexture(t, nullptr, px.data(), sw * 4) != 0) return 1;
  for (bool run = true; run;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) run = false;
    SDL_SetRenderDrawColor(r, 120, 190, 240, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
  }
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
