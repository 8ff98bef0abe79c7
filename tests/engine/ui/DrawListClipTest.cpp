// What a mask clips: quads along its edges with their texture coordinates, triangles and
// texts wholly outside it left out, texts inside it marked for the platform to cut.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawList.h"

namespace {

using namespace engine;

// An upright quad from (x0,y0) to (x1,y1) on screen, uv the whole texture.
void Quad(DrawList& l, float x0, float y0, float x1, float y1) {
  Vec2 c[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  l.AddQuad(nullptr, c, {0, 0, 1, 1}, Color::white());
}

TEST(DrawListClip, QuadsAreCutAtTheMaskWithTheirTextureCoordinates) {
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    bool drawn;
    float left, top, right, bottom, u0, v0, u1, v1;  // the vertices' extent and texture coordinates
  } cases[] = {
      {"inside", 20, 20, 60, 60, true, 20, 20, 60, 60, 0, 0, 1, 1},
      {"over the top edge", 20, -20, 60, 60, true, 20, 0, 60, 60, 0, 0.25f, 1, 1},
      {"over the left and bottom", -40, 50, 40, 150, true, 0, 50, 40, 100, 0.5f, 0, 1, 0.5f},
      {"wholly above", 20, -80, 60, -10, false, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList l;
    l.clip = {0, 0, 100, 100};
    Quad(l, c.x0, c.y0, c.x1, c.y1);
    ASSERT_EQ(!l.vertices.empty(), c.drawn);
    if (!c.drawn) continue;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f, u0 = 9, v0 = 9, u1 = -9, v1 = -9;
    for (const DrawVertex& v : l.vertices) {
      left = std::min(left, v.x), right = std::max(right, v.x), top = std::min(top, v.y), bottom = std::max(bottom, v.y);
      u0 = std::min(u0, v.u), u1 = std::max(u1, v.u), v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
    }
    EXPECT_FLOAT_EQ(left, c.left);
    EXPECT_FLOAT_EQ(top, c.top);
    EXPECT_FLOAT_EQ(right, c.right);
    EXPECT_FLOAT_EQ(bottom, c.bottom);
    EXPECT_NEAR(u0, c.u0, 1e-6);
    EXPECT_NEAR(v0, c.v0, 1e-6);
    EXPECT_NEAR(u1, c.u1, 1e-6);
    EXPECT_NEAR(v1, c.v1, 1e-6);
  }
}

TEST(DrawListClip, TrianglesAndTextsOutsideAreLeftOutAndTextsInsideMarked) {
  DrawList l;
  l.clip = {0, 0, 100, 100};
  DrawVertex v[6] = {{10, 10, 0, 0, Color::white()},   {50, 10, 0, 0, Color::white()},
                     {10, 50, 0, 0, Color::white()},   {200, 200, 0, 0, Color::white()},
                     {250, 200, 0, 0, Color::white()}, {200, 250, 0, 0, Color::white()}};
  int idx[6] = {0, 1, 2, 3, 4, 5};
  l.AddMesh(nullptr, v, 6, idx, 6);
  ASSERT_EQ(l.cmds.size(), 1u);
  EXPECT_EQ(l.cmds[0].indexCount, 3) << "the triangle outside is left out";
  auto text = [&](float x, float y) {
    DrawCmd t;
    t.text = "hi";
    t.box = {x, y, 20, 20};  // toScreen is the identity
    l.AddText(t);
  };
  text(30, 30);
  text(300, 300);
  ASSERT_EQ(l.cmds.size(), 2u);
  EXPECT_EQ(l.cmds[1].clip, (Rect{0, 0, 100, 100}));
  l.clip = {0, 0, -1, -1};
  text(300, 300);
  ASSERT_EQ(l.cmds.size(), 3u);
  EXPECT_LT(l.cmds[2].clip.w, 0) << "no mask: nothing marked";
}

}  // namespace
