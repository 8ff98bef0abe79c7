#include "platform/sdl/StillLayers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdl/Renderer.h"

namespace platform {

StillLayers::StillLayers(SDL_Renderer* sdl, Renderer& renderer, int surfaceWidth, int surfaceHeight, Uint32 format)
    : _sdl(sdl), _renderer(renderer), _surfaceW(surfaceWidth), _surfaceH(surfaceHeight), _format(format) {
  SDL_RendererInfo info{};
  _capable = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  // SDL's software renderer clips a stretched copy at a texture's edge a pixel off from where
  // it clips at the window's letterbox: there the layers serve only while the surface is
  // drawn one to one, into a texture of the output's own format, so that blending into the
  // texture rounds as blending into the output does.
  _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
#ifdef __EMSCRIPTEN__
  // The page's canvas came out stuck on an earlier frame with the layers drawn into a texture;
  // until that is understood the browser draws every changed frame in full.
  _capable = false;
#endif
  _enabled = _capable;
}

StillLayers::~StillLayers() { Forget(); }

void StillLayers::Forget() {
  if (_count > 0) _renderer.ReleaseHold();
  if (_tex) SDL_DestroyTexture(_tex);
  _tex = nullptr;
  _w = _h = 0;
  _count = 0;
  _lastStill = 0;
  _layers.Forget();
}

void StillLayers::SetEnabled(bool on) {
  _enabled = on && _capable;
  if (!_enabled) Forget();
}

bool StillLayers::Fits(int& w, int& h, float& sx, float& sy) const {
  SDL_RenderGetScale(_sdl, &sx, &sy);
  if (_software) {
    // One to one only: no scale, and the surface is the whole output (no letterbox bars).
    int ow = 0, oh = 0;
    SDL_Rect vp{};
    SDL_RenderGetViewport(_sdl, &vp);
    if (sx != 1 || sy != 1 || SDL_GetRendererOutputSize(_sdl, &ow, &oh) != 0 || ow != _surfaceW || oh != _surfaceH ||
        vp.x != 0 || vp.y != 0 || vp.w != _surfaceW || vp.h != _surfaceH)
      return false;
    w = _surfaceW, h = _surfaceH;
    return w > 0 && h > 0;
  }
  const float fw = float(_surfaceW) * sx, fh = float(_surfaceH) * sy;
  w = int(std::lround(fw));
  h = int(std::lround(fh));
  return w > 0 && h > 0 && std::fabs(fw - float(w)) < 1e-3f && std::fabs(fh - float(h)) < 1e-3f;
}

void StillLayers::DrawInFull(const engine::DrawList& list) {
  ++_stats.fullFrames;
  _renderer.Draw(list);
}

void StillLayers::Draw(const engine::DrawList& list, const engine::PresentedFrame& shown) {
  const size_t n = list.cmds.size();
  int w = 0, h = 0;
  float sx = 1, sy = 1;
  if (!_enabled || !Fits(w, h, sx, sy)) {
    Forget();
    return DrawInFull(list);
  }
  const size_t still = shown.CommonPrefix(list);
  const size_t stillBefore = std::exchange(_lastStill, still);
  const size_t steady = std::min(still, stillBefore);  // stayed put over two frames running
  const bool usable = _tex && _w == w && _h == h && _count > 0 && _layers.CommonPrefix(list) >= _count;
  // A part that has since stayed put over more of the frame (after a change low in it) is
  // composed again, larger, so the frames after draw less.
  if (!usable || steady > _count) {
    // What the texture holds is stale: its pictures and labels are no longer on screen.
    if (_count > 0) _renderer.ReleaseHold();
    _count = 0;
    _layers.Forget();
    // Worth a texture only when the same leading part stayed put over two frames running and
    // holds most of the frame.
    const size_t k = steady;
    if (k == 0 || k * 2 < n) return DrawInFull(list);
    if (!_tex || _w != w || _h != h) {
      if (_tex) SDL_DestroyTexture(_tex);
      _tex = nullptr;
      _w = _h = 0;
      // The output's own format: blending into the texture then stores what the output would.
      Uint32 format = _format;
      if (format == SDL_PIXELFORMAT_UNKNOWN) {
        SDL_Window* win = SDL_RenderGetWindow(_sdl);
        format = win ? SDL_GetWindowPixelFormat(win) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
      }
      if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGB888;
      _tex = SDL_CreateTexture(_sdl, format, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!_tex) return DrawInFull(list);
      SDL_SetTextureBlendMode(_tex, SDL_BLENDMODE_NONE);
      _w = w, _h = h;
    }
    // A target starts with a scale of 1: drawing at the window's scale gives the glyph sizes
    // and edges of drawing straight into the window.
    if (SDL_SetRenderTarget(_sdl, _tex) != 0) {
      Forget();
      return DrawInFull(list);
    }
    SDL_RenderSetScale(_sdl, sx, sy);
    _renderer.BeginHold();
    _renderer.Draw(list, 0, k, true, false);
    _renderer.EndHoldDrawing();
    SDL_SetRenderTarget(_sdl, nullptr);
    _layers.Remember(list);
    _count = k;
    ++_stats.layersDrawn;
  }
  ++_stats.layeredFrames;
  // One to one, the copy covers the whole output; otherwise the clear colour fills the
  // letterbox bars first.
  if (!_software) _renderer.Draw(list, 0, 0, true, false);
  const SDL_Rect dst{0, 0, _surfaceW, _surfaceH};
  SDL_RenderCopy(_sdl, _tex, nullptr, &dst);
  _renderer.Draw(list, _count, n, false);
}

}  // namespace platform
