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
// the texture and the window) and a surface that fills a whole number of window pixels, or
// SDL's software renderer drawing the surface one to one (no scale, no letterbox: the headless
// surface, a window exactly the surface's size) into a texture of its output's own format;
// otherwise every frame is drawn in full.
class StillLayers {
 public:
  // `format`: the pixel format of what the renderer draws into; 0 takes the window's.
  StillLayers(SDL_Renderer* sdl, Renderer& renderer, int surfaceWidth, int surfaceHeight, Uint32 format = 0);
  ~StillLayers();
  StillLayers(const StillLayers&) = delete;
  StillLayers& operator=(const StillLayers&) = delete;

  // Draws `list` on the window's back buffer (not presented); `shown` is what is on screen.
  void Draw(const engine::DrawList& list, const engine::PresentedFrame& shown);
  // The texture's pixels are gone (the renderer lost its targets), or what they were drawn
  // from is no longer trusted (another scene, the window uncovered or resized).
  void Forget();
  // Off: every frame is drawn in full (and the texture goes).
  void SetEnabled(bool on);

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
  void DrawInFull(const engine::DrawList& list);

  SDL_Renderer* _sdl;
  Renderer& _renderer;
  int _surfaceW, _surfaceH;
  Uint32 _format;
  bool _capable = false;   // the renderer can draw into a texture that matches its output
  bool _software = false;  // SDL's software renderer: only one to one
  bool _enabled = false;
  SDL_Texture* _tex = nullptr;
  int _w = 0, _h = 0;
  engine::PresentedFrame _layers;  // the list the texture was drawn from
  size_t _count = 0;               // how many of its first commands the texture holds
  size_t _lastStill = 0;           // leading commands the previous frame kept from the one before
  Stats _stats;
};

}  // namespace platform
