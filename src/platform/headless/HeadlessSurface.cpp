#include "platform/headless/HeadlessSurface.h"

#include <cstdlib>

#include "engine/Log.h"
#include "platform/sdl/Screenshot.h"

namespace platform {

HeadlessSurface::HeadlessSurface(int width, int height) : _w(width), _h(height) {
  // Whatever else in this process starts SDL video or audio must not reach a display or a
  // sound card either.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (_w <= 0 || _h <= 0) {
    _error = "headless: bad surface size " + std::to_string(_w) + "x" + std::to_string(_h);
    engine::Log::Error(_error);
    return;
  }
  // ARGB8888 is the format SDL's software blitters handle fastest.
  _surface = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (_surface) _sdl = SDL_CreateSoftwareRenderer(_surface);
  if (!_sdl) {
    _error = std::string("headless: cannot make a software renderer: ") + SDL_GetError();
    engine::Log::Error(_error);
    return;
  }
  _renderer = std::make_unique<Renderer>(_sdl);
}

HeadlessSurface::~HeadlessSurface() {
  _renderer.reset();
  if (_sdl) SDL_DestroyRenderer(_sdl);
  if (_surface) SDL_FreeSurface(_surface);
}

void HeadlessSurface::Draw(const engine::DrawList& list) {
  if (!_renderer) return;
  _renderer->Draw(list);
  SDL_RenderFlush(_sdl);
}

engine::Color HeadlessSurface::PixelAt(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _w || y >= _h) return engine::Color::clear();
  uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch +
                                                  x * 4);
  return engine::Color::RGB8(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24));
}

bool HeadlessSurface::Screenshot(const std::string& path) const {
  if (!_surface) return false;
  SDL_RenderFlush(_sdl);
  return SavePNG(_surface, path);
}

}  // namespace platform
