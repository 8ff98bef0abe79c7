#include "platform/FrontEnds.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/World.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/StopSignal.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/sdl/Window.h"

namespace platform {

namespace {

// Nothing is drawn until a screenshot asks: a headless run is as fast as the game allows.
class HeadlessFrontEnd : public FrontEnd {
 public:
  HeadlessFrontEnd(int w, int h, bool composing) : _surface(w, h) { _surface.SetComposing(composing); }
  bool ok() const { return _surface.ok(); }
  const std::string& error() const { return _surface.error(); }

  // No window, so no events: only a stop signal ends the run from outside, and the store
  // is then closed cleanly.
  bool PollEvents() override { return !StopSignalled(); }
  void Present(engine::World&) override {}
  bool Screenshot(engine::World& world, const std::string& file, std::string& err) override {
    engine::BuildDrawList(world, _list);
    // A new scene composes its still part afresh.
    const bool newScene = world.SceneLoadCount() != _drawnSceneLoads;
    if (newScene) _surface.ForgetStill();
    _surface.Draw(_list);
    // A surface drawn only now and then ages nothing by frames: what a scene that was left
    // drew goes with the first picture of the next.
    if (newScene) {
      _drawnSceneLoads = world.SceneLoadCount();
      _surface.renderer().DropWhatTheLastFrameDidNotDraw();
    }
    if (!_surface.Screenshot(file)) {
      err = "cannot write screenshot " + file;
      return false;
    }
    return true;
  }
  bool ReadTexts(engine::World& world, std::vector<TextSample>& out, std::string&) override {
    engine::BuildDrawList(world, _list);
    for (const HeadlessSurface::TextReading& r : _surface.ReadTexts(_list)) {
      TextSample s;
      s.path = r.cmd->owner ? world.PathOf(r.cmd->owner) : "";
      s.text = r.cmd->text;
      s.px = r.px;
      s.x = r.block.x, s.y = r.block.y, s.w = r.block.w, s.h = r.block.h;
      s.color = r.cmd->color;
      s.under = r.under;
      s.contrast = r.contrast;
      out.push_back(std::move(s));
    }
    return true;
  }

 private:
  HeadlessSurface _surface;
  engine::DrawList _list;
  int _drawnSceneLoads = -1;
};

}  // namespace

std::unique_ptr<FrontEnd> MakeFrontEnd(const LaunchOptions& o, engine::World& world, std::string& err) {
  // SHELFPOP_COMPOSE=0 draws every frame in full, to hold the composed frames against.
  const char* compose = std::getenv("SHELFPOP_COMPOSE");
  const bool composing = !(compose && std::string(compose) == "0");
  if (o.headless) {
    auto fe = std::make_unique<HeadlessFrontEnd>(world.screenWidth, world.screenHeight, composing);
    if (!fe->ok()) {
      err = "cannot make the headless surface: " + fe->error();
      return nullptr;
    }
    return fe;
  }
  // Half the reference size fits most desktops; --screen asks for a size of its own.
  int ww = o.screenGiven ? o.screenWidth : o.screenWidth / 2, wh = o.screenGiven ? o.screenHeight : o.screenHeight / 2;
  WindowOptions wo;
  wo.width = ww;
  wo.height = wh;
  wo.surfaceWidth = world.screenWidth;
  wo.surfaceHeight = world.screenHeight;
  wo.fullscreen = o.fullscreen;
  auto fe = std::make_unique<Window>(wo);
  if (!fe->ok()) {
    err = fe->error();
    return nullptr;
  }
  fe->SetComposing(composing);
  return fe;
}

}  // namespace platform
