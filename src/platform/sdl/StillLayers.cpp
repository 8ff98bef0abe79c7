#include "platform/sdl/StillLayers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdl/Renderer.h"

namespace platform {

StillLayers::StillLayers(SDL_Renderer* sdl, Renderer& renderer, int surfaceWidth, int surfaceHeight)
    : _sdl(sdl), _renderer(renderer), _surfaceW(surfaceWidth), _surfaceH(surfaceHeight) {
  // SDL's software renderer clips a stretched copy at a texture's edge a pixel off from where
  // it clips at the window's letterbox, and blends into a texture with its own rounding: there
  // the layered frame would not match, so it draws every frame in full.
  SDL_RendererInfo info{};
  _enabled = SDL_GetRendererInfo(sdl, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) &&
             (info.flags & SDL_RENDERER_TARGETTEXTURE);
#ifdef __EMSCRIPTEN__
  // The page's canvas came out stuck on an earlier frame with the layers drawn into a texture;
  // until that is understood the browser draws every changed frame in full.
  _enabled = false;
#endif
}

StillLayers::~StillLayers() { Forget(); }

void StillLayers::Forget() {
  if (_tex) SDL_DestroyTexture(_tex);
  _tex = nullptr;
  _w = _h = 0;
  _count = 0;
  _layers.Forget();
}

bool StillLayers::Fits(int& w, int& h, float& sx, float& sy) const {
  SDL_RenderGetScale(_sdl, &sx, &sy);
  const float fw = float(_surfaceW) * sx, fh = float(_surfaceH) * sy;
  w = int(std::lround(fw));
  h = int(std::lround(fh));
  return w > 0 && h > 0 && std::fabs(fw - float(w)) < 1e-3f && std::fabs(fh - float(h)) < 1e-3f;
}

void StillLayers::Draw(const engine::DrawList& list, const engine::PresentedFrame& shown) {
  const size_t n = list.cmds.size();
  const size_t still = shown.CommonPrefix(list);
  const size_t stillBefore = std::exchange(_lastStill, still);
  int w = 0, h = 0;
  float sx = 1, sy = 1;
  if (!_enabled || !Fits(w, h, sx, sy)) {
    Forget();
    ++_stats.fullFrames;
    _renderer.Draw(list);
    return;
  }
  const bool usable = _tex && _w == w && _h == h && _count > 0 && _layers.CommonPrefix(list) >= _count;
  if (!usable) {
    // Worth a texture only when the same leading part stayed put over two frames running and
    // holds most of the frame.
    const size_t k = std::min(still, stillBefore);
    if (k == 0 || k * 2 < n) {
      ++_stats.fullFrames;
      _renderer.Draw(list);
      return;
    }
    if (!_tex || _w != w || _h != h) {
      Forget();
      // The window's own format: blending into the texture then stores what the window would.
      SDL_Window* win = SDL_RenderGetWindow(_sdl);
      Uint32 format = win ? SDL_GetWindowPixelFormat(win) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
      if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGB888;
      _tex = SDL_CreateTexture(_sdl, format, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!_tex) {
        ++_stats.fullFrames;
        _renderer.Draw(list);
        return;
      }
      SDL_SetTextureBlendMode(_tex, SDL_BLENDMODE_NONE);
      _w = w, _h = h;
    }
    // A target starts with a scale of 1: drawing at the window's scale gives the glyph sizes
    // and edges of drawing straight into the window.
    if (SDL_SetRenderTarget(_sdl, _tex) != 0) {
      Forget();
      ++_stats.fullFrames;
      _renderer.Draw(list);
      return;
    }
    SDL_RenderSetScale(_sdl, sx, sy);
    _renderer.Draw(list, 0, k, true);
    SDL_SetRenderTarget(_sdl, nullptr);
    _layers.Remember(list);
    _count = k;
    ++_stats.layersDrawn;
  }
  ++_stats.layeredFrames;
  _renderer.Draw(list, 0, 0, true);  // the clear colour, also in the letterbox bars
  const SDL_Rect dst{0, 0, _surfaceW, _surfaceH};
  SDL_RenderCopy(_sdl, _tex, nullptr, &dst);
  _renderer.Draw(list, _count, n, false);
}

}  // namespace platform
