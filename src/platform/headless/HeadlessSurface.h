#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "platform/sdl/Renderer.h"

namespace platform {

// Drawing without a window: SDL's software renderer on a surface in memory, the same
// Renderer as the window's. Needs no display and no sound card.
class HeadlessSurface {
 public:
  explicit HeadlessSurface(int width = 1080, int height = 1920);
  ~HeadlessSurface();
  HeadlessSurface(const HeadlessSurface&) = delete;
  HeadlessSurface& operator=(const HeadlessSurface&) = delete;

  bool ok() const { return _renderer != nullptr; }
  const std::string& error() const { return _error; }
  int width() const { return _w; }
  int height() const { return _h; }

  // Draws a whole frame; its pixels can be read back at once.
  void Draw(const engine::DrawList& list);
  engine::Color PixelAt(int x, int y) const;  // transparent black outside the surface
  bool Screenshot(const std::string& path) const;
  Renderer& renderer() { return *_renderer; }
  SDL_Surface* surface() const { return _surface; }

 private:
  int _w, _h;
  std::string _error;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<Renderer> _renderer;
};

}  // namespace platform
