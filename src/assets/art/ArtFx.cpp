// Stars, coins, particles, confetti and the praise words.
#include <cmath>

#include "assets/art/ArtDraw.h"

namespace scenes::art {

// Paints in layers on the given context: a thick edge stroke, the gradient body, shaded facets and
// a highlight. Sizes are fractions of r, and the saved state keeps line settings from leaking to
// the caller.
void PaintStar(cairo_t* cr, double cx, double cy, double r, Rgba light, Rgba face, Rgba edge) {
  double inner = r * 0.5;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The thick round-joined outline is what rounds the tips.
  StarPath(cr, cx, cy, r * 0.9, inner * 0.9, 5);
  // Half of this width lies outside the path, so the rounded tips reach 0.9r + 0.11r = 1.01r from
  // the centre.
  cairo_set_line_width(cr, r * 0.22);
  SetColor(cr, edge);
  // The path is kept because the fill and the thin stroke below use it again. The last stroke uses
  // it up, so the facets start from an empty path.
  cairo_stroke_preserve(cr);
  SetLinear(cr, 0, cy - r, 0, cy + r, {{0, light}, {0.6, face}, {1, Darker(face, 0.06)}});
  cairo_set_line_width(cr, r * 0.05);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  // Facets: the right half of every arm a shade darker, as if lit from the upper left.
  for (int i = 0; i < 5; ++i) {
    double aTip = -M_PI / 2 + i * 2 * M_PI / 5;
    // The valley 36 degrees clockwise of the tip. For i = 0 the tip is at -90 and the valley at
    // -54, so the triangle with the centre covers the half of the arm on that side.
    double aIn = aTip + M_PI / 5;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.9 * std::cos(aTip), cy + r * 0.9 * std::sin(aTip));
    cairo_line_to(cr, cx + inner * 0.9 * std::cos(aIn), cy + inner * 0.9 * std::sin(aIn));
    cairo_close_path(cr);
  }
  // One translucent fill covers all five triangles, letting the body's gradient show through.
  SetColor(cr, Alpha(Darker(edge, 0.2), 0.16));
  cairo_fill(cr);
  Ellipse(cr, cx - r * 0.3, cy - r * 0.28, r * 0.16, r * 0.1);
  SetColor(cr, Alpha(pal::kWhite, 0.75));
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

Drawn Star(Canvas& c, Rgba light, Rgba face, Rgba edge) {
  double S = std::min(c.w(), c.h());
  double m = S * 0.07;
  // The radius gives up more than the margin to leave room for the shadow: at 128 px, m = 8.96 and
  // r = 53.25. The centre is also raised by 0.2m because the shadow falls downwards.
  double r = S / 2 - m * 1.2;
  c.WithShadow([&](cairo_t* cr) { PaintStar(cr, c.w() / 2.0, c.h() / 2.0 - m * 0.2, r, light, face, edge); }, 0,
               m * 0.5, m, Hex(0x7A4A00, 0.25));
  // The margins follow from the size alone, so they are right even when a measuring canvas skips
  // the painting.
  return {{}, {float(m), float(m), float(m), float(m)}};
}

// Draws straight on the canvas without a cast shadow and reports no margin, because the glow
// itself reaches the edge of the square.
Drawn SmallStar(Canvas& c) {
  double S = std::min(c.w(), c.h()), cx = c.w() / 2.0, cy = c.h() / 2.0;
  cairo_t* cr = c.cr();
  Circle(cr, cx, cy, S / 2);
  // The glow ends at alpha 0 exactly on the circle's rim, so no hard edge shows there. The star,
  // at 0.36S, sits well inside it.
  SetRadial(cr, cx, cy, 0, S / 2, {{0, Alpha(Hex(0xFFF2A8), 0.7)}, {1, Alpha(Hex(0xFFE066), 0)}});
  cairo_fill(cr);
  PaintStar(cr, cx, cy, S * 0.36, pal::kGoldLight, pal::kGold, pal::kGoldDark);
  return {};
}

Drawn SoftParticle(Canvas& c) {
  double S = std::min(c.w(), c.h()), cx = c.w() / 2.0, cy = c.h() / 2.0;
  Circle(c.cr(), cx, cy, S / 2);
  // Colour stays white while alpha falls off unevenly: 1 at the centre, 0.75 at 35% of the radius,
  // then about 0.375 at 67.5%.
  SetRadial(c.cr(), cx, cy, 0, S / 2, {{0, pal::kWhite}, {0.35, Alpha(pal::kWhite, 0.75)}, {1, Alpha(pal::kWhite, 0)}});
  cairo_fill(c.cr());
  return {};
}

Drawn Sparkle(Canvas& c) {
  double S = std::min(c.w(), c.h()), cx = c.w() / 2.0, cy = c.h() / 2.0;
  cairo_t* cr = c.cr();
  Circle(cr, cx, cy, S * 0.3);
  SetRadial(cr, cx, cy, 0, S * 0.3, {{0, Alpha(pal::kWhite, 0.8)}, {1, Alpha(pal::kWhite, 0)}});
  cairo_fill(cr);
  // Four long rays and four short ones: a glint.
  StarPath(cr, cx, cy, S * 0.49, S * 0.06, 4, 0);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  StarPath(cr, cx, cy, S * 0.24, S * 0.05, 4, 45);
  SetColor(cr, Alpha(pal::kWhite, 0.8));
  cairo_fill(cr);
  return {};
}

Drawn Ring(Canvas& c) {
  double S = std::min(c.w(), c.h()), cx = c.w() / 2.0, cy = c.h() / 2.0, R = S / 2;
  Circle(c.cr(), cx, cy, R);
  // Offsets count from 0.6R outwards. At 128 px, R = 64: the band starts at 38.4, is brightest at
  // 0.84R = 53.8 and has faded out at 64. The area inside takes the transparent first stop, so the
  // disc's middle stays empty.
  SetRadial(c.cr(), cx, cy, R * 0.6, R,
            {{0, Alpha(pal::kWhite, 0)},
             {0.6, Alpha(pal::kWhite, 0.95)},
             {0.8, Alpha(pal::kWhite, 0.6)},
             {1, Alpha(pal::kWhite, 0)}});
  cairo_fill(c.cr());
  return {};
}

Drawn Confetti(Canvas& c, Rgba colour) {
  double W = c.w(), H = c.h();
  cairo_t* cr = c.cr();
  // One clear pixel is left all round so the antialiased edge is not cut off by the texture
  // border. At 24 x 36 the piece is 22 x 34 with corners of radius 6.
  RoundedRect(cr, 1, 1, W - 2, H - 2, std::min(W, H) * 0.25);
  SetLinear(cr, 0, 0, W, H, {{0, Lighter(colour, 0.25)}, {0.5, colour}, {1, Darker(colour, 0.15)}});
  cairo_fill(cr);
  return {};
}

Drawn Coin(Canvas& c) {
  double S = std::min(c.w(), c.h());
  double m = S * 0.07, r = S / 2 - m * 1.2;
  double cx = c.w() / 2.0, cy = c.h() / 2.0 - m * 0.2;
  c.WithShadow(
      [&](cairo_t* cr) {
        // The coin's edge shows as a thicker darker rim below.
        Circle(cr, cx, cy + r * 0.08, r);
        SetColor(cr, Hex(0xD88A0A));
        cairo_fill(cr);
        // The face sits 0.08r higher than the rim disc, so only a crescent of the darker colour
        // remains visible at the bottom.
        Circle(cr, cx, cy, r);
        SetLinear(cr, 0, cy - r, 0, cy + r, {{0, pal::kGoldLight}, {1, Hex(0xF6A81C)}});
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.74);
        // The gradient runs the other way from the face, dark at the top, which makes the inner
        // disc look sunk in.
        SetLinear(cr, 0, cy - r, 0, cy + r, {{0, Hex(0xF4A21A)}, {1, Hex(0xFFD955)}});
        cairo_fill(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        StarPath(cr, cx, cy + r * 0.03, r * 0.42, r * 0.2, 5);
        cairo_set_line_width(cr, r * 0.08);
        SetColor(cr, Hex(0xFFF1A6));
        // Stroke and fill share one colour; the round-joined stroke only fattens the star and
        // softens its corners.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        Ellipse(cr, cx - r * 0.42, cy - r * 0.48, r * 0.2, r * 0.12);
        SetColor(cr, Alpha(pal::kWhite, 0.7));
        cairo_fill(cr);
      },
      0, m * 0.5, m, Hex(0x7A4A00, 0.25));
  return {{}, {float(m), float(m), float(m), float(m)}};
}

// A praise word in the rounded font: gold letters, a white rim and a purple outline.
Drawn Praise(Canvas& c, const std::string& word) {
  double W = c.w(), H = c.h();
  double m = H * 0.1;
  const char* font = "Comfortaa-Bold";
  // Measured at 100 px and scaled from there, which takes the width to grow in proportion to the
  // font size.
  double unit = TextWidth(word, font, 100);
  // The smaller of a height and a width limit wins. At 560 x 180 the height allows 90 px and the
  // width leaves 470: a word 400 wide at 100 px stays at 90, one 600 wide drops to 78. The max
  // avoids dividing by zero when no width is available.
  int px = int(std::min(H * 0.5, (W - 2 * m - H * 0.3) / std::max(1.0, unit) * 100));
  // Integer division: 90 px letters get a rim of 6 and an outline of 12. The minimums keep both
  // visible on small pictures.
  int rim = std::max(2, px / 14), outer = std::max(4, px / 7);
  double cx = W / 2, cy = H / 2 - m * 0.2;
  c.WithShadow(
      [&](cairo_t* lc) {
        // Widest letters first. Each thinner pass is centred on the same point and covers the
        // middle of the one before, leaving an even band of it in view.
        SetColor(lc, Hex(0x7140C4));
        MaskText(lc, word, font, px, cx, cy, outer);
        SetColor(lc, pal::kWhite);
        MaskText(lc, word, font, px, cx, cy, rim);
        SetLinear(lc, 0, cy - px * 0.45, 0, cy + px * 0.45,
                  {{0, Hex(0xFFF59A)}, {0.5, Hex(0xFFD23C)}, {1, Hex(0xFF9F1C)}});
        MaskText(lc, word, font, px, cx, cy);
      },
      0, m * 0.4, m * 0.8, Hex(0x3C2A78, 0.3));
  return {{}, {float(m), float(m), float(m), float(m)}};
}

}  // namespace

void AddFxArt(std::vector<ArtEntry>& out) {
  out.push_back({"star", 128, 128, [](Canvas& c) { return Star(c, pal::kGoldLight, pal::kGold, pal::kGoldDark); }});
  out.push_back(
      {"star_empty", 128, 128, [](Canvas& c) { return Star(c, Hex(0xEAE4F6), Hex(0xCDC3E4), Hex(0xA898CC)); }});
  out.push_back({"star_small", 40, 40, [](Canvas& c) { return SmallStar(c); }});
  out.push_back({"coin", 96, 96, [](Canvas& c) { return Coin(c); }});
  out.push_back({"particle_soft", 64, 64, [](Canvas& c) { return SoftParticle(c); }});
  out.push_back({"sparkle", 64, 64, [](Canvas& c) { return Sparkle(c); }});
  out.push_back({"ring", 128, 128, [](Canvas& c) { return Ring(c); }});
  out.push_back({"confetti", 24, 36, [](Canvas& c) { return Confetti(c, pal::kWhite); }});
  const std::pair<const char*, Rgba> confetti[] = {
      {"confetti_red", Hex(0xFF5A6E)},   {"confetti_yellow", Hex(0xFFD23F)}, {"confetti_blue", Hex(0x4FB3F6)},
      {"confetti_green", Hex(0x6CD153)}, {"confetti_pink", Hex(0xFF85C0)},   {"confetti_purple", Hex(0x9B7BF5)}};
  for (auto& [n, col] : confetti) {
    // The painter runs long after this local table is gone, so it captures its own copy of the
    // colour.
    Rgba k = col;
    out.push_back({n, 24, 36, [k](Canvas& c) { return Confetti(c, k); }});
  }
  const std::pair<const char*, const char*> praise[] = {{"praise_great", "Great!"},
                                                        {"praise_super", "Super!"},
                                                        {"praise_awesome", "Awesome!"},
                                                        {"praise_perfect", "Perfect!"},
                                                        {"praise_amazing", "Amazing!"}};
  for (auto& [n, word] : praise) {
    // Captured by value as well, so each entry owns its word.
    std::string w = word;
    out.push_back({n, 560, 180, [w](Canvas& c) { return Praise(c, w); }});
  }
}

}  // namespace scenes::art
