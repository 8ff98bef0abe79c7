// The yardstick for memory: a plain SDL program that opens a window like the game's and
// shows one full-screen picture (the game's drawing surface, 1080x1920, uploaded once) for
// about a second of vsynced frames, then exits.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                   SDL_WINDOW_RESIZABLE);
  if (!w) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) return 1;
  SDL_RenderSetLogicalSize(r, 1080, 1920);
  const int pw = 1080, ph = 1920;
  std::vector<uint32_t> pixels(size_t(pw) * ph);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      pixels[size_t(y) * pw + x] = 0xff000000u | uint32_t(120 + y * 100 / ph) << 16 | uint32_t(190 - x * 60 / pw) << 8 | 240u;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
  if (!t) return 1;
  SDL_UpdateTexture(t, nullptr, pixels.data(), pw * 4);
  std::vector<uint32_t>().swap(pixels);
  for (int i = 0; i < 60; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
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
