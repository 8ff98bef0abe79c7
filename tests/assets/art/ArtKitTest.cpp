/*
 * Draws the kit's pictures and judges them by reading their texels back. The fixture has ArtKit
 * make everything before each test, and its lookup realizes a sprite's pixels, since a sprite can
 * be registered with its size long before it is drawn. On that base the tests check sizes, sampled
 * colours, nine-slice borders, the contrast between bottle kinds and the caching of other sizes.
 * The tests outside the fixture set up their own state: one compares measuring with drawing, one
 * probes the canvas alone, and one writes sheets to temporary files and reads them back.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "assets/art/ArtCanvas.h"
#include "assets/art/ArtDraw.h"
#include "assets/art/ArtKit.h"
#include "assets/art/ArtSheet.h"
#include "engine/Assets.h"
#include "engine/Log.h"

using scenes::ArtKit;

namespace {

// Channels are held as int, so checks can add margins such as p.r + 40 and subtract two values
// without wrapping at 255.
struct Px {
  int r, g, b, a;
};

// Reads the texel's four bytes in memory order as r, g, b, a. There is no bounds check: x and y
// must lie inside the texture, and its pixels must already be realized, because a deferred texture
// has an empty pixel vector. The row offset is computed in size_t.
Px At(const engine::Texture& t, int x, int y) {
  const uint8_t* c = reinterpret_cast<const uint8_t*>(&t.pixels[size_t(y) * t.width + x]);
  return {c[0], c[1], c[2], c[3]};
}
// Turns fractions of the picture into a texel by truncation, so 0.5 of a width of 100 is column
// 50. A fraction of 1.0 would give column 100, one past the end, and the min pulls it back to 99.
// Nothing clamps negative fractions.
Px AtFrac(const engine::Sprite& s, double fx, double fy) {
  int x = std::min(s.texture->width - 1, int(fx * s.texture->width));
  int y = std::min(s.texture->height - 1, int(fy * s.texture->height));
  return At(*s.texture, x, y);
}

// Every test of this fixture starts with the full kit registered in engine::Assets, which is
// shared by the whole process.
struct ArtKitTest : ::testing::Test {
  void SetUp() override { ArtKit::MakeAll(); }
  // Looks a sprite up and forces its pixels to exist, as callers go straight on to read them. A
  // missing name is recorded as a failure that does not stop the test, and null comes back, so a
  // caller that loops over names can skip it and still check the others.
  static std::shared_ptr<engine::Sprite> S(const std::string& n) {
    auto s = engine::Assets::GetSprite(n);
    EXPECT_TRUE(s) << n;
    if (s && s->texture) s->texture->Realize();
    return s;
  }
};

}  // namespace

TEST_F(ArtKitTest, EveryPictureIsRegisteredAtItsStandardSizeAndShowsSomething) {
  const auto& names = ArtKit::Names();
  // A set drops repeats, so its size equals the list's only when each name occurs once.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";
  for (const auto& n : names) {
    auto s = S(n);
    if (!s) continue;
    // This one has to stop the test, because the lines below dereference the texture.
    ASSERT_TRUE(s->texture) << n;
    engine::Vec2 size = ArtKit::StandardSize(n);
    EXPECT_EQ(s->name, n);
    EXPECT_EQ(s->texture->width, int(size.x)) << n;
    EXPECT_EQ(s->texture->height, int(size.y)) << n;
    // Guards the rule that At relies on: exactly width times height texels, with no padding
    // between rows.
    EXPECT_EQ(s->texture->pixels.size(), size_t(size.x * size.y)) << n;
    EXPECT_EQ(s->pixelsPerUnit, 1.f) << n;
    int maxAlpha = 0;
    // Byte 3 of a texel is its alpha. One texel over the limit is enough to pass, so this proves
    // that something was drawn, not that it looks right.
    for (uint32_t p : s->texture->pixels) maxAlpha = std::max<int>(maxAlpha, reinterpret_cast<uint8_t*>(&p)[3]);
    // The slot is a see-through recess that takes the tint of its box; all else has a solid part.
    EXPECT_GT(maxAlpha, n == "slot" ? 60 : 200) << n << " is blank";
  }
}

TEST_F(ArtKitTest, PixelsLandWhereThePictureNeedsThem) {
  using Check = std::function<bool(Px)>;
  // Clear demands an alpha of exactly 0, for places nothing may touch. The faint check further
  // down allows up to 39, for places where a shadow or a soft edge may reach.
  Check clear = [](Px p) { return p.a == 0; };
  Check opaque = [](Px p) { return p.a >= 250; };
  // The colour checks are broad bands that may overlap: (240, 180, 60) passes as gold and as
  // orange. They tell a picture from a blank or wrongly coloured one, not one warm shade from the
  // next.
  Check gold = [](Px p) { return p.a >= 250 && p.r > 220 && p.g > 150 && p.b < 120; };
  Check white = [](Px p) { return p.a >= 250 && p.r > 235 && p.g > 235 && p.b > 235; };
  Check green = [](Px p) { return p.a >= 250 && p.g > p.r + 40 && p.g > p.b + 40; };
  Check orange = [](Px p) { return p.a >= 250 && p.r > 220 && p.g > 110 && p.g < 210 && p.b < 110; };
  Check blue = [](Px p) { return p.a >= 250 && p.b > p.r + 60; };
  Check red = [](Px p) { return p.a >= 250 && p.r > p.g + 80 && p.r > p.b + 60; };
  // Brown is taken as red over green over blue with more than 20 between neighbours, as in (180,
  // 130, 80).
  Check wood = [](Px p) { return p.a >= 250 && p.r > p.g + 20 && p.g > p.b + 20; };
  Check faint = [](Px p) { return p.a < 40; };
  // Positions are fractions of the picture, so a case still points at the same feature if the
  // standard size changes. The check is a std::function, which lets a row use a shared check or a
  // lambda of its own.
  struct Case {
    const char* sprite;
    double fx, fy;
    Check check;
    const char* what;
  };
  // fy counts from the top row downwards. Each row reads a single texel, so a point should sit
  // well inside the feature it names and not on an antialiased edge.
  const Case cases[] = {
      {"star", 0.5, 0.5, gold, "the middle of the star is gold"},
      {"star", 0.03, 0.03, clear, "a star's corner is empty"},
      {"star", 0.5, 0.92, clear, "between the lower tips is empty"},
      {"coin", 0.5, 0.3, gold, "a coin is gold"},
      {"panel", 0.01, 0.01, clear, "a rounded panel's corner is empty"},
      {"panel", 0.5, 0.5, white, "a panel's face is white"},
      {"button_green", 0.5, 0.5, green, "green button"},
      {"button_green", 0.01, 0.02, clear, "a button's corner is empty"},
      {"button_orange", 0.5, 0.5, orange, "orange button"},
      {"button_blue", 0.5, 0.5, blue, "blue button"},
      {"button_round_pink", 0.06, 0.06, clear, "a round button's corner is empty"},
      {"button_round_pink", 0.5, 0.5, opaque, "a round button's face"},
      {"badge", 0.5, 0.5, red, "the count badge is red"},
      {"badge", 0.5, 0.12, white, "with a white ring"},
      {"background", 0.5, 0.02, blue, "the sky is blue at the top"},
      {"icon_plus", 0.5, 0.5, white, "plus glyph centre"},
      {"icon_plus", 0.2, 0.2, faint, "plus glyph between its arms"},
      {"icon_close", 0.5, 0.5, white, "close glyph centre"},
      {"icon_close", 0.5, 0.2, faint, "close glyph between its arms"},
      {"icon_gear", 0.5, 0.5, faint, "the gear has a hole"},
      {"icon_lock", 0.3, 0.7, gold, "the lock's body is gold"},
      {"shelf", 0.5, 0.6, wood, "the shelf is wood"},
      {"box_cream", 0.5, 0.5, opaque, "a goods box is solid"},
      {"box_cream", 0.005, 0.01, clear, "and rounded"},
      {"slot_highlight", 0.5, 0.5, [](Px p) { return p.a < 90; }, "a slot highlight leaves the slot visible"},
      {"freeze_overlay", 0.5, 0.5, faint, "the freeze overlay leaves the board visible"},
      {"freeze_overlay", 0.005, 0.5, [](Px p) { return p.a > 100; }, "and frosts the edges"},
      {"particle_soft", 0.5, 0.5, white, "soft particle centre"},
      {"particle_soft", 0.02, 0.02, clear, "soft particle corner"},
      {"bottle_tall_red", 0.5, 0.9, red, "the tall bottle is red"},
      {"bottle_tall_red", 0.1, 0.1, clear, "and slim"},
      {"bottle_jar_green", 0.2, 0.9, green, "the jar is green"},
      {"bottle_locked", 0.5, 0.3, opaque, "the locked cover hides the bottle"},
  };
  // Failures here do not stop the loop, so one run reports each wrong texel with the colour it
  // found.
  for (const Case& c : cases) {
    auto s = S(c.sprite);
    if (!s) continue;
    Px p = AtFrac(*s, c.fx, c.fy);
    EXPECT_TRUE(c.check(p)) << c.sprite << " at (" << c.fx << ", " << c.fy << "): " << c.what << "; got rgba(" << p.r
                            << ", " << p.g << ", " << p.b << ", " << p.a << ")";
  }
  // The sky runs from blue at the top to lilac at the bottom.
  auto bg = S("background");
  // In a picture 960 texels high these are rows 9 and 950. Lilac differs from blue mainly by its
  // red, so comparing red alone shows that the gradient is there and runs the right way.
  Px top = AtFrac(*bg, 0.5, 0.01), bottom = AtFrac(*bg, 0.5, 0.99);
  EXPECT_GT(bottom.r, top.r + 40);
}

// A nine-slice picture keeps its four corners at their drawn size and stretches what lies between
// them. The borders therefore have to be positive, leave a middle, and enclose everything that
// changes along a row.
TEST_F(ArtKitTest, StretchablePicturesHaveNineSliceBordersThatCoverTheirCorners) {
  // Panels, buttons, pills and boxes: the middle column must be the same all along a row,
  // or stretching would smear a rounded corner or a gloss end.
  const std::vector<std::string> uniform = {
      "panel",       "panel_cream",   "panel_lilac",    "tile",          "button_green",   "button_orange",
      "button_blue", "button_pink",   "button_grey",    "button_purple", "button_red",     "pill",
      "pill_coral",  "pill_purple",   "pill_blue",      "box_white",     "box_cream",      "box_blue",
      "box_lilac",   "box_mint",      "box_back",       "slot",          "slot_highlight", "title_plate",
      "tab_bar",     "tab_highlight", "progress_frame", "progress_fill", "combo_frame"};
  // These are held to the border rules only, not to the uniform rows demanded of the list above.
  const std::vector<std::string> slicedOther = {"shelf", "rack", "combo_fill"};
  // Checks the borders and hands the sprite on for further checks. The null return spells out its
  // type because a lambda with a deduced result needs the same type from both returns.
  auto checkBorders = [&](const std::string& n) {
    auto s = S(n);
    if (!s) return std::shared_ptr<engine::Sprite>();
    // The order is left, bottom, right, top. Bottom comes before top, which is easy to swap by
    // mistake.
    float l = s->border[0], b = s->border[1], r = s->border[2], t = s->border[3];
    EXPECT_GT(l, 0) << n;
    EXPECT_GT(r, 0) << n;
    EXPECT_GT(t, 0) << n;
    EXPECT_GT(b, 0) << n;
    // Strictly less, so that at least some width is left to stretch: borders of 30 and 30 in a
    // width of 100 leave 40.
    EXPECT_LT(l + r, s->texture->width) << n;
    EXPECT_LT(t + b, s->texture->height) << n;
    return s;
  };
  for (const auto& n : slicedOther) checkBorders(n);
  for (const auto& n : uniform) {
    auto s = checkBorders(n);
    if (!s) continue;
    const auto& tex = *s->texture;
    // Rounding the borders up keeps a column that is partly border out of the middle. With a width
    // of 100 and borders of 30.5 and 30, the middle runs from column 31 to column 69.
    int x0 = int(std::ceil(s->border[0])), x1 = tex.width - 1 - int(std::ceil(s->border[2]));
    int worst = 0;
    for (int y = 0; y < tex.height; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Each texel is compared with the first middle column of its row, not with its neighbour.
        // A slow drift across the middle thus adds up and shows, where steps between neighbours
        // would each look harmless.
        Px a = At(tex, x0, y), p = At(tex, x, y);
        // Compared premultiplied: the colour of a faint shadow texel carries little precision.
        auto pm = [](int c, int alpha) { return c * alpha / 255; };
        // At alpha 5 a red of 200 premultiplies to 3 and a red of 100 to 1, so they differ by 2
        // and not by 100. Alpha itself is compared as it is.
        int d = std::max({std::abs(a.a - p.a), std::abs(pm(a.r, a.a) - pm(p.r, p.a)),
                          std::abs(pm(a.g, a.a) - pm(p.g, p.a)), std::abs(pm(a.b, a.a) - pm(p.b, p.a))});
        worst = std::max(worst, d);
      }
    EXPECT_LE(worst, 6) << n << ": the stretched middle is not uniform along its rows";
  }
  // Pictures that are not meant to stretch carry no borders at all.
  for (const char* n : {"star", "icon_clock", "bottle_jug_teal", "coin", "button_round_green"}) {
    auto s = S(n);
    if (s) {
      EXPECT_EQ(s->border[0] + s->border[1] + s->border[2] + s->border[3], 0) << n;
    }
  }
}

// Reduces each kind to an outline and a mean colour, then demands that every pair differs in both,
// so players can tell bottles apart by shape or by colour alone.
TEST_F(ArtKitTest, BottleKindsDifferInOutlineAndColour) {
  const auto& kinds = ArtKit::BottleKinds();
  ASSERT_GE(kinds.size(), 10u);
  // The mask holds one flag per texel in row order. The colour is a mean over the solid texels
  // only.
  struct Look {
    std::vector<bool> mask;
    double r = 0, g = 0, b = 0;
  };
  std::vector<Look> looks;
  for (const auto& k : kinds) {
    auto s = S(k);
    ASSERT_TRUE(s);
    // Masks are compared index by index, which means the same place in both pictures only when the
    // sizes agree.
    ASSERT_EQ(s->texture->width, kinds.empty() ? 0 : S(kinds[0])->texture->width) << "kinds share one size";
    Look l;
    double n = 0;
    for (uint32_t p : s->texture->pixels) {
      const uint8_t* c = reinterpret_cast<const uint8_t*>(&p);
      l.mask.push_back(c[3] > 128);
      // Soft edges and shadows stay out of the mean, as only nearly solid texels count. The commas
      // make one statement of it, so the count n also rises only for those texels.
      if (c[3] > 250) l.r += c[0], l.g += c[1], l.b += c[2], ++n;
    }
    // A kind without a solid texel would give 0/0 here. The resulting NaN is not greater than 30,
    // so its colour comparisons below would fail and not pass unnoticed.
    l.r /= n, l.g /= n, l.b /= n;
    looks.push_back(std::move(l));
  }
  // Starting j after i visits each pair once and never compares a kind with itself; ten kinds make
  // 45 pairs.
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t j = i + 1; j < kinds.size(); ++j) {
      // Measures the texels in just one outline against the texels in either. Masks 1100 and 0110
      // differ in 2 of 3, which is 0.67. Dividing by the union keeps the empty surroundings from
      // watering the figure down.
      size_t diff = 0, uni = 0;
      for (size_t p = 0; p < looks[i].mask.size(); ++p) {
        diff += looks[i].mask[p] != looks[j].mask[p];
        uni += looks[i].mask[p] || looks[j].mask[p];
      }
      EXPECT_GT(double(diff) / uni, 0.1) << kinds[i] << " and " << kinds[j] << " have nearly the same outline";
      // Straight-line distance between the mean colours on the 0 to 255 scale. (200, 40, 40) and
      // (180, 60, 40) lie about 28 apart and would be too close.
      double dc = std::sqrt(std::pow(looks[i].r - looks[j].r, 2) + std::pow(looks[i].g - looks[j].g, 2) +
                            std::pow(looks[i].b - looks[j].b, 2));
      EXPECT_GT(dc, 30) << kinds[i] << " and " << kinds[j] << " have nearly the same colour";
    }
}

TEST_F(ArtKitTest, OtherSizesAreDrawnOnceAndCachedUnderTheirOwnName) {
  auto big = ArtKit::Button(ArtKit::ButtonColor::Pink, 500, 120);
  ASSERT_TRUE(big);
  // The size is part of the name, so a picture of another size never takes the place of the
  // standard one in the registry.
  EXPECT_EQ(big->name, "button_pink@500x120");
  EXPECT_EQ(big->texture->width, 500);
  EXPECT_EQ(big->texture->height, 120);
  EXPECT_EQ(engine::Assets::GetSprite("button_pink@500x120"), big);
  // Compares pointers, not contents: the second request must return the very sprite made by the
  // first.
  EXPECT_EQ(ArtKit::Button(ArtKit::ButtonColor::Pink, 500, 120), big);
  EXPECT_EQ(ArtKit::Get("button_pink"), engine::Assets::GetSprite("button_pink"));  // the standard one stays
  EXPECT_LT(big->border[0] + big->border[2], 500);
  auto icon = ArtKit::Icon("snowflake", 64);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->texture->width, 64);
  // An unknown name yields null, so callers can ask for a picture that may not exist.
  EXPECT_EQ(ArtKit::Get("no_such_picture"), nullptr);
  EXPECT_FALSE(ArtKit::Known("no_such_picture"));
  ArtKit::Margin m = ArtKit::ShadowMargin("panel");
  EXPECT_GT(m.bottom, m.top);  // the shadow falls downwards
  EXPECT_GT(m.left, 0);
}

// Pictures are measured when asked for and drawn when first needed: what the measure
// reports (the slice the layout uses, the shadow margin) must be what the drawing makes.
TEST(ArtKitDeferred, MeasuringAgreesWithDrawingAndPixelsWaitForFirstUse) {
  using namespace scenes::art;
  for (const auto& n : ArtKit::Names()) {
    const ArtEntry* e = FindEntry(n);
    ASSERT_NE(e, nullptr) << n;
    // Each entry is tried at its standard size and at an odd one, 207x81 for a 100x50 entry, so a
    // measure that holds only at the standard size is caught.
    for (auto [w, h] : {std::pair{e->w, e->h}, std::pair{e->w * 2 + 7, e->h + 31}}) {
      engine::Texture t;
      Drawn measured = Measure(*e, w, h), drawn = DrawInto(*e, w, h, t);
      // Walks the four slice values as an array, which relies on left being the first of four
      // consecutive floats. The values must match exactly, since a layout made from the measured
      // slice is used with the drawn picture.
      const float* a = &measured.slice.left;
      const float* b = &drawn.slice.left;
      for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]) << n << " at " << w << "x" << h << " slice " << i;
      EXPECT_EQ(measured.margin.left, drawn.margin.left) << n;
      EXPECT_EQ(measured.margin.bottom, drawn.margin.bottom) << n;
      EXPECT_EQ(measured.margin.right, drawn.margin.right) << n;
      EXPECT_EQ(measured.margin.top, drawn.margin.top) << n;
      EXPECT_EQ(t.width, w);
      EXPECT_EQ(t.height, h);
    }
  }
  // Empties the registry so that the button below is made anew and not found already drawn.
  engine::Assets::Clear();
  auto s = ArtKit::Button(ArtKit::ButtonColor::Blue, 333, 111);
  ASSERT_TRUE(s);
  // Until the first use the texture knows its size, which layout needs, but holds no texels.
  EXPECT_FALSE(s->texture->Realized());
  EXPECT_EQ(s->texture->width, 333);
  EXPECT_TRUE(s->texture->pixels.empty());
  EXPECT_EQ(engine::Texture::RealizeDeferred(60), 0u);  // all that wait are drawn
  EXPECT_TRUE(s->texture->Realized());
  EXPECT_EQ(s->texture->pixels.size(), size_t(333 * 111));
  EXPECT_GT(s->texture->version, 1u);  // a renderer that saw it before uploads it again
  engine::Assets::Clear();
}

// Cairo keeps colours multiplied by alpha, so the half-transparent (1, 0.5, 0) is stored as
// roughly (128, 64, 0) with alpha 128. The texture has to hold it divided out again, about (255,
// 128, 0, 128).
TEST(ArtCanvas, PremultipliedPixelsBecomeStraightAlphaWithBledEdges) {
  scenes::art::Canvas c(4, 1);
  cairo_rectangle(c.cr(), 0, 0, 2, 1);
  cairo_set_source_rgba(c.cr(), 1, 0.5, 0, 0.5);
  cairo_fill(c.cr());
  auto t = c.ToTexture("probe");
  ASSERT_EQ(t->pixels.size(), 4u);
  Px p = At(*t, 0, 0);
  EXPECT_NEAR(p.r, 255, 2);
  EXPECT_NEAR(p.g, 128, 3);
  EXPECT_EQ(p.b, 0);
  EXPECT_NEAR(p.a, 128, 1);
  // Only texels 0 and 1 were painted. Texel 2 takes their colour at alpha 0, so filtering across
  // the edge does not mix in black; texel 3 is out of the bleed's reach and stays black.
  Px edge = At(*t, 2, 0), far = At(*t, 3, 0);
  EXPECT_EQ(edge.a, 0);
  EXPECT_NEAR(edge.r, 255, 2);  // colour bled in, still invisible
  EXPECT_EQ(far.a, 0);
  EXPECT_EQ(far.r, 0);
}

TEST(ArtSheet, WritesTheSheetAndPreviewsAsPngFiles) {
  ArtKit::MakeAll();
  std::string dir = testing::TempDir();
  std::string sheet = dir + "/art_sheet.png", preview = dir + "/art_preview.png";
  // A part of the kit keeps the test quick; the layout does not depend on which pictures.
  std::vector<std::string> some(ArtKit::Names().begin(), ArtKit::Names().begin() + 12);
  ASSERT_TRUE(scenes::ArtSheet::Write(sheet, some));
  cairo_surface_t* png = cairo_image_surface_create_from_png(sheet.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // Cells are 190 wide, ten to a row, with 26 more in height per row. Twelve pictures need two
  // rows, which makes 1900 by 432.
  EXPECT_EQ(cairo_image_surface_get_width(png), 10 * 190);
  EXPECT_EQ(cairo_image_surface_get_height(png), 2 * (190 + 26));
  cairo_surface_destroy(png);
  // Each screen overwrites the same file, so it has to be read back before the next one is
  // written.
  for (const char* screen : {"gameplay", "menu", "racks"}) {
    ASSERT_TRUE(scenes::ArtSheet::WritePreview(preview, screen)) << screen;
    png = cairo_image_surface_create_from_png(preview.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 540);
    EXPECT_EQ(cairo_image_surface_get_height(png), 960);
    cairo_surface_destroy(png);
  }
  std::remove(sheet.c_str());
  std::remove(preview.c_str());
  engine::Log::ClearCapture();
  EXPECT_FALSE(scenes::ArtSheet::WritePreview(preview, "nowhere"));
  EXPECT_FALSE(scenes::ArtSheet::Write("/nonexistent-dir/sheet.png", {"star"}));
  ASSERT_EQ(engine::Log::Lines().size(), 2u);
  EXPECT_TRUE(engine::Log::Lines()[1].error);
  EXPECT_NE(engine::Log::Lines()[1].text.find("/nonexistent-dir/sheet.png"), std::string::npos);
}
