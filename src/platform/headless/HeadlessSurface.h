#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/PresentedFrame.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/StillLayers.h"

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

  // Draws a whole frame; its pixels can be read back at once. The leading part of the list
  // that stayed put over the frames drawn before is composed once into a texture and copied
  // (the same pixels as drawing it; see StillLayers), the rest drawn over it.
  void Draw(const engine::DrawList& list);
  // Draws every command of the frame, composing nothing and leaving the composed part as it is.
  void DrawInFull(const engine::DrawList& list);
  // Composition on (the default) or off; off also lets the texture go.
  void SetComposing(bool on) { if (_still) _still->SetEnabled(on); }
  // What the composed part was drawn from is no longer trusted (another scene): the next
  // frames compose it again.
  void ForgetStill() { if (_still) _still->Forget(); }
  StillLayers::Stats stillStats() const { return _still ? _still->stats() : StillLayers::Stats{}; }
  size_t stillCommands() const { return _still ? _still->layerCommands() : 0; }
  engine::Color PixelAt(int x, int y) const;  // transparent black outside the surface
  bool Screenshot(const std::string& path) const;
  Renderer& renderer() { return *_renderer; }

  // How each text of a frame reads: its size on the surface and its contrast against what
  // the frame draws under it (the frame drawn again without its texts, the pixels under the
  // glyphs' block). Texts that a later drawing covers whole are left out.
  struct TextReading {
    const engine::DrawCmd* cmd = nullptr;  // into the list measured
    int px = 0;                            // pixels per em as drawn (after a best fit)
    SDL_Rect block{};                      // the glyphs' block on the surface, clipped to it
    engine::Color under;                   // the median (by luminance) of the pixels under it
    float contrast = 0;                    // the 10th percentile of the pixels' contrast ratios
  };
  std::vector<TextReading> ReadTexts(const engine::DrawList& list);
  SDL_Surface* surface() const { return _surface; }

 private:
  int _w, _h;
  std::string _error;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<StillLayers> _still;
  engine::PresentedFrame _drawn;  // the list the surface was last drawn from by Draw
};

}  // namespace platform
