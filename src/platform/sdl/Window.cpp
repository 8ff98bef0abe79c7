#include "platform/sdl/Window.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/sdl/Screenshot.h"

namespace platform {

Window::Window(const WindowOptions& opts) : _opts(opts) {
  auto fail = [&](const std::string& what) {
    _error = "window: " + what + ": " + SDL_GetError();
    engine::Log::Error(_error);
  };
  if (_opts.width <= 0 || _opts.height <= 0 || _opts.surfaceWidth <= 0 || _opts.surfaceHeight <= 0) {
    _error = "window: bad size";
    engine::Log::Error(_error);
    return;
  }
  _video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!_video) {
    fail("cannot start SDL video");
    return;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (_opts.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  _window = SDL_CreateWindow(_opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _opts.width,
                             _opts.height, flags);
  if (!_window) {
    fail("cannot open a window");
    return;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (_opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  _sdl = SDL_CreateRenderer(_window, -1, rflags);
  if (!_sdl) {
    engine::Log::Debug(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_sdl) {
    fail("cannot make a renderer");
    return;
  }
  // SDL letterboxes the surface into the window and maps mouse and finger positions back
  // into surface pixels from here on.
  SDL_RenderSetLogicalSize(_sdl, _opts.surfaceWidth, _opts.surfaceHeight);
  _renderer = std::make_unique<Renderer>(_sdl);
  _layers = std::make_unique<StillLayers>(_sdl, *_renderer, _opts.surfaceWidth, _opts.surfaceHeight);
}

Window::~Window() {
  _layers.reset();
  _renderer.reset();
  if (_sdl) SDL_DestroyRenderer(_sdl);
  if (_window) SDL_DestroyWindow(_window);
  if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Pointer(int kind, float x, float y) {
  x = std::clamp(x, 0.f, float(_opts.surfaceWidth - 1));
  y = std::clamp(y, 0.f, float(_opts.surfaceHeight - 1));
  _last = {x, y};
  engine::Input::Queue(engine::Input::Kind(kind), _last);
}

bool Window::HandleEvent(const SDL_Event& e) {
  using K = engine::Input::Kind;
  switch (e.type) {
    case SDL_QUIT:
      _quit = true;
      break;
    // Mouse events that SDL makes up from touches are dropped: the finger events say it all.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !_fingerHeld) {
        _mouseHeld = true;
        Pointer(int(K::Press), float(e.button.x), float(e.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _mouseHeld) {
        _mouseHeld = false;
        Pointer(int(K::Release), float(e.button.x), float(e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseHeld) Pointer(int(K::Move), float(e.motion.x), float(e.motion.y));
      break;
    // Finger positions arrive as fractions of the surface (SDL has already taken the
    // letterbox off); the first finger down is the pointer until it lifts.
    case SDL_FINGERDOWN:
      if (!_fingerHeld && !_mouseHeld) {
        _fingerHeld = true;
        _finger = e.tfinger.fingerId;
        Pointer(int(K::Press), e.tfinger.x * float(_opts.surfaceWidth - 1), e.tfinger.y * float(_opts.surfaceHeight - 1));
      }
      break;
    case SDL_FINGERMOTION:
      if (_fingerHeld && e.tfinger.fingerId == _finger)
        Pointer(int(K::Move), e.tfinger.x * float(_opts.surfaceWidth - 1), e.tfinger.y * float(_opts.surfaceHeight - 1));
      break;
    case SDL_FINGERUP:
      if (_fingerHeld && e.tfinger.fingerId == _finger) {
        _fingerHeld = false;
        Pointer(int(K::Release), e.tfinger.x * float(_opts.surfaceWidth - 1),
                e.tfinger.y * float(_opts.surfaceHeight - 1));
      }
      break;
    // Escape on a desktop stands for the phone's back key.
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) engine::Input::QueueBack();
      // F5 builds the running scene again from its data files, so a layout edit shows at once.
      if (!e.key.repeat && e.key.keysym.sym == SDLK_F5) engine::Input::QueueReload();
      break;
    // The renderer lost its targets (or all its textures): what is on screen is gone too.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      _shown.Forget();
      if (_layers) _layers->Forget();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && _sdl)
        SDL_RenderSetLogicalSize(_sdl, _opts.surfaceWidth, _opts.surfaceHeight);
      // The window system may have dropped or scaled what was on screen: the next frame is
      // drawn whatever it holds.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          _shown.Forget();
          // The still part is composed again too: cheap once, and nothing it held can linger.
          if (_layers) _layers->Forget();
          break;
        default:
          break;
      }
      // Coming back from another app: what a phone calls returning to the foreground.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        if (_hadFocus) ++engine::App::resumeCount;
        _hadFocus = true;
      }
      // A press that loses the window (switching away mid-drag) would otherwise stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (_mouseHeld || _fingerHeld)) {
        _mouseHeld = _fingerHeld = false;
        Pointer(int(K::Release), _last.x, _last.y);
      }
      break;
    default:
      break;
  }
  return !_quit;
}

bool Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !_quit;
}

void Window::Draw(const engine::DrawList& list) {
  if (_renderer) _renderer->Draw(list);
}

void Window::Show() {
  if (_sdl) SDL_RenderPresent(_sdl);
}

void Window::Present(engine::World& world) {
  _presented = false;
  if (!_renderer) return;
  engine::BuildDrawList(world, _list);
  if (!_shown.Differs(_list)) return;
  if (world.SceneLoadCount() != _drawnSceneLoads) _layers->Forget();  // a new scene composes afresh
  _layers->Draw(_list, _shown);
  SDL_RenderPresent(_sdl);
  _shown.Remember(_list);
  _presented = true;
  // What a scene that was left drew goes once the next scene's first frame is up, not seconds
  // later with the idle ones: the labels and uploads of two scenes never pile up together.
  if (world.SceneLoadCount() != _drawnSceneLoads) {
    _drawnSceneLoads = world.SceneLoadCount();
    _renderer->DropWhatTheLastFrameDidNotDraw();
  }
}

bool Window::Screenshot(const std::string& path) {
  if (!_sdl) return false;
  SDL_Surface* s = ReadRenderer(_sdl);
  bool ok = s && SavePNG(s, path);
  if (s) SDL_FreeSurface(s);
  return ok;
}

bool Window::Screenshot(engine::World& world, const std::string& file, std::string& err) {
  if (!_renderer) {
    err = _error.empty() ? "no window" : _error;
    return false;
  }
  engine::BuildDrawList(world, _list);
  _renderer->Draw(_list);
  if (!Screenshot(file)) {
    err = "cannot write screenshot " + file;
    return false;
  }
  return true;
}

}  // namespace platform
