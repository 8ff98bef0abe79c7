/*
 * Draws lists of quads and labels on a 240 x 240 off-screen surface, then checks the pixels read
 * back and the renderer's counters for uploads, draw calls, label renders and baked copies. Quad
 * and Label build the content in screen coordinates, and InkWhere reduces a drawn surface to the
 * count, bounds and centre of the matching pixels. Each test gets a fresh surface and list from
 * the fixture, so counters and caches start anew. Lists are given raw texture pointers, so a
 * texture has to outlive the last draw of a list that names it.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/Log.h"
#include "platform/headless/HeadlessSurface.h"

using namespace engine;
using platform::HeadlessSurface;

namespace {

constexpr int kW = 240, kH = 240;
const Color kClear = Color::RGB8(250, 250, 250);

// n x n texels: red top-left, green top-right, blue bottom-left, white bottom-right.
std::shared_ptr<Texture> Quadrants(int n = 8) {
  auto t = std::make_shared<Texture>();
  t->name = "quadrants";
  t->width = t->height = n;
  // Texels go in row by row from the top, with red in the lowest byte: 0xFF0000FF is red,
  // 0xFF00FF00 green and 0xFFFF0000 blue, all opaque.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      t->pixels.push_back(y < n / 2 ? (x < n / 2 ? 0xFF0000FFu : 0xFF00FF00u) : (x < n / 2 ? 0xFFFF0000u : 0xFFFFFFFFu));
  return t;
}

// The corners run bottom-left, bottom-right, top-right, top-left with screen y pointing down, and
// the other quads here keep that order. A null texture gives a plain coloured quad.
void Quad(DrawList& l, const Texture* t, Rect r, Color c = Color::white()) {
  Vec2 q[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
  l.AddQuad(t, q, {0, 0, 1, 1}, c);
}

// A label whose box is the screen rectangle r; local units are screen pixels with y up.
DrawCmd Label(std::string text, Rect r, float size = 24) {
  DrawCmd c;
  c.text = std::move(text);
  c.font = "Quicksand-Bold";
  c.fontSize = size;
  c.color = Color::RGB8(20, 20, 40);
  // The box is flipped to y up here and flipped back by toScreen. For r = {20, 20, 200, 120} the
  // box spans y 100 to 220, and kH - y turns that into 140 and 20, the bottom and top of r again.
  c.box = {r.x, kH - (r.y + r.h), r.w, r.h};
  c.toScreen.d = -1;
  c.toScreen.ty = kH;
  return c;
}

// The tolerance of 0.04 is about 10 steps of 255, enough for rounding in blends. Alpha is not
// compared.
bool Near(Color a, Color b, float tol = 0.04f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// The bounds start inverted so that the first pixel found sets all four. They are inclusive, hence
// the + 1: pixels 10 to 12 are 3 wide.
struct Ink {
  int count = 0;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  float cx = 0, cy = 0;
  float w() const { return count ? maxX - minX + 1 : 0; }
  float h() const { return count ? maxY - minY + 1 : 0; }
};

// Scans whole pixels and leaves out the right and bottom edge of the area. When nothing matches,
// the bounds keep their inverted start values, so the count tells whether they mean anything.
template <class Pred>
Ink InkWhere(const HeadlessSurface& s, Pred pred, Rect area = {0, 0, kW, kH}) {
  Ink k;
  for (int y = int(area.y); y < int(area.y + area.h); ++y)
    for (int x = int(area.x); x < int(area.x + area.w); ++x)
      if (pred(s.PixelAt(x, y))) {
        ++k.count;
        k.minX = std::min(k.minX, float(x)), k.maxX = std::max(k.maxX, float(x));
        k.minY = std::min(k.minY, float(y)), k.maxY = std::max(k.maxY, float(y));
        // cx and cy hold sums during the scan and become averages only after it.
        k.cx += float(x), k.cy += float(y);
      }
  if (k.count) k.cx /= float(k.count), k.cy /= float(k.count);
  return k;
}
// The usual label colour sums to 80 / 255, about 0.31, and the clear colour to about 2.94. Pure
// red or blue sums to 1 and counts as dark too, so tests about colour need predicates of their
// own.
bool Dark(Color c) { return c.r + c.g + c.b < 1.2f; }

struct RendererTest : ::testing::Test {
  HeadlessSurface surface{kW, kH};
  DrawList list;
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test draws on a surface
    // that could not be made.
    ASSERT_TRUE(surface.ok()) << surface.error();
    list.clearColor = kClear;
  }
  void DrawOne(const DrawCmd& c) {
    // Earlier content has to go first, or its ink would be measured together with this label's.
    list.Clear();
    list.AddText(c);
    surface.Draw(list);
  }
  Ink DrawInk(const DrawCmd& c) {
    DrawOne(c);
    return InkWhere(surface, Dark);
  }
};

}  // namespace

TEST_F(RendererTest, DrawsSolidAndTexturedTrianglesWhereTheListPutsThem) {
  auto tex = Quadrants();
  Quad(list, nullptr, {10, 10, 60, 60}, Color::RGB8(200, 30, 30));
  Quad(list, tex.get(), {100, 10, 80, 80});
  Quad(list, nullptr, {10, 120, 60, 60}, Color{0, 0, 0, 0.5f});              // blends over the clear colour
  Quad(list, tex.get(), {100, 120, 80, 80}, Color::RGB8(0, 0, 255));  // vertex colour multiplies
  Vec2 mirrored[4] = {{190, 50}, {230, 50}, {230, 10}, {190, 10}};
  // The texture rectangle starts at the right edge and has a negative width, which swaps left and
  // right: the probe at (200, 20) finds green where the plain quad has red.
  list.AddQuad(tex.get(), mirrored, {1, 0, -1, 1}, Color::white());
  Vec2 part[4] = {{190, 100}, {230, 100}, {230, 60}, {190, 60}};
  list.AddQuad(tex.get(), part, {0.5f, 0, 0.5f, 0.5f}, Color::white());  // the green quarter only
  Vec2 turned[4];  // the red quarter, turned by 30 degrees about (210, 190)
  for (int k = 0; k < 4; ++k) {
    // The corners lie on a circle of radius 28, a quarter turn apart. The first would be at 225
    // degrees, bottom-left, and the turn brings it to 195.
    float a = (225 - 90 * k - 30) * kDeg2Rad;
    turned[k] = {210 + 28 * std::cos(a), 190 - 28 * std::sin(a)};
  }
  list.AddQuad(tex.get(), turned, {0, 0, 0.5f, 0.5f}, Color::white());
  surface.Draw(list);

  // Half-transparent black over 250 leaves 125. Under the blue tint red turns black and white
  // turns blue. The probe at (188, 177) lies within the turned quad's bounding box, which reaches
  // 27 pixels each way from (210, 190), but outside the quad itself, so filling the box would be
  // noticed.
  struct Probe {
    int x, y;
    Color want;
  } probes[] = {
      {40, 40, Color::RGB8(200, 30, 30)}, {5, 5, kClear},       {75, 40, kClear},        {5, 230, kClear},
      {120, 30, Color::RGB8(255, 0, 0)},  {160, 30, Color::RGB8(0, 255, 0)},
      {120, 70, Color::RGB8(0, 0, 255)},  {160, 70, Color::RGB8(255, 255, 255)},
      {40, 150, Color::RGB8(125, 125, 125)},
      {120, 140, Color::RGB8(0, 0, 0)},   {160, 180, Color::RGB8(0, 0, 255)},
      {200, 20, Color::RGB8(0, 255, 0)},  {220, 20, Color::RGB8(255, 0, 0)},
      {200, 70, Color::RGB8(0, 255, 0)},  {220, 90, Color::RGB8(0, 255, 0)},
      {210, 190, Color::RGB8(255, 0, 0)}, {210, 172, Color::RGB8(255, 0, 0)}, {188, 177, kClear},
  };
  for (const Probe& p : probes) {
    Color got = surface.PixelAt(p.x, p.y);
    EXPECT_TRUE(Near(got, p.want)) << p.x << "," << p.y << " got " << got.r << " " << got.g << " " << got.b;
  }
}

// Nine-slice pieces meet at edges that fall between pixels and between texels. Across the
// pieces of a stretched horizontal ramp the red channel must keep climbing in small steps:
// a gap, a doubled column or a texel fetched from the wrong place breaks the climb.
TEST_F(RendererTest, NineSlicePiecesMeetWithoutASeam) {
  auto tex = std::make_shared<Texture>();
  tex->width = 240;
  tex->height = 90;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 240; ++x) tex->pixels.push_back(0xFF000000u | uint32_t(x));
  // Both kinds of cut are fractional: the first edge is at pixel 46.9, and 0.1954 of 240 texels is
  // also about 46.9.
  const float xs[4] = {6, 46.9f, 213.1f, 234}, us[4] = {0, 0.1954f, 0.8046f, 1};
  for (int i = 0; i < 3; ++i) {
    Vec2 q[4] = {{xs[i], 90}, {xs[i + 1], 90}, {xs[i + 1], 10}, {xs[i], 10}};
    list.AddQuad(tex.get(), q, {us[i], 0, us[i + 1] - us[i], 1}, Color::white());
  }
  surface.Draw(list);
  // -1 means no pixel has been read yet. The scan stays 2 pixels inside the outer edges at 6 and
  // 234, where blending with the background could disturb the ramp.
  int prev = -1;
  for (int x = 8; x < 232; ++x) {
    Color c = surface.PixelAt(x, 50);
    int red = int(std::lround(c.r * 255));
    // The ramp has no blue and the clear colour has a lot, so blue here means the background shows
    // through a gap.
    ASSERT_LT(c.b, 0.05f) << x;
    if (prev >= 0) {
      EXPECT_GE(red, prev) << x;
      // The right piece is the steepest: about 46.9 texels squeezed into 20.9 pixels, some 2.2
      // steps a pixel. The limit of 4 leaves room for rounding.
      EXPECT_LE(red - prev, 4) << x;
    }
    prev = red;
  }
}

TEST_F(RendererTest, ReuploadsATextureOnlyWhenItsVersionChanges) {
  auto tex = Quadrants();
  Quad(list, tex.get(), {0, 0, kW, kH});
  surface.Draw(list);
  // The second draw changes nothing, so the count must stay at the single upload of the first.
  surface.Draw(list);
  EXPECT_EQ(surface.renderer().stats().textureUploads, 1u);
  EXPECT_TRUE(Near(surface.PixelAt(30, 30), Color::RGB8(255, 0, 0)));

  std::fill(tex->pixels.begin(), tex->pixels.end(), 0xFF00FFFFu);  // yellow
  surface.Draw(list);
  EXPECT_TRUE(Near(surface.PixelAt(30, 30), Color::RGB8(255, 0, 0))) << "same version, old pixels";
  // The version is what tells the renderer that pixels changed. Code that edits a texture in place
  // must raise it, or the old picture stays on screen.
  ++tex->version;
  surface.Draw(list);
  EXPECT_EQ(surface.renderer().stats().textureUploads, 2u);
  EXPECT_TRUE(Near(surface.PixelAt(30, 30), Color::RGB8(255, 255, 0)));

  // A new size takes a new texture.
  tex->width = tex->height = 4;
  // The pixel count has to follow the new size, 4 x 4 = 16.
  tex->pixels.assign(16, 0xFFFF0000u);
  ++tex->version;
  surface.Draw(list);
  EXPECT_TRUE(Near(surface.PixelAt(200, 200), Color::RGB8(0, 0, 255)));
}

TEST_F(RendererTest, TexturesAndRenderersMayEndInEitherOrder) {
  auto a = Quadrants();
  // Copied before any draw, so it carries no upload of another texture and gets its own.
  auto copy = std::make_shared<Texture>(*Quadrants());
  {
    HeadlessSurface other(32, 32);
    DrawList l;
    Quad(l, a.get(), {0, 0, 32, 32});
    Quad(l, copy.get(), {0, 0, 32, 32});
    other.Draw(l);
    EXPECT_NE(a->backend, nullptr);
  }  // the renderer goes first: the texture forgets its upload
  // A pointer left behind here would outlive the renderer it belongs to, and the texture would use
  // it when drawn again or destroyed.
  EXPECT_EQ(a->backend, nullptr);

  Quad(list, a.get(), {0, 0, kW, kH});
  surface.Draw(list);
  auto twin = std::make_shared<Texture>(*a);  // a copy shares the backend pointer of the original
  list.Clear();
  Quad(list, twin.get(), {0, 0, kW, kH});
  surface.Draw(list);
  EXPECT_TRUE(Near(surface.PixelAt(30, 30), Color::RGB8(255, 0, 0)));
  // The copy goes first while the original still has its upload, so releasing by the shared
  // pointer alone would take away something the copy does not own.
  twin.reset();
  a.reset();  // each releases only its own upload
  copy.reset();
  // The list still names the twin that was just destroyed, so it must be emptied before the next
  // draw.
  list.Clear();
  surface.Draw(list);
  EXPECT_TRUE(Near(surface.PixelAt(30, 30), kClear));
}

TEST_F(RendererTest, SendsConsecutiveTrianglesOfOneTextureInOneCall) {
  auto tex = Quadrants();
  // Squares of 20 pixels on a 24 pixel grid, ten to a row, so the cells never touch and a point 5
  // pixels in belongs to one cell alone.
  auto cell = [](int i) { return Rect{float(i % 10) * 24, float(i / 10) * 24, 20, 20}; };
  for (int i = 0; i < 50; ++i) Quad(list, tex.get(), cell(i));
  // Adding quads of one texture in a row already merges them into one command in the list. What
  // follows tests the merging in the renderer itself.
  ASSERT_EQ(list.cmds.size(), 1u);
  // Two commands on one texture whose indices are apart in the list still make one call.
  DrawCmd late = list.cmds[0], early = list.cmds[0];
  // A quad has 6 indices, so late covers quads 30 to 49 and early 0 to 24. Quads 25 to 29 belong
  // to neither and must stay blank, which shows that the gap was not drawn along with the rest.
  late.firstIndex = 6 * 30;
  late.indexCount = 6 * 20;
  early.indexCount = 6 * 25;
  list.cmds = {late, early};
  auto calls = [&] { return surface.renderer().stats().batches; };
  uint64_t before = calls();
  surface.Draw(list);
  EXPECT_EQ(calls() - before, 1u);
  for (int i : {0, 24, 30, 49}) EXPECT_FALSE(Near(surface.PixelAt(int(cell(i).x) + 5, int(cell(i).y) + 5), kClear)) << i;
  for (int i : {25, 29}) EXPECT_TRUE(Near(surface.PixelAt(int(cell(i).x) + 5, int(cell(i).y) + 5), kClear)) << i;

  // An untextured quad between two of the same texture splits them: three calls, even though the
  // cells do not overlap.
  list.Clear();
  Quad(list, tex.get(), cell(0));
  Quad(list, nullptr, cell(1));
  Quad(list, tex.get(), cell(2));
  before = calls();
  surface.Draw(list);
  EXPECT_EQ(calls() - before, 3u);
}

// The software renderer makes a stretched, tinted or flipped copy once and blits it as it
// is afterwards: it must look as the quad says, be made again only when the picture or the
// copy changes, and go once unused or once its texture is gone.
TEST_F(RendererTest, StretchedTintedAndFlippedCopiesAreMadeOnceAndFollowTheirTexture) {
  auto tex = Quadrants();
  auto& copies = surface.renderer().copies();
  Quad(list, tex.get(), {10, 10, 100, 100}, Color(1, 1, 1, 0.5f));  // stretched, half transparent
  Vec2 mirrored[4] = {{130, 110}, {230, 110}, {230, 10}, {130, 10}};
  list.AddQuad(tex.get(), mirrored, {1, 0, -1, 1}, Color::RGB8(0, 0, 255));
  Quad(list, nullptr, {0, 120, kW, 120}, Color{0, 0, 0, 0.5f});  // a screen-wide dim
  surface.Draw(list);
  surface.Draw(list);
  // Two textured quads and the dim make three copies in the first frame, and the second frame adds
  // none.
  EXPECT_EQ(copies.bakes(), 3u);
  // Half red over 250 gives (252, 125, 125). In the mirrored quad green and red come out on top
  // and turn black under the blue tint, while white and blue below both turn blue.
  struct Probe {
    int x, y;
    Color want;
  } probes[] = {
      {30, 30, Color::RGB8(252, 125, 125)},  {90, 30, Color::RGB8(125, 252, 125)},
      {30, 90, Color::RGB8(125, 125, 252)},  {90, 90, Color::RGB8(252, 252, 252)},
      {150, 30, Color::RGB8(0, 0, 0)},       {210, 30, Color::RGB8(0, 0, 0)},
      {150, 90, Color::RGB8(0, 0, 255)},     {210, 90, Color::RGB8(0, 0, 255)},
      {120, 200, Color::RGB8(125, 125, 125)}, {5, 5, kClear},
  };
  auto check = [&](const char* when) {
    for (const Probe& p : probes) {
      Color got = surface.PixelAt(p.x, p.y);
      EXPECT_TRUE(Near(got, p.want)) << when << " " << p.x << "," << p.y << " got " << got.r << " " << got.g << " "
                                     << got.b;
    }
  };
  check("steady");

  // New pixels make new copies; the old ones are not drawn again.
  for (uint32_t& px : tex->pixels) px = px == 0xFF0000FFu ? 0xFFFFFFFFu : px;
  ++tex->version;
  surface.Draw(list);
  // Only the two copies of the changed texture are made again, 3 + 2 = 5. The dim has no texture
  // and keeps its copy.
  EXPECT_EQ(copies.bakes(), 5u);
  // Red texels are white now. That changes the top left of the plain quad and, because of the
  // mirroring, the top right of the tinted one.
  probes[0].want = Color::RGB8(252, 252, 252);
  probes[5].want = Color::RGB8(0, 0, 255);
  check("after a new version");

  list.Clear();
  // Copies age by frames drawn, so 40 empty frames are enough to make them all expire.
  for (int i = 0; i < 40; ++i) surface.Draw(list);
  EXPECT_EQ(copies.size(), 0u) << "unused copies go";
  EXPECT_EQ(copies.bytes(), 0u);

  list.Clear();
  Quad(list, tex.get(), {10, 10, 100, 100}, Color(1, 1, 1, 0.5f));
  surface.Draw(list);
  EXPECT_EQ(copies.size(), 1u);
  // The copy must go at the moment the texture is destroyed, with no draw in between. The list
  // still names the texture, so it must not be drawn after this.
  tex.reset();
  EXPECT_EQ(copies.size(), 0u) << "a texture's copies go with it";
}

TEST_F(RendererTest, LabelsSitInTheirBoxAsAligned) {
  const Rect box{20, 20, 200, 120};
  struct Case {
    TextAlignH h;
    TextAlignV v;
  } cases[] = {{TextAlignH::Left, TextAlignV::Top}, {TextAlignH::Center, TextAlignV::Middle},
               {TextAlignH::Right, TextAlignV::Bottom}};
  // Three cases pair the alignments off, so each horizontal and each vertical one is tested once
  // without trying all nine combinations.
  for (const Case& c : cases) {
    DrawCmd cmd = Label("Shelf", box);
    cmd.alignH = c.h;
    cmd.alignV = c.v;
    Ink ink = DrawInk(cmd);
    SCOPED_TRACE(int(c.h) * 3 + int(c.v));
    // Comes before the bounds are used, since those of an empty result mean nothing.
    ASSERT_GT(ink.count, 60);
    EXPECT_GE(ink.minX, box.x - 1);
    EXPECT_LE(ink.maxX, box.x + box.w + 1);
    EXPECT_GE(ink.minY, box.y - 1);
    EXPECT_LE(ink.maxY, box.y + box.h + 1);
    if (c.h == TextAlignH::Left) {
      EXPECT_LT(ink.minX - box.x, 6);
    }
    if (c.h == TextAlignH::Center) {
      EXPECT_NEAR((ink.minX + ink.maxX) / 2, box.x + box.w / 2, 4);
    }
    if (c.h == TextAlignH::Right) {
      EXPECT_LT(box.x + box.w - ink.maxX, 6);
    }
    if (c.v == TextAlignV::Top) {
      // Looser than the 6 pixels allowed at the sides, because a line of text is normally taller
      // than the letters in it.
      EXPECT_LT(ink.minY - box.y, 12);
    }
    if (c.v == TextAlignV::Middle) {
      EXPECT_NEAR((ink.minY + ink.maxY) / 2, box.y + box.h / 2, 6);
    }
    if (c.v == TextAlignV::Bottom) {
      EXPECT_LT(box.y + box.h - ink.maxY, 12);
    }
  }
}

TEST_F(RendererTest, LongLabelsWrapOverflowOrShrinkToFit) {
  const std::string text = "pack the shelves before the timer runs out";
  const Rect narrow{20, 20, 140, 200};
  // The height of a single line at the same font size, against which the other labels are
  // measured.
  Ink oneLine = DrawInk(Label("pack", narrow));

  DrawCmd wrapped = Label(text, narrow);
  Ink w = DrawInk(wrapped);
  EXPECT_LE(w.maxX - w.minX, narrow.w + 1);
  // An upper bound on width alone would also pass for a label that drew nothing. Its height would
  // be 0 and fail here.
  EXPECT_GT(w.h(), 3 * oneLine.h());

  DrawCmd single = wrapped;
  single.wrap = false;
  Ink s = DrawInk(single);
  // More than 200 pixels of ink in a box 140 wide shows that the text runs past the box. The
  // surface cuts it off at 240, so a much higher limit could not be met.
  EXPECT_GT(s.w(), narrow.w + 60);
  EXPECT_LT(s.h(), 1.5f * oneLine.h());

  DrawCmd lines = Label("one\ntwo", narrow);
  EXPECT_GT(DrawInk(lines).h(), 1.8f * oneLine.h());

  const Rect small{20, 20, 140, 30};
  DrawCmd fit = Label(text, small);
  fit.bestFit = true;
  Ink f = DrawInk(fit);
  // Needed for the four checks below: with no ink the inverted start bounds would satisfy every
  // one of them.
  EXPECT_GT(f.count, 40);
  EXPECT_GE(f.minX, small.x - 1);
  EXPECT_LE(f.maxX, small.x + small.w + 1);
  EXPECT_GE(f.minY, small.y - 1);
  EXPECT_LE(f.maxY, small.y + small.h + 1);
}

TEST_F(RendererTest, ColourTagsAndOutlinesAreDrawn) {
  auto red = [](Color c) { return c.r > 0.7f && c.g < 0.35f && c.b < 0.35f; };
  auto drawn = [&](const DrawCmd& c, auto pred) {
    list.Clear();
    list.AddText(c);
    surface.Draw(list);
    return InkWhere(surface, pred).count;
  };
  const Rect box{20, 20, 200, 80};
  EXPECT_GT(drawn(Label("<color=#FF0000>RED</color> ink", box), red), 40);
  EXPECT_GT(drawn(Label("RED ink", box), Dark), 40);
  // The same words without the tag serve as the control: no red pixel may appear, so the red
  // counted above came from the tag.
  EXPECT_EQ(drawn(Label("RED ink", box), red), 0);

  // White text on a pure white ground leaves no dark pixel, so whatever Dark finds once the
  // outline is set belongs to the outline.
  list.clearColor = Color::white();
  DrawCmd white = Label("WHITE", box);
  white.color = Color::white();
  EXPECT_EQ(drawn(white, Dark), 0);
  white.outline = Color::black();
  white.outlineWidth = 2;
  EXPECT_GT(drawn(white, Dark), 60);
}

TEST_F(RendererTest, LabelsFollowRotationAndScaleOfTheirTransform) {
  DrawCmd c = Label("SHELFPOP", {});
  // The box is centred on the local origin, which the transform puts at (120, 120), so the label
  // turns and grows about its own middle. The y scale of -1 takes local y up to screen y down.
  c.box = {-100, -20, 200, 40};
  c.fontSize = 20;
  c.toScreen = Affine2::TRS({120, 120, 0}, 0, {1, -1, 1});
  Ink flat = DrawInk(c);
  ASSERT_GT(flat.count, 60);
  EXPECT_GT(flat.w(), 2 * flat.h());
  EXPECT_NEAR(flat.cx, 120, 4);

  c.toScreen = Affine2::TRS({120, 120, 0}, 90, {1, -1, 1});
  Ink upright = DrawInk(c);
  EXPECT_GT(upright.h(), 2 * upright.w());
  // A quarter turn swaps the two sides: the height must now match the flat label's width.
  EXPECT_NEAR(upright.h(), flat.w(), 3);
  EXPECT_NEAR(upright.cy, 120, 4);

  c.toScreen = Affine2::TRS({120, 120, 0}, 0, {1.5f, -1.5f, 1});
  Ink big = DrawInk(c);
  EXPECT_NEAR(big.w() / flat.w(), 1.5f, 0.1f);
}

TEST_F(RendererTest, FadingReusesTheRenderedLabelAndTintingMayToo) {
  auto count = [&](auto pred) { return InkWhere(surface, pred).count; };
  auto red = [](Color p) { return p.r > 0.7f && p.g < 0.35f && p.b < 0.35f; };
  auto blue = [](Color p) { return p.b > 0.7f && p.r < 0.35f && p.g < 0.35f; };
  auto& cache = surface.renderer().text();
  // Read before the loop below overrides the setting, so this is the renderer's own default.
  EXPECT_TRUE(cache.bakeColour()) << "the software renderer bakes colours";
  for (bool bake : {true, false}) {
    SCOPED_TRACE(bake);
    cache.SetBakeColour(bake);
    DrawCmd c = Label("Level 12", {20, 20, 200, 80});
    c.color = Color::RGB8(255, 0, 0);
    DrawInk(c);
    EXPECT_GT(count(red), 30);
    uint64_t renders = cache.renders();
    c.color = Color::RGB8(0, 0, 255);
    DrawInk(c);
    EXPECT_GT(count(blue), 30);
    EXPECT_EQ(count(red), 0);
    // With baking the colour is part of the cached picture, so a new colour costs one render.
    // Without it the colour is applied when the label is drawn and the cached picture serves
    // again.
    EXPECT_EQ(cache.renders() - renders, bake ? 1u : 0u);
    c.color.a = 0.5f;
    DrawInk(c);
    // Half of blue over 250 comes out near (125, 125, 252). Red at 0.49 is too much for the blue
    // predicate but fits the looser one below, which the background with its red of 0.98 does not.
    EXPECT_EQ(count(blue), 0) << "half faded blue over white is no longer deep blue";
    EXPECT_GT(count([](Color p) { return p.b > 0.9f && p.r < 0.7f; }), 30);
    // The count still starts from before the colour change, so the same number as above means that
    // fading added no render in either mode.
    EXPECT_EQ(cache.renders() - renders, bake ? 1u : 0u);
  }
}

TEST_F(RendererTest, AChangingLabelKeepsTheTextCacheBounded) {
  auto& cache = surface.renderer().text();
  // At most 16 labels and 1 MiB. The labels here are small, so the number of entries is the limit
  // under test.
  cache.SetLimits(16, 1u << 20);
  uint64_t before = cache.renders();
  char buf[32];
  for (int i = 0; i < 100; ++i) {
    // Counts down from 0:99 to 0:00, a hundred different texts, so each needs a render of its own.
    std::snprintf(buf, sizeof buf, "0:%02d", 99 - i);
    DrawOne(Label(buf, {20, 20, 200, 80}));
    EXPECT_LE(cache.size(), 16u);
  }
  EXPECT_EQ(cache.renders() - before, 100u);
  // buf still holds the last text, 0:00. Being the newest it must have survived the evictions.
  DrawOne(Label(buf, {20, 20, 200, 80}));
  EXPECT_EQ(cache.renders() - before, 100u) << "the label on screen stays cached";

  cache.Clear();
  DrawOne(Label("label 0", {20, 20, 200, 80}));
  // The cache was just cleared, so its bytes are those of one label, and the cap has room for
  // three and a half like it. With 1000 entries allowed, only the byte limit can act on the 40
  // labels. Later texts such as "label 39" are longer, so the check asks for two survivors, not
  // three.
  const size_t one = cache.bytes(), cap = 3 * one + one / 2;
  cache.SetLimits(1000, cap);
  for (int i = 0; i < 40; ++i) DrawOne(Label("label " + std::to_string(i), {20, 20, 200, 80}));
  EXPECT_LE(cache.bytes(), cap);
  EXPECT_GE(cache.size(), 2u);
}

TEST_F(RendererTest, AnUnknownFontFallsBackWithAnErrorLine) {
  Log::ClearCapture();
  DrawCmd c = Label("fallback", {20, 20, 200, 80});
  c.font = "NoSuchFamily-Bold";
  EXPECT_GT(DrawInk(c).count, 40);
  // The second draw with the same missing family must not log again, which is why exactly one line
  // is expected.
  DrawInk(c);
  int lines = 0;
  for (const LogLine& l : Log::Lines()) lines += l.error && l.text.find("NoSuchFamily-Bold") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(RendererTest, ScreenshotIsAPNGOfTheSurface) {
  Quad(list, nullptr, {0, 0, 120, kH}, Color::RGB8(0, 128, 255));
  surface.Draw(list);
  auto path = std::filesystem::temp_directory_path() / ("sp_shot_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(surface.Screenshot(path.string()));
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // The loaded picture may have another pixel format. RGBA32 fixes the bytes in memory as red,
  // green, blue, alpha on any machine, so index 0 below is red.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, kW);
  EXPECT_EQ(rgba->h, kH);
  // Rows are pitch bytes apart, which may be more than the width times 4.
  auto at = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
  EXPECT_EQ(at(60, 100)[0], 0);
  EXPECT_EQ(at(60, 100)[1], 128);
  EXPECT_EQ(at(60, 100)[2], 255);
  EXPECT_EQ(at(200, 100)[0], 250);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
  EXPECT_FALSE(surface.Screenshot("/nonexistent-dir/shot.png"));
}

// What a scene that was left drew goes from the renderer after a while; what is still drawn
// stays; a picture dropped uploads again, looking the same, when it is drawn again.
TEST_F(RendererTest, UploadsAndLabelsNotDrawnForAWhileAreDropped) {
  platform::Renderer& r = surface.renderer();
  auto kept = Quadrants(), left = Quadrants(16);
  DrawList both, one;
  both.clearColor = one.clearColor = kClear;
  Quad(both, kept.get(), {0, 0, kW / 2, kH});
  Quad(both, left.get(), {kW / 2, 0, kW / 2, kH});
  DrawCmd stays = Label("Play", {10, 10, 100, 40}), goes = Label("Level 7", {10, 100, 100, 40});
  both.AddText(stays);
  both.AddText(goes);
  Quad(one, kept.get(), {0, 0, kW / 2, kH});
  one.AddText(stays);

  surface.Draw(both);
  // x = 240 * 3 / 4 - 20 = 160 lies in the right half of the surface, which only the picture that
  // will be dropped covers.
  const Color before = surface.PixelAt(kW * 3 / 4 - 20, 30);
  EXPECT_EQ(r.uploads(), 2u);
  EXPECT_EQ(r.text().size(), 2u);
  const uint64_t uploads = r.stats().textureUploads;
  // Twice the idle limit and one more frame, so whatever is missing from this list is well past
  // the limit.
  for (uint64_t i = 0; i < 2 * platform::Renderer::kIdleUploadFrames + 1; ++i) surface.Draw(one);
  EXPECT_EQ(r.uploads(), 1u) << "the picture no longer drawn lets go of its upload";
  EXPECT_EQ(r.text().size(), 1u) << "and the label no longer drawn goes too";
  EXPECT_EQ(r.stats().textureUploads, uploads) << "the one drawn every frame never uploaded again";
  EXPECT_FALSE(left->pixels.empty()) << "the engine's picture itself is not the renderer's to drop";

  surface.Draw(both);
  // Exactly one more upload: the dropped picture comes back and the one drawn all along is left
  // alone.
  EXPECT_EQ(r.stats().textureUploads, uploads + 1);
  EXPECT_EQ(r.uploads(), 2u);
  EXPECT_TRUE(Near(surface.PixelAt(kW * 3 / 4 - 20, 30), before));
}

TEST_F(RendererTest, WhatTheLastFrameDidNotDrawCanBeDroppedAtOnce) {
  platform::Renderer& r = surface.renderer();
  auto shown = Quadrants(), gone = Quadrants(16);
  DrawList old, next;
  old.clearColor = next.clearColor = kClear;
  Quad(old, gone.get(), {0, 0, kW, kH});
  Quad(old, gone.get(), {10, 10, 37, 53});  // stretched: a copy on the software renderer
  old.AddText(Label("Level 7", {10, 100, 100, 40}));
  Quad(next, shown.get(), {0, 0, kW, kH});
  next.AddText(Label("Play", {10, 10, 100, 40}));
  surface.Draw(old);
  // Without a copy to begin with, the later check that copies are dropped would prove nothing.
  ASSERT_GT(r.copies().size(), 0u);
  surface.Draw(next);
  // One frame without them is too short for idle expiry, so both frames' pictures, labels and
  // copies are still held. The three copies are the two quads of the old list and the full-screen
  // one of the next, whose 8 texels are stretched to 240 pixels.
  EXPECT_EQ(r.uploads(), 2u);
  EXPECT_EQ(r.text().size(), 2u);
  EXPECT_EQ(r.copies().size(), 3u);
  r.DropWhatTheLastFrameDidNotDraw();
  EXPECT_EQ(r.uploads(), 1u);
  EXPECT_EQ(r.text().size(), 1u);
  EXPECT_EQ(r.copies().size(), 1u) << "only the last frame's stretched picture keeps its copy";
  // Taken after the drop, so a render or upload in the next draw would mean that something still
  // in use was thrown away.
  const uint64_t renders = r.text().renders(), uploads = r.stats().textureUploads;
  surface.Draw(next);
  EXPECT_EQ(r.text().renders(), renders) << "the last frame's label is still cached";
  EXPECT_EQ(r.stats().textureUploads, uploads) << "and its picture still uploaded";
}
