#include <functional>

#include "UiFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/RectUtility.h"

using namespace uitest;

namespace {
void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-2) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-2) << "y";
  EXPECT_NEAR(got.w, want.w, 1e-2) << "w";
  EXPECT_NEAR(got.h, want.h, 1e-2) << "h";
}
}  // namespace

struct ScaleCase {
  float w, h, match, expected;
};

TEST(CanvasScalerTest, ScaleFactorFollowsWidthHeightMatch) {
  const ScaleCase cases[] = {
      {1080, 1920, 0, 1},
      {1080, 1920, 1, 1},
      {540, 960, 0, 0.5f},
      {540, 960, 0.5f, 0.5f},
      {540, 960, 1, 0.5f},
      {1080, 1080, 0, 1},
      {1080, 1080, 1, 0.5625f},
      {1080, 1080, 0.5f, 0.75f},
      {2160, 1920, 0, 2},
      {2160, 1920, 1, 1},
      {2160, 1920, 0.5f, 1.41421356f},
      {720, 1920, 0.25f, 0.7377880f},  // 2^(0.75*log2(2/3))
  };
  CanvasScaler s;
  for (const auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFactorFor(c.w, c.h), c.expected, 1e-5) << c.w << "x" << c.h << " match " << c.match;
  }
}

// A portrait layout in a landscape window follows the height, so all of it stays on screen;
// on a screen as narrow as the reference or narrower the match is kept.
TEST(CanvasScalerTest, HeightWhenWideFollowsTheHeightOnlyOnWideScreens) {
  struct Case {
    float w, h, match, expected;
  } cases[] = {
      {1000, 700, 0, 700.f / 1920},     // landscape: by the height, though the match says width
      {1080, 1080, 0.25f, 1080.f / 1920},
      {540, 960, 0, 0.5f},              // the reference's aspect: either way the same
      {360, 780, 0, 360.f / 1080},      // a tall phone keeps following the width
      {360, 780, 1, 780.f / 1920},
  };
  CanvasScaler s;
  s.heightWhenWide = true;
  for (const auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFactorFor(c.w, c.h), c.expected, 1e-5) << c.w << "x" << c.h << " match " << c.match;
  }
}

struct CanvasTest : UiFixture {};

TEST_F(CanvasTest, RootCanvasCoversTheScreenInCameraSpace) {
  MakeCanvas(1080, 1080, 1);  // scale factor 0.5625: the canvas is 1920 units square
  EXPECT_NEAR(canvas->scaleFactor(), 0.5625f, 1e-5);
  EXPECT_NEAR(canvasGo->transform().size().x, 1920, 1e-2);
  EXPECT_NEAR(canvasGo->transform().size().y, 1920, 1e-2);
  ExpectRect(ScreenRectOf(canvasGo->transform()), {0, 0, 1080, 1080});
  // Ten world units over the screen height, whatever the scale factor.
  EXPECT_NEAR(canvasGo->transform().lossyScale().x * 1920, 10, 1e-4);

  // A moved camera takes the canvas along, and a resize follows in the next frame.
  world.Build([&] {
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({3, -2, -10});
  });
  world.screenWidth = 540;
  world.screenHeight = 960;
  Step();
  Vec3 c = canvasGo->transform().position();
  EXPECT_NEAR(c.x, 3, 1e-4);
  EXPECT_NEAR(c.y, -2, 1e-4);
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5);
  ExpectRect(ScreenRectOf(canvasGo->transform()), {0, 0, 540, 960});
}

TEST_F(CanvasTest, AnchoredRectanglesLandWhereTheirAnchorsSay) {
  MakeCanvas(540, 960);  // half the reference: one canvas unit is half a pixel
  GameObject *topLeft, *stretched, *nested;
  world.Build([&] {
    topLeft = GameObject::CreateUI("TopLeft", canvasGo);
    auto& t = topLeft->transform();
    t.SetAnchors({0, 1}, {0, 1});
    t.pivot = {0, 1};
    t.anchoredPosition = {20, -30};
    t.sizeDelta = {200, 100};
    stretched = GameObject::CreateUI("Stretched", canvasGo);
    stretched->transform().Stretch(10, 20, 30, 40);
    // Centred in the stretched one, half its width, scaled by 2 about its pivot.
    nested = GameObject::CreateUI("Nested", stretched);
    nested->transform().SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    nested->transform().sizeDelta = {0, 50};
    nested->transform().SetLocalScale({2, 2, 1});
  });
  ExpectRect(ScreenRectOf(topLeft->transform()), {10, 15, 100, 50});
  ExpectRect(ScreenRectOf(stretched->transform()), {5, 20, 540 - 5 - 10, 960 - 20 - 15});
  // Stretched: 1050 x 1850 units, centre offset (-5, -5) units from the canvas centre; the
  // nested one is 525 x 50 units there, doubled, at half a pixel per unit.
  float cx = 540 / 2.f - 2.5f, cy = 960 / 2.f + 2.5f;
  ExpectRect(ScreenRectOf(nested->transform()), {cx - 262.5f, cy - 25, 525, 50});
  // World positions follow: the canvas centre is the world origin, 10 units high.
  Vec3 w = topLeft->transform().TransformPoint({0, 0, 0});
  EXPECT_NEAR(w.x, (10 - 270) / 96.f, 1e-4);
  EXPECT_NEAR(w.y, (480 - 15) / 96.f, 1e-4);

  Vec2 local;
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(topLeft->transform(), {60, 40}, local));
  EXPECT_NEAR(local.x, 100, 1e-3);
  EXPECT_NEAR(local.y, -50, 1e-3);
  EXPECT_TRUE(RectangleContainsScreenPoint(topLeft->transform(), {109, 64}));
  EXPECT_FALSE(RectangleContainsScreenPoint(topLeft->transform(), {111, 40}));
  topLeft->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(RectangleContainsScreenPoint(topLeft->transform(), {10, 15}));
}

TEST_F(CanvasTest, NestedCanvasesShareTheRootScaleAndInheritItsOrder) {
  MakeCanvas(540, 960);
  canvas->sortingOrder = 3;
  Canvas *inherit, *own;
  world.Build([&] {
    auto* a = GameObject::CreateUI("A", canvasGo);
    inherit = a->AddComponent<Canvas>();
    inherit->sortingOrder = 9;  // ignored without overrideSorting
    auto* b = GameObject::CreateUI("B", a);
    own = b->AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 15;
  });
  EXPECT_FALSE(inherit->isRootCanvas());
  EXPECT_EQ(own->rootCanvas(), canvas);
  EXPECT_FLOAT_EQ(own->scaleFactor(), 0.5f);
  EXPECT_EQ(inherit->EffectiveSortingOrder(), 3);
  EXPECT_EQ(own->EffectiveSortingOrder(), 15);
  // A nested canvas keeps the rectangle its scene gave it, and so does a world-space root.
  EXPECT_NEAR(inherit->transform().size().x, 100, 1e-4);
  Canvas* inWorld = nullptr;
  world.Build([&] {
    auto* g = GameObject::CreateUI("Rack");
    g->transform().SetLocalScale({0.01f, 0.01f, 1});
    g->transform().anchoredPosition = {2, 3};
    inWorld = g->AddComponent<Canvas>();
    inWorld->renderMode = Canvas::RenderMode::WorldSpace;
  });
  Step();
  EXPECT_TRUE(inWorld->isRootCanvas());
  EXPECT_FLOAT_EQ(inWorld->scaleFactor(), 1);
  EXPECT_EQ(inWorld->transform().position(), (Vec3{2, 3, 0}));
  EXPECT_EQ(inWorld->transform().localScale(), (Vec3{0.01f, 0.01f, 1}));
  EXPECT_EQ(Canvas::StaticType().FindField("renderMode")->get(*inWorld), "WorldSpace");
}

// Which canvas is the root, and its scaler, are remembered between calls: every change to
// the hierarchy made after one question must show in the next answer.
TEST(CanvasRootCache, FollowsTheHierarchyBetweenCalls) {
  struct Scene {
    GameObject* root;
    Canvas *top, *nested;
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool nestedIsRoot;
    float scale;  // the nested canvas's scale factor afterwards
  };
  const Case cases[] = {
      {"unchanged", [](Scene&) {}, false, 0.5f},
      {"top canvas disabled", [](Scene& s) { s.top->SetEnabled(false); }, true, 1},
      {"top canvas destroyed", [](Scene& s) { Destroy(s.top); s.root->world().FlushDestroys(); }, true, 1},
      {"nested one moved out", [](Scene& s) { s.nested->gameObject()->SetParent(nullptr); }, true, 1},
      {"top's scaler disabled", [](Scene& s) { s.root->GetComponent<CanvasScaler>()->SetEnabled(false); }, false, 1},
      {"top's scaler destroyed",
       [](Scene& s) { Destroy(s.root->GetComponent<CanvasScaler>()); s.root->world().FlushDestroys(); }, false, 1},
      {"scaler added to the top",
       [](Scene& s) {
         Destroy(s.root->GetComponent<CanvasScaler>());
         s.root->world().FlushDestroys();
         (void)s.nested->scaleFactor();
         s.root->AddComponent<CanvasScaler>();
       },
       false, 0.5f},
  };
  for (const auto& c : cases) {
    World world;
    world.screenWidth = 540;
    world.screenHeight = 960;
    Scene s;
    world.Build([&] {
      s.root = GameObject::CreateUI("Canvas");
      s.top = s.root->AddComponent<Canvas>();
      s.root->AddComponent<CanvasScaler>();
      s.nested = GameObject::CreateUI("Inner", GameObject::CreateUI("A", s.root))->AddComponent<Canvas>();
    });
    ASSERT_FALSE(s.nested->isRootCanvas()) << c.what;
    ASSERT_FLOAT_EQ(s.nested->scaleFactor(), 0.5f) << c.what;
    c.change(s);
    EXPECT_EQ(s.nested->isRootCanvas(), c.nestedIsRoot) << c.what;
    EXPECT_EQ(s.nested->rootCanvas() == s.nested, c.nestedIsRoot) << c.what;
    EXPECT_FLOAT_EQ(s.nested->scaleFactor(), c.scale) << c.what;
  }
}
