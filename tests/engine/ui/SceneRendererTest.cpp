/*
 * Builds small scenes and checks what the renderer makes of them: drawing order, opacity, filled
 * and sliced images, world sprites, and the matrices of the scene walk. The tests up to the last
 * one lay out objects inside world.Build, call BuildDrawList and read vertices, indices and
 * commands back from the fixture's list. The last test goes one level lower and calls WalkScene
 * itself. Expected positions are screen pixels with y down, while layouts are canvas units with y
 * up, so the centre of the 1080 by 1920 screen is (540, 960).
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {
// Quads emitted by the list, in order, told apart by the red channel of their colour.
std::vector<int> QuadIds(const DrawList& l) {
  std::vector<int> ids;
  // A plain quad is four vertices, so the first of each four speaks for the whole quad. Rounding
  // undoes the float error of Id: 7 is stored as 0.7 and comes back as 7. Sliced or partly filled
  // images would break this count.
  for (size_t i = 0; i + 3 < l.vertices.size(); i += 4) ids.push_back(int(std::lround(l.vertices[i].color.r * 10)));
  return ids;
}
Color Id(int n) {
  return Color(n / 10.f, 0, 0, 1);
}

// The border is the same on all four sides and is measured in texture pixels: 10 on a 30 pixel
// texture puts the inner cuts at one third and two thirds.
std::shared_ptr<Sprite> MakeSprite(int w, int h, float border = 0) {
  auto tex = std::make_shared<Texture>();
  tex->width = w;
  tex->height = h;
  tex->pixels.assign(size_t(w * h), 0xffffffffu);
  auto s = std::make_shared<Sprite>();
  s->name = "box";
  s->texture = tex;
  for (float& b : s->border) b = border;
  return s;
}
}  // namespace

// One list serves several builds within a test. The tests rely on BuildDrawList replacing the old
// contents: a zero fill built after a full one must leave no vertices.
struct SceneRendererTest : UiFixture {
  DrawList list;
};

TEST_F(SceneRendererTest, SortingOrderOverridesHierarchyOrder) {
  world.Build([&] {
    auto* t = GameObject::Create("T");
    auto* ts = t->AddComponent<SpriteRenderer>();
    ts->size = {1, 1};
    ts->color = Id(7);
    // T is created before the canvas, so creation order alone would draw it first; its order of 7
    // must bring it out last.
    ts->sortingOrder = 7;
  });
  MakeCanvas(1080, 1920);
  world.Build([&] {
    auto nested = [&](const char* n, GameObject* parent, bool override, int order, int id) {
      GameObject* g = Box(n, parent, {0, 0}, {10, 10});
      g->GetComponent<Image>()->color = Id(id);
      auto* c = g->AddComponent<Canvas>();
      c->overrideSorting = override;
      c->sortingOrder = order;
      return g;
    };
    nested("A", canvasGo, true, 5, 1);
    Box("B", canvasGo, {0, 0}, {10, 10})->GetComponent<Image>()->color = Id(2);
    GameObject* c = nested("C", canvasGo, true, 5, 3);
    Box("C1", c, {0, 0}, {10, 10})->GetComponent<Image>()->color = Id(4);
    nested("D", canvasGo, false, 9, 5);  // no override: draws with the root canvas
    auto* s = GameObject::Create("S");
    auto* ss = s->AddComponent<SpriteRenderer>();
    ss->size = {1, 1};
    ss->color = Id(6);
    ss->sortingOrder = -1;
  });
  BuildDrawList(world, list);
  // S at -1 comes first, then the root canvas with B and D, whose order 9 counts for nothing
  // without the override. A and C tie at 5 and keep hierarchy order, C1 follows its canvas C, and
  // T at 7 ends the list.
  EXPECT_EQ(QuadIds(list), (std::vector<int>{6, 2, 5, 1, 3, 4, 7}));

  // Raising a draw order at run time moves the item on top of its equals.
  world.FindPath("Canvas/A")->GetComponent<Canvas>()->sortingOrder = 6;
  BuildDrawList(world, list);
  EXPECT_EQ(QuadIds(list), (std::vector<int>{6, 2, 5, 3, 4, 1, 7}));
}

TEST_F(SceneRendererTest, GroupsMultiplyAlphaAndHiddenThingsDrawNothing) {
  MakeCanvas(1080, 1920);
  // Kept outside the lambda because Build takes a callback and the objects are made in there.
  Text* label = nullptr;
  world.Build([&] {
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    GameObject* p = Box("Panel", canvasGo, {0, 0}, {400, 200});
    // The image's own 0.8 times the group's 0.5 gives the 0.4 expected below. The label has no
    // group of its own, yet takes the same 0.5 from its parent.
    p->GetComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    p->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* l = GameObject::CreateUI("Label", p);
    l->transform().Stretch(10, 10, 10, 10);
    label = l->AddComponent<Text>();
    label->text = "Level 12";
    label->fontSize = 40;
    GameObject* faded = Box("Faded", p, {0, 0}, {10, 10});
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    Box("Clear", p, {0, 0}, {10, 10})->GetComponent<Image>()->color = Color(1, 1, 1, 0);  // a pure hit area
    Box("Off", p, {0, 0}, {10, 10})->SetActive(false);
    Box("Disabled", p, {0, 0}, {10, 10})->GetComponent<Image>()->SetEnabled(false);
  });
  BuildDrawList(world, list);
  EXPECT_EQ(list.clearColor, Color(0.1f, 0.2f, 0.3f, 1));
  ASSERT_EQ(list.vertices.size(), 4u);  // only the panel's quad
  EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6);
  // The text is a command of its own that adds no vertices: command 0 is the panel's quad, command
  // 1 the label.
  ASSERT_EQ(list.cmds.size(), 2u);
  const DrawCmd& t = list.cmds[1];
  ASSERT_EQ(t.kind, DrawCmd::Kind::Text);
  EXPECT_EQ(t.text, "Level 12");
  EXPECT_NEAR(t.color.a, 0.5f, 1e-6);
  // The panel is 400 by 200 and the label is inset by 10 on each side, leaving 380 by 180 around
  // its centre.
  EXPECT_EQ(t.box, (Rect{-190, -90, 380, 180}));
  // The box's top-left corner lands on the screen where the panel's inset says.
  Vec3 tl = t.toScreen.Apply({t.box.x, t.box.y + t.box.h, 0});
  EXPECT_NEAR(tl.x, 540 - 190, 1e-3);
  EXPECT_NEAR(tl.y, 960 - 90, 1e-3);
}

// One row of the fill table. Area and bounds are both needed, since a wedge can cover half of its
// bounding box; bounds are not looked at when the area is 0.
struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;   // fraction of the rectangle covered
  Rect bounds;  // covered part in unit coordinates of the rectangle (x right, y down)
};

TEST_F(SceneRendererTest, FillCutsTheRectangleAndItsTextureAlike) {
  using M = Image::FillMethod;
  // Take origin 3 with 0.125: the sweep starts at the middle of the left side and runs clockwise
  // up to the top-left corner. That is one triangle, half of a quadrant, so the area is 0.125
  // while the bounds span the whole quadrant. An eighth of the turn ends at the corner even though
  // the rectangle is 200 by 100, so the sweep is measured in unit coordinates, not in pixels.
  const FillCase cases[] = {
      {M::Horizontal, 0, true, 0, 0, {}},
      {M::Horizontal, 0, true, 0.5f, 0.5f, {0, 0, 0.5f, 1}},
      {M::Horizontal, 1, true, 0.5f, 0.5f, {0.5f, 0, 0.5f, 1}},
      {M::Horizontal, 0, true, 1, 1, {0, 0, 1, 1}},
      {M::Vertical, 0, true, 0.5f, 0.5f, {0, 0.5f, 1, 0.5f}},
      {M::Vertical, 1, true, 0.5f, 0.5f, {0, 0, 1, 0.5f}},
      {M::Vertical, 0, true, 1, 1, {0, 0, 1, 1}},
      {M::Radial360, 0, true, 0, 0, {}},
      {M::Radial360, 0, true, 0.5f, 0.5f, {0, 0, 0.5f, 1}},  // from the bottom towards the left
      {M::Radial360, 0, false, 0.5f, 0.5f, {0.5f, 0, 0.5f, 1}},
      {M::Radial360, 2, true, 0.5f, 0.5f, {0.5f, 0, 0.5f, 1}},  // from the top towards the right
      {M::Radial360, 0, true, 0.25f, 0.25f, {0, 0.5f, 0.5f, 0.5f}},
      {M::Radial360, 3, true, 0.125f, 0.125f, {0, 0, 0.5f, 0.5f}},
      {M::Radial360, 1, true, 1, 1, {0, 0, 1, 1}},
  };
  MakeCanvas(1080, 1920);
  Image* img = nullptr;
  world.Build([&] {
    img = Box("Bar", canvasGo, {0, 0}, {200, 100})->GetComponent<Image>();
    img->sprite = MakeSprite(64, 32);
    img->type = Image::Type::Filled;
  });
  // A 200 by 100 box centred at (540, 960) has its left edge at 440 and its top edge at 910.
  const float x0 = 440, y0 = 910, w = 200, h = 100;  // the rectangle on the screen
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << int(c.method) << " origin " << c.origin << " cw " << c.clockwise
                                      << " amount " << c.amount);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    BuildDrawList(world, list);
    float area = 0, minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
      const DrawVertex &a = list.vertices[size_t(list.indices[i])], &b = list.vertices[size_t(list.indices[i + 1])],
                       &d = list.vertices[size_t(list.indices[i + 2])];
      // Half the cross product is a triangle's area; the absolute value makes the winding order
      // irrelevant. Overlapping triangles would be counted twice and push the sum past the
      // expected area.
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    for (const DrawVertex& v : list.vertices) {
      // Texture coordinates stay glued to the positions, so the picture is cut, not squeezed.
      EXPECT_NEAR(v.u, (v.x - x0) / w, 1e-4);
      // Both v and y are 0 at the top edge, so no flip is needed here.
      EXPECT_NEAR(v.v, (v.y - y0) / h, 1e-4);
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(area / (w * h), c.area, 1e-4);
    // With nothing drawn the minima and maxima still hold their starting values, so the bounds
    // checks must be skipped.
    if (c.area == 0) {
      EXPECT_TRUE(list.vertices.empty());
      continue;
    }
    EXPECT_NEAR((minX - x0) / w, c.bounds.x, 1e-4);
    EXPECT_NEAR((maxX - minX) / w, c.bounds.w, 1e-4);
    EXPECT_NEAR((minY - y0) / h, c.bounds.y, 1e-4);
    EXPECT_NEAR((maxY - minY) / h, c.bounds.h, 1e-4);
  }
}

TEST_F(SceneRendererTest, SlicedKeepsBordersAndSqueezesThemWhenTooSmall) {
  MakeCanvas(1080, 1920);
  Image* img = nullptr;
  world.Build([&] {
    img = Box("Button", canvasGo, {0, 0}, {100, 50})->GetComponent<Image>();
    img->sprite = MakeSprite(30, 30, 10);
    img->type = Image::Type::Sliced;
  });
  auto columns = [&] {
    std::vector<std::pair<float, float>> xu;  // (x, u) of the bottom row, left to right
    // Vertices are laid out row by row from the bottom, four to a row, so the first four hold all
    // the column cuts. Subtracting 540 makes x relative to the centre of the button.
    for (int i = 0; i < 4; ++i) xu.push_back({list.vertices[size_t(i)].x - 540, list.vertices[size_t(i)].u});
    return xu;
  };
  BuildDrawList(world, list);
  // Three by three cells share a grid of 4 by 4 corners: 16 vertices, and 9 cells of two triangles
  // make 54 indices.
  ASSERT_EQ(list.vertices.size(), 16u);
  ASSERT_EQ(list.indices.size(), 54u);
  auto xu = columns();
  const float xs[4] = {-50, -40, 40, 50}, us[4] = {0, 1 / 3.f, 2 / 3.f, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(xu[size_t(i)].first, xs[i], 1e-3);
    EXPECT_NEAR(xu[size_t(i)].second, us[i], 1e-5);
  }
  EXPECT_NEAR(list.vertices[4].y, 960 + 25 - 10, 1e-3);  // second row: the bottom border up
  // The two side borders want 20 units but only 15 are left, so each gets 7.5 and the middle
  // column has no width.
  img->transform().sizeDelta = {15, 50};
  BuildDrawList(world, list);
  xu = columns();
  const float squeezed[4] = {-7.5f, 0, 0, 7.5f};  // both borders halved: they meet in the middle
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(xu[size_t(i)].first, squeezed[i], 1e-3);
}

TEST_F(SceneRendererTest, WorldSpritesUseTheCameraAndFlip) {
  world.screenWidth = 1080;
  world.screenHeight = 1920;
  SpriteRenderer* sr = nullptr;
  world.Build([&] {
    auto* g = GameObject::Create("Star");
    g->transform().SetPosition({1, 0, 0});
    sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = MakeSprite(4, 4);
    sr->size = {2, 1};
    sr->flipX = true;
  });
  BuildDrawList(world, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  const DrawVertex& bl = list.vertices[0];  // 192 pixels per unit
  // The star's centre is one unit, 192 pixels, right of the middle, and half its width of 2 is
  // another 192, which puts the left edge back at 540.
  EXPECT_NEAR(bl.x, 540 + 192 - 192, 1e-3);
  EXPECT_NEAR(bl.y, 960 + 96, 1e-3);
  EXPECT_NEAR(bl.u, 1, 1e-6);  // flipped
  // Flipping swaps the texture coordinates and leaves the corners in place: vertex 2 is still on
  // the right, now with u at 0.
  EXPECT_NEAR(list.vertices[2].x, 540 + 192 + 192, 1e-3);
  EXPECT_NEAR(list.vertices[2].u, 0, 1e-6);
}

// The walk hands each object's size down instead of climbing to the root for it; its matrices
// and rectangles must be exactly those the transforms give on their own.
TEST_F(SceneRendererTest, WalkMatricesAndRectsMatchTheTransformsOwn) {
  MakeCanvas(1080, 1920);
  GameObject* panel = Box("Panel", canvasGo, {30, -40}, {500, 300});
  // The tree mixes stretched anchors, an off-centre pivot, rotation and a negative scale, because
  // an error in the size handed down would stay hidden with plain fixed-size boxes.
  panel->transform().Stretch(20, 60, 10, 90);
  panel->transform().SetLocalEulerAngles({0, 0, 12});
  GameObject* row = Box("Row", panel, {5, 7}, {-40, 120});
  row->transform().SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});
  row->transform().pivot = {0.25f, 1};
  row->transform().SetLocalScale({1.5f, -0.5f, 1});
  GameObject* cell = Box("Cell", row, {-12, 3}, {64, 64});
  cell->transform().SetAnchors({1, 0}, {1, 1});
  cell->transform().SetLocalEulerAngles({30, 0, -45});
  // This object has nothing to draw, so it yields no item of its own, but its transform and its
  // place between Cell and Leaf still count for the Leaf.
  GameObject* plain = GameObject::Create("Plain", cell);
  plain->transform().SetLocalPosition({2, 3, 0});
  Box("Leaf", plain, {4, 5}, {10, 20})->transform().SetAnchors({0, 0}, {1, 1});

  std::vector<WalkItem> items;
  Affine2 screen = WorldToScreenMatrix(world);
  // The expected values come from the transforms alone, so press visuals are switched off.
  WalkScene(world, screen, WalkOptions{.pressVisuals = false}, items);
  // Panel, Row, Cell and Leaf each carry one Image.
  ASSERT_EQ(items.size(), 4u);
  for (const WalkItem& it : items) {
    const Transform& t = it.component->gameObject()->transform();
    Affine2 want = screen * t.LocalToWorld();
    SCOPED_TRACE(it.component->gameObject()->name);
    for (auto [got, exp] : {std::pair{it.toScreen.a, want.a}, {it.toScreen.b, want.b}, {it.toScreen.c, want.c},
                            {it.toScreen.d, want.d}, {it.toScreen.tx, want.tx}, {it.toScreen.ty, want.ty}})
      EXPECT_FLOAT_EQ(got, exp);
    Rect r = LocalRectOf(t);
    // Rectangles must be equal to the last bit, while the matrix entries above may differ by the
    // few units in the last place that EXPECT_FLOAT_EQ allows.
    EXPECT_EQ(std::tie(it.localRect.x, it.localRect.y, it.localRect.w, it.localRect.h), std::tie(r.x, r.y, r.w, r.h));
  }
}
