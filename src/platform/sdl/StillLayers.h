#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/PresentedFrame.h"

namespace platform {

class Renderer;

// The still part of the frame, drawn once into a texture at the window's resolution. When only
// the last commands of a frame change (an item dragged over the board, a label ticking above
// it), the frames that follow copy that texture and draw just the commands after it: the
// pixels are the same as drawing everything, for the price of one full-screen copy.
//
// Used only where the copy lands pixel for pixel: a GPU renderer (the same pipeline draws into
// the texture and the window) and a surface that fills a whole number of window pixels;
// otherwise every frame is drawn in full.
class StillLayers {
 public:
  StillLayers(SDL_Renderer* sdl, Renderer& renderer, int surfaceWidth, int surfaceHeight);
  ~StillLayers();
  StillLayers(const StillLayers&) = delete;
  StillLayers& operator=(const StillLayers&) = delete;

  // Draws `list` on the window's back buffer (not presented); `shown` is what is on screen.
  void Draw(const engine::DrawList& list, const engine::PresentedFrame& shown);
  // The texture's pixels are gone (the renderer lost its targets).
  void Forget();

  struct Stats {
    uint64_t fullFrames = 0;    // drawn command by command
    uint64_t layeredFrames = 0;  // the texture copied, the moving commands drawn over it
    uint64_t layersDrawn = 0;    // the texture (re)drawn
  };
  const Stats& stats() const { return _stats; }
  size_t layerCommands() const { return _count; }
  bool enabled() const { return _enabled; }

 private:
  bool Fits(int& w, int& h, float& sx, float& sy) const;

  SDL_Renderer* _sdl;
  Renderer& _renderer;
  int _surfaceW, _surfaceH;
  bool _enabled = false;
  SDL_Texture* _tex = nullptr;
  int _w = 0, _h = 0;
  engine::PresentedFrame _layers;  // the list the texture was drawn from
  size_t _count = 0;               // how many of its first commands the texture holds
  size_t _lastStill = 0;           // leading commands the previous frame kept from the one before
  Stats _stats;
};

}  // namespace platform
