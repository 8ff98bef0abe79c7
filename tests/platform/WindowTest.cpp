#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/Pictures.h"
#include "engine/Input.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/Window.h"

using namespace engine;
using platform::Window;
using platform::WindowOptions;

namespace {

struct WindowTest : ::testing::Test {
  void SetUp() override {
    WindowOptions o;
    o.vsync = false;
    o.width = 960;  // wider than the surface's aspect: bars left and right
    o.height = 960;
    win = std::make_unique<Window>(o);
    ASSERT_TRUE(win->ok()) << win->error();
  }
  std::vector<Input::Event> Frame() {
    win->PollEvents();
    std::vector<Input::Event> out;
    for (int i = 0; i < 8; ++i) {
      Input::BeginFrame();
      out.insert(out.end(), Input::FrameEvents().begin(), Input::FrameEvents().end());
    }
    return out;
  }
  void PushMouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.motion.windowID = e.button.windowID = SDL_GetWindowID(win->sdlWindow());
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x, e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = button;
      e.button.x = x, e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.windowID = SDL_GetWindowID(win->sdlWindow());
    e.tfinger.x = x, e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Window> win;
};

}  // namespace

// The window is 960x960 and the surface 1080x1920: the surface shows at half size, 540
// wide, with bars of 210 on either side.
TEST_F(WindowTest, MouseAndFirstFingerArriveInSurfacePixels) {
  using K = Input::Kind;
  PushMouse(SDL_MOUSEMOTION, 300, 300);                      // hovering is not pointing
  PushMouse(SDL_MOUSEBUTTONDOWN, 480, 480, 0, SDL_BUTTON_RIGHT);
  PushMouse(SDL_MOUSEBUTTONDOWN, 480, 480);
  PushMouse(SDL_MOUSEMOTION, 210, 0);
  PushMouse(SDL_MOUSEBUTTONUP, 900, 959);                    // over the bar: kept on the surface
  PushMouse(SDL_MOUSEBUTTONDOWN, 480, 480, SDL_TOUCH_MOUSEID);  // made up from a touch
  PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);                 // a second finger is ignored
  PushFinger(SDL_FINGERMOTION, 8, 0.6f, 0.6f);
  PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 8, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.5f, 0.75f);
  std::vector<Input::Event> got = Frame();
  struct Want {
    K kind;
    float x, y;
  } want[] = {{K::Press, 540, 960}, {K::Move, 0, 0},       {K::Release, 1079, 1918},
              {K::Press, 60, 480},  {K::Move, 540, 960}, {K::Release, 540, 1440}};
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << i;
    EXPECT_NEAR(got[i].pos.x, want[i].x, 1.5f) << i;
    EXPECT_NEAR(got[i].pos.y, want[i].y, 1.5f) << i;
  }
}

TEST_F(WindowTest, LosingFocusReleasesAHeldPointerAndQuitEndsPolling) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 480, 480);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  focus.window.windowID = SDL_GetWindowID(win->sdlWindow());
  SDL_PushEvent(&focus);
  auto got = Frame();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].kind, Input::Kind::Release);
  EXPECT_TRUE(win->PollEvents());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(win->PollEvents());
}

TEST_F(WindowTest, ScreenshotHoldsTheLetterboxedSurfaceAtWindowResolution) {
  DrawList list;
  list.clearColor = Color::RGB8(0, 0, 255);
  Vec2 q[4] = {{0, 1920}, {1080, 1920}, {1080, 960}, {0, 960}};  // the lower half
  list.AddQuad(nullptr, q, {0, 0, 1, 1}, Color::RGB8(255, 0, 0));
  win->Draw(list);
  auto path = std::filesystem::temp_directory_path() / ("sp_window_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(win->Screenshot(path.string()));
  win->Show();
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 540);
  EXPECT_EQ(rgba->h, 960);
  auto at = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
  EXPECT_EQ(at(270, 200)[2], 255);
  EXPECT_EQ(at(270, 700)[0], 255);
  EXPECT_EQ(at(270, 700)[2], 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
}

TEST_F(WindowTest, LabelsAreRenderedAtTheSizeTheyTakeInTheWindow) {
  DrawCmd label;
  label.text = "Level 7";
  label.font = "Comfortaa-Bold";
  label.fontSize = 48;
  label.color = Color::black();
  label.box = {0, 0, 400, 100};
  label.toScreen.d = -1;
  label.toScreen.ty = 1000;
  DrawList list;
  list.AddText(label);
  win->Draw(list);
  auto& cache = win->renderer().text();
  uint64_t renders = cache.renders();
  ASSERT_GT(renders, 0u);
  // The surface shows at half size in this window: the label was made at 24 pixels.
  ASSERT_NE(cache.Get(list.cmds[0], 24), nullptr);
  EXPECT_EQ(cache.renders(), renders);
  cache.Get(list.cmds[0], 48);
  EXPECT_EQ(cache.renders(), renders + 1);
}

// The uploads a left scene drew go with the next scene's first frame, not seconds later with
// the idle ones: two scenes' pictures do not sit on the renderer together.
TEST_F(WindowTest, TheFirstFrameOfANewSceneLetsGoOfWhatTheLeftOneDrew) {
  auto picture = [](uint32_t colour) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>();
    s->texture->width = s->texture->height = 8;
    s->texture->pixels.assign(64, colour);
    return s;
  };
  static std::shared_ptr<Sprite> a, b;
  a = picture(0xff0000ffu);
  b = picture(0xffff0000u);
  auto show = [](const std::shared_ptr<Sprite>& s) {
    auto* r = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
    r->sprite = s;
    r->size = {2, 2};
  };
  World::RegisterScene("WindowTestA", [show] { show(a); });
  World::RegisterScene("WindowTestB", [show] { show(b); });
  World world;
  auto frame = [&] {
    win->PollEvents();
    world.Step(1.f / 60);
    win->Present(world);
  };
  world.LoadSceneNow("WindowTestA");
  frame();
  EXPECT_NE(a->texture->backend, nullptr);
  const size_t uploads = win->renderer().uploads();
  world.LoadSceneNow("WindowTestB");
  frame();
  EXPECT_EQ(a->texture->backend, nullptr) << "the left scene's picture";
  EXPECT_NE(b->texture->backend, nullptr);
  EXPECT_EQ(win->renderer().uploads(), uploads);
  a.reset();
  b.reset();
}

// A frame that would look like the one on screen is neither drawn nor presented, unless the
// window system may have lost or scaled what is on screen.
TEST_F(WindowTest, StillFramesAreSkippedUntilTheWindowIsUncoveredOrResized) {
  World world;
  SpriteRenderer* box = nullptr;
  world.Build([&] { box = GameObject::Create("Box")->AddComponent<SpriteRenderer>(); });
  box->size = {2, 2};
  auto frame = [&] {
    win->PollEvents();
    world.Step(1.f / 60);
    win->Present(world);
    return win->Presented();
  };
  EXPECT_TRUE(frame()) << "the first frame";
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
  box->color = Color(1, 0, 0, 1);
  EXPECT_TRUE(frame()) << "a changed colour";
  EXPECT_FALSE(frame());
  const Uint8 losing[] = {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESIZED,
                          SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED};
  for (Uint8 ev : losing) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    e.window.windowID = SDL_GetWindowID(win->sdlWindow());
    e.window.data1 = 600, e.window.data2 = 900;
    SDL_PushEvent(&e);
    EXPECT_TRUE(frame()) << "window event " << int(ev);
    EXPECT_FALSE(frame()) << "after window event " << int(ev);
  }
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  SDL_PushEvent(&reset);
  EXPECT_TRUE(frame()) << "render targets reset";
  // Moving the window or the pointer hovering over it changes nothing on screen.
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  moved.window.windowID = SDL_GetWindowID(win->sdlWindow());
  SDL_PushEvent(&moved);
  PushMouse(SDL_MOUSEMOTION, 300, 300);
  EXPECT_FALSE(frame());
}

namespace {
std::vector<uint32_t> ReadPixels(SDL_Renderer* r) {
  SDL_Surface* s = platform::ReadRenderer(r);
  std::vector<uint32_t> px = testsupport::PixelsOf(s, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FreeSurface(s);
  return px;
}
}  // namespace

// A scene whose still part is drawn over by one moving picture: four overlapping pictures
// (rotated, one half transparent, one partly off the surface) and a label, then the moving one.
struct LayersScene {
  World world;
  std::vector<std::shared_ptr<Texture>> textures;
  GameObject* moving = nullptr;
  explicit LayersScene(const Window& win) {
    world.screenWidth = win.surfaceWidth();
    world.screenHeight = win.surfaceHeight();
    auto picture = [&](uint32_t pixel) {
      auto t = std::make_shared<Texture>();
      t->width = t->height = 8;
      t->pixels.assign(64, pixel);
      t->pixels[9] = 0x80ffffffu;  // some detail, half transparent
      textures.push_back(t);
      auto s = std::make_shared<Sprite>();
      s->name = "p";
      s->texture = t;
      return s;
    };
    world.Build([&] {
      const uint32_t colours[] = {0xff3050e0u, 0xff20c040u, 0xffe0a020u, 0xc0a040c0u};
      for (int i = 0; i < 4; ++i) {
        auto* sr = GameObject::Create("Still")->AddComponent<SpriteRenderer>();
        sr->sprite = picture(colours[i]);
        sr->size = {3, 2};
        sr->gameObject()->transform().SetLocalPosition({-2.f + i, -2.f + i, 0});
        sr->gameObject()->transform().SetLocalEulerAngles({0, 0, 10.f * i});
      }
      GameObject* canvasGo = GameObject::CreateUI("Canvas");
      canvasGo->AddComponent<Canvas>();
      canvasGo->AddComponent<CanvasScaler>();
      GameObject* l = GameObject::CreateUI("Label", canvasGo);
      l->transform().sizeDelta = {600, 120};
      auto* label = l->AddComponent<Text>();
      label->text = "Level 7";
      label->font = "Comfortaa-Bold";
      label->color = Color::black();
      moving = GameObject::Create("Dragged");
      auto* sr = moving->AddComponent<SpriteRenderer>();
      sr->sprite = picture(0xff1010ffu);
      sr->size = {1, 1};
      sr->sortingOrder = 5;
    });
  }
  // Moves the picture, steps and presents; true when the window drew it over its still layers.
  bool Frame(Window& win, int i) {
    moving->transform().SetLocalPosition({-3 + 0.37f * float(i), 1 - 0.21f * float(i), 0});
    win.PollEvents();
    world.Step(1.f / 60);
    const uint64_t before = win.layerStats().layeredFrames;
    win.Present(world);
    EXPECT_TRUE(win.Presented()) << "frame " << i;
    return win.layerStats().layeredFrames > before;
  }
};

// SDL's software renderer (the one a test window gets) clips a scaled copy differently in a
// texture: scaling the surface into a letterboxed window, it draws every frame in full.
TEST_F(WindowTest, TheSoftwareRendererScalingTheSurfaceDrawsEveryFrameInFull) {
  LayersScene scene(*win);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(scene.Frame(*win, i));
  EXPECT_EQ(win->layerStats().layersDrawn, 0u);
  EXPECT_EQ(win->layerStats().fullFrames, 8u);
}

// A software window exactly the surface's size draws it one to one: there the still part is
// composed once and copied, pixel for pixel what drawing everything gives. Resized, the window
// scales the surface and draws in full; back at its size, or uncovered, it composes afresh.
TEST(SoftwareWindow, ComposesItsStillPartOnlyWhenDrawingOneToOne) {
  Input::Reset();
  WindowOptions o;
  o.vsync = false;
  o.width = o.surfaceWidth = 360;
  o.height = o.surfaceHeight = 640;
  Window win(o);
  ASSERT_TRUE(win.ok()) << win.error();
  ASSERT_TRUE(win.layerStatsEnabled());
  LayersScene scene(win);
  int frame = 0;
  auto samePixels = [&](const char* when) {
    std::vector<uint32_t> shown = ReadPixels(win.renderer().sdl());
    DrawList list;
    BuildDrawList(scene.world, list);
    win.Draw(list);
    std::vector<uint32_t> full = ReadPixels(win.renderer().sdl());
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(shown.size(), full.size());
    size_t diff = 0;
    for (size_t k = 0; k < full.size(); ++k) diff += full[k] != shown[k];
    EXPECT_EQ(diff, 0u) << "pixels that differ " << when << ", frame " << frame;
  };
  auto frames = [&](int n, const char* when) {
    int layered = 0;
    for (int i = 0; i < n; ++i, ++frame) {
      layered += scene.Frame(win, frame);
      samePixels(when);
    }
    return layered;
  };
  auto windowEvent = [&](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(win.sdlWindow());
    SDL_PushEvent(&e);
  };
  EXPECT_EQ(frames(6, "one to one"), 4);
  EXPECT_EQ(win.layerStats().layersDrawn, 1u);

  SDL_SetWindowSize(win.sdlWindow(), 720, 1280);
  EXPECT_EQ(frames(4, "scaled up"), 0) << "scaled, every frame is drawn in full";
  SDL_SetWindowSize(win.sdlWindow(), 360, 640);
  EXPECT_EQ(frames(4, "back at its size"), 2) << "the still part stayed put over two frames first";
  EXPECT_EQ(win.layerStats().layersDrawn, 2u) << "composed afresh";

  windowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_EQ(frames(4, "uncovered"), 2);
  EXPECT_EQ(win.layerStats().layersDrawn, 3u) << "composed afresh once uncovered";
}

// While only the last thing in the frame moves, the still part is drawn once into a texture and
// copied under it; what reaches the window is pixel for pixel what drawing everything gives,
// letterbox bars, pictures and the label included. Needs a GPU renderer: run in a child process
// under Xvfb by the test after it.
TEST_F(WindowTest, DISABLED_AFrameOverItsStillLayersLooksLikeOneDrawnInFull) {
  ASSERT_TRUE(win->layerStatsEnabled()) << "no GPU renderer here";
  LayersScene scene(*win);
  int compared = 0;
  for (int i = 0; i < 12; ++i) {
    if (!scene.Frame(*win, i)) continue;
    std::vector<uint32_t> layered = ReadPixels(win->renderer().sdl());
    DrawList list;
    BuildDrawList(scene.world, list);
    win->Draw(list);
    std::vector<uint32_t> full = ReadPixels(win->renderer().sdl());
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(layered.size(), full.size());
    size_t diff = 0;
    for (size_t k = 0; k < full.size(); ++k) diff += full[k] != layered[k];
    EXPECT_EQ(diff, 0u) << "pixels that differ in frame " << i;
    ++compared;
  }
  EXPECT_GE(compared, 8) << "frames drawn over the still layers";
  EXPECT_EQ(win->layerStats().layersDrawn, 1u) << "the still part drawn once";
}

TEST(XvfbWindow, AFrameOverItsStillLayersLooksLikeOneDrawnInFull) {
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string cmd = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                          self +
                          "' --gtest_also_run_disabled_tests "
                          "--gtest_filter=WindowTest.DISABLED_AFrameOverItsStillLayersLooksLikeOneDrawnInFull >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run it by hand to see why: " << cmd;
}
