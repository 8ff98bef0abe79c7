#include "platform/FrontEnds.h"

#include <SDL.h>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/render/SceneRenderer.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

namespace platform {

namespace {

// SDL turns SIGINT and SIGTERM into a quit event; honouring it lets a killed runner close
// the store cleanly.
bool QuitRequested() {
  SDL_PumpEvents();
  SDL_Event e;
  bool quit = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) quit = true;
  return quit;
}

// Nothing is drawn until a screenshot asks: a headless run is as fast as the game allows.
class HeadlessFrontEnd : public FrontEnd {
 public:
  HeadlessFrontEnd(int w, int h) : _surface(w, h) {}
  bool ok() const { return _surface.ok(); }
  const std::string& error() const { return _surface.error(); }

  bool PollEvents() override { return !QuitRequested(); }
  void Present(engine::World&) override {}
  bool Screenshot(engine::World& world, const std::string& file, std::string& err) override {
    engine::BuildDrawList(world, _list);
    _surface.Draw(_list);
    if (!_surface.Screenshot(file)) {
      err = "cannot write screenshot " + file;
      return false;
    }
    return true;
  }

 private:
  HeadlessSurface _surface;
  engine::DrawList _list;
};

// A resizable window letterboxed to the drawing surface's aspect. The renderer's logical
// size is the world's screen, so the game lays out the same as headless and SDL hands us
// pointer positions already in those pixels (touches arrive as the mouse).
class WindowFrontEnd : public FrontEnd {
 public:
  WindowFrontEnd(int logicalW, int logicalH, int windowW, int windowH, bool fullscreen) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    _window = SDL_CreateWindow("ShelfPop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW, windowH, flags);
    if (!_window) {
      _error = std::string("cannot open a window: ") + SDL_GetError();
      return;
    }
    _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_sdl) _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdl) {
      _error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
      return;
    }
    SDL_RenderSetLogicalSize(_sdl, logicalW, logicalH);
    _renderer = std::make_unique<Renderer>(_sdl);
  }
  ~WindowFrontEnd() override {
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
  }
  bool ok() const { return _renderer != nullptr; }
  const std::string& error() const { return _error; }

  bool PollEvents() override {
    using engine::Input;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) Input::Queue(Input::Kind::Press, {float(e.button.x), float(e.button.y)});
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT)
            Input::Queue(Input::Kind::Release, {float(e.button.x), float(e.button.y)});
          break;
        case SDL_MOUSEMOTION: Input::Queue(Input::Kind::Move, {float(e.motion.x), float(e.motion.y)}); break;
        default: break;
      }
    }
    return open;
  }
  void Present(engine::World& world) override {
    Draw(world);
    SDL_RenderPresent(_sdl);
  }
  bool Screenshot(engine::World& world, const std::string& file, std::string& err) override {
    Draw(world);
    SDL_Surface* shot = ReadRenderer(_sdl);
    bool ok = shot && SavePNG(shot, file);
    if (shot) SDL_FreeSurface(shot);
    if (!ok) err = "cannot write screenshot " + file;
    return ok;
  }

 private:
  void Draw(engine::World& world) {
    engine::BuildDrawList(world, _list);
    _renderer->Draw(_list);
  }
  SDL_Window* _window = nullptr;
  SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<Renderer> _renderer;
  engine::DrawList _list;
  std::string _error;
};

}  // namespace

std::unique_ptr<FrontEnd> MakeFrontEnd(const LaunchOptions& o, engine::World& world, std::string& err) {
  if (o.headless) {
    auto fe = std::make_unique<HeadlessFrontEnd>(world.screenWidth, world.screenHeight);
    if (!fe->ok()) {
      err = "cannot make the headless surface: " + fe->error();
      return nullptr;
    }
    return fe;
  }
  // Half the reference size fits most desktops; --screen asks for a size of its own.
  int ww = o.screenGiven ? o.screenWidth : o.screenWidth / 2, wh = o.screenGiven ? o.screenHeight : o.screenHeight / 2;
  auto fe = std::make_unique<WindowFrontEnd>(world.screenWidth, world.screenHeight, ww, wh, o.fullscreen);
  if (!fe->ok()) {
    err = fe->error();
    return nullptr;
  }
  return fe;
}

}  // namespace platform
