#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/PresentedFrame.h"
#include "platform/FrontEnd.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/StillLayers.h"

namespace platform {

struct WindowOptions {
  int width = 540, height = 960;                  // window size at start, screen points
  int surfaceWidth = 1080, surfaceHeight = 1920;  // the game's drawing surface, pixels
  bool fullscreen = false;                        // desktop-sized, no mode change
  bool vsync = true;
  std::string title = "ShelfPop";
};

// The game in a resizable window: the drawing surface is letterboxed into it at its own
// aspect, and the left mouse button or the first finger is the primary pointer, reported to
// engine::Input in surface pixels.
class Window : public FrontEnd {
 public:
  explicit Window(const WindowOptions& opts = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return _renderer != nullptr; }
  const std::string& error() const { return _error; }

  // FrontEnd: events, a whole frame from the world, a screenshot of the world's frame.
  // Present draws and shows the frame only when it would look different from the one on
  // screen, or when the window lost its pixels (uncovered, resized, shown again).
  bool PollEvents() override;
  void Present(engine::World& world) override;
  bool Presented() const override { return _presented; }
  bool Screenshot(engine::World& world, const std::string& file, std::string& err) override;

  // One event, as PollEvents handles it; false once quitting was asked for.
  bool HandleEvent(const SDL_Event& e);
  void Draw(const engine::DrawList& list);
  void Show();  // presents what was drawn (waits for the display's refresh under vsync)
  // Writes what was drawn since the last Show, at the window's resolution.
  bool Screenshot(const std::string& path);

  bool quitRequested() const { return _quit; }
  int surfaceWidth() const { return _opts.surfaceWidth; }
  int surfaceHeight() const { return _opts.surfaceHeight; }
  SDL_Window* sdlWindow() const { return _window; }
  Renderer& renderer() { return *_renderer; }
  const StillLayers::Stats& layerStats() const { return _layers->stats(); }
  bool layerStatsEnabled() const { return _layers && _layers->enabled(); }
  // Off: every frame is drawn in full, the still part composed nowhere.
  void SetComposing(bool on) { if (_layers) _layers->SetEnabled(on); }

 private:
  void Pointer(int kind, float x, float y);

  WindowOptions _opts;
  std::string _error;
  bool _video = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<StillLayers> _layers;
  engine::DrawList _list;
  engine::PresentedFrame _shown;  // what is on screen now
  bool _presented = false;        // the last Present showed a frame
  int _drawnSceneLoads = 0;       // the world's scene loads when the last frame was drawn
  bool _quit = false;
  bool _hadFocus = false;  // the first focus is the start, not a return
  bool _mouseHeld = false;
  bool _fingerHeld = false;
  SDL_FingerID _finger = 0;
  engine::Vec2 _last;  // where the pointer was last reported
};

}  // namespace platform
