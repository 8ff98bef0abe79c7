// Panels, buttons, pills, badges, bars, banners and backgrounds.
#include <cmath>

#include "assets/art/ArtDraw.h"

namespace scenes::art {

using BC = ArtKit::ButtonColor;

// The painters below take the light tone for the top of a face, the middle one for the face itself
// and the dark one for the base under it, so each row is listed from lightest to darkest.
Tones ButtonTones(BC c) {
  switch (c) {
    case BC::Green:
      return {Hex(0x9BEB75), Hex(0x6CD153), Hex(0x3F9E36)};
    case BC::Orange:
      return {Hex(0xFFC979), Hex(0xFFA544), Hex(0xDC731B)};
    case BC::Blue:
      return {Hex(0x8AD3FF), Hex(0x4FB3F6), Hex(0x2B80D3)};
    case BC::Pink:
      return {Hex(0xFFADC8), Hex(0xFF7DA6), Hex(0xD6497A)};
    case BC::Grey:
      return {Hex(0xDCDFE8), Hex(0xB6BBCB), Hex(0x868CA2)};
    case BC::Purple:
      return {Hex(0xBDB8FF), Hex(0x9890F8), Hex(0x6458D3)};
    case BC::Red:
      return {Hex(0xFF9590), Hex(0xFF6461), Hex(0xD03A46)};
  }
  // Reached only when the value matches none of the cases above; the caller then gets default
  // tones instead of undefined behaviour.
  return {};
}

namespace {

// Both button loops in AddUiArt walk this list. A new colour needs an entry here as well as a case
// in ButtonTones, or no button pictures are registered for it.
constexpr BC kAllColors[] = {BC::Green, BC::Orange, BC::Blue, BC::Pink, BC::Grey, BC::Purple, BC::Red};

// A rounded card with a soft shadow and a thin border; the base of panels and goods boxes.
Drawn Card(Canvas& c, Rgba top, Rgba bottom, Rgba border, double radiusFrac, double borderFrac) {
  // Sizes follow the shorter side, so a long canvas gets the same corners and border as a square
  // one of equal height. A 192 by 192 panel with fractions 0.2 and 0.018 has m = 13.44, r = 38.4
  // and bw = 3.456.
  double W = c.w(), H = c.h(), mn = std::min(W, H);
  double m = Clamp(mn * 0.07, 4, 18);
  // The shadow is offset by 0.4 m, so that much is taken from the top margin and given to the
  // bottom one. The two still add up to 2 m, which keeps a square canvas's card square.
  double mt = m * 0.6, mb = m * 1.4;
  double r = Clamp(mn * radiusFrac, 6, 48);
  // The lower limit means bw never reaches zero, even for a borderFrac of 0. A card without a
  // border therefore has to pass a colour with zero alpha, as "tile" does.
  double bw = Clamp(mn * borderFrac, 1.5, 6);
  double x = m, y = mt, w = W - 2 * m, h = H - mt - mb;
  c.WithShadow(
      [&](cairo_t* cr) {
        RoundedRect(cr, x, y, w, h, r);
        SetLinear(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
        cairo_fill(cr);
        if (bw > 0 && border.a > 0) {
          // A stroke lies half on each side of its path. Moving the path in by bw / 2 keeps the
          // border's outer edge flush with the card, and the radius shrinks by the same amount so
          // the corners stay concentric.
          RoundedRect(cr, x + bw / 2, y + bw / 2, w - bw, h - bw, r - bw / 2);
          SetColor(cr, border);
          cairo_set_line_width(cr, bw);
          cairo_stroke(cr);
        }
        // A faint light line along the top edge gives the card a little thickness.
        RoundedRect(cr, x + bw * 1.5, y + bw * 1.5, w - bw * 3, h - bw * 3, r - bw * 1.5);
        cairo_set_line_width(cr, std::max(1.0, bw * 0.6));
        // The stroke goes round the whole outline, but its gradient is fully transparent from 30%
        // of the height down, so only the upper part shows.
        SetLinear(cr, 0, y, 0, y + h, {{0, Alpha(pal::kWhite, 0.9)}, {0.3, Alpha(pal::kWhite, 0)}});
        cairo_stroke(cr);
      },
      0, m * 0.4, m * 0.9, pal::kShadow);
  Drawn d;
  float s = float(r + 1);
  // Slices and margins are given as left, bottom, right, top. Slices count from the picture's
  // edge, so each adds its margin to the corner radius plus one pixel: for the 192 panel the left
  // one is 13.44 + 39.4, about 52.8.
  d.slice = {float(m) + s, float(mb) + s, float(m) + s, float(mt) + s};
  d.margin = {float(m), float(mb), float(m), float(mt)};
  return d;
}

// How far the gloss band sits in from the sides of a button. PaintButtonBody draws with it and
// ChunkyButton computes its slices from it, so both must go on using this one function; the width
// limit keeps the band from vanishing on narrow buttons.
double GlossInset(double r, double w) {
  return std::min(r * 0.45, w * 0.1);
}
// Corner radius of the gloss band, a little tighter than the button's own since the band lies
// inside it, and at least 2. ChunkyButton needs the same value for its side slices.
double GlossRadius(double r) {
  return std::max(2.0, r * 0.75);
}

// The chunky button: a darker base peeking out below a lit face with a glossy band.
void PaintButtonBody(cairo_t* cr, double x, double y, double w, double h, double r, double d, Tones t) {
  // The base has the same height as the face, h - d, and is only shifted down by d. Their bottom
  // corners therefore run parallel and the dark lip is evenly thick along the straight part. The
  // caller must keep d below h.
  RoundedRect(cr, x, y + d, w, h - d, r);
  SetColor(cr, t.dark);
  cairo_fill(cr);
  double fh = h - d;
  RoundedRect(cr, x, y, w, fh, r);
  SetLinear(cr, 0, y, 0, y + fh, {{0, t.light}, {0.55, t.face}, {1, Darker(t.face, 0.04)}});
  cairo_fill(cr);
  double gi = GlossInset(r, w);
  // The band covers 7% to 49% of the face height, and its gradient ends at 50%, so the gloss is
  // nearly at its faintest where the band stops.
  RoundedRect(cr, x + gi, y + fh * 0.07, w - 2 * gi, fh * 0.42, GlossRadius(r));
  SetLinear(cr, 0, y, 0, y + fh * 0.5, {{0, Alpha(pal::kWhite, 0.45)}, {1, Alpha(pal::kWhite, 0.12)}});
  cairo_fill(cr);
}

// Reserves the shadow margins, paints the body into what is left and derives the slices from the
// same numbers. For 360 by 150: m = 12, h = 128.4, d = 12.84 and r = 46.2.
Drawn ChunkyButton(Canvas& c, Tones t) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.08, 4, 16);
  double mt = m * 0.5, mb = m * 1.3;
  double x = m, y = mt, w = W - 2 * m, h = H - mt - mb;
  double d = std::max(3.0, h * 0.1);
  // The radius comes from the face height without the lip. The second limit, half the width, stops
  // the left and right corners from overlapping on a narrow canvas.
  double r = std::min((h - d) * 0.4, w * 0.5);
  c.WithShadow([&](cairo_t* cr) { PaintButtonBody(cr, x, y, w, h, r, d, t); }, 0, m * 0.45, m,
               Alpha(Darker(t.dark, 0.45), 0.35));
  Drawn out;
  // The side slices hold the rounded ends of both the body and its gloss band.
  double side = m + std::max(r, GlossInset(r, w) + GlossRadius(r)) + 1;
  // The bottom slice also holds the lip d, so the lip keeps its thickness when the button grows
  // taller.
  out.slice = {float(side), float(mb + d + r + 1), float(side), float(mt + r + 1)};
  out.margin = {float(m), float(mb), float(m), float(mt)};
  return out;
}

// The round counterpart of ChunkyButton: two equal circles, the dark one lower by d. It leaves the
// slice at its default because a disc has no straight middle that could stretch. MapNode paints on
// top of the result and relies on the margins returned here.
Drawn RoundChunky(Canvas& c, Tones t) {
  double S = std::min(c.w(), c.h());
  double m = Clamp(S * 0.07, 3, 14);
  // D is the height of face and lip together, so the face radius is (D - d) / 2. At 150 by 150: m
  // = 10.5, D = 124.8, d = 9.98 and rr = 57.4.
  double D = S - 2 * m - m * 0.4;
  double d = std::max(3.0, D * 0.08);
  double cx = c.w() / 2.0, top = m * 0.6;
  double rr = (D - d) / 2;
  c.WithShadow(
      [&](cairo_t* cr) {
        Circle(cr, cx, top + rr + d, rr);
        SetColor(cr, t.dark);
        cairo_fill(cr);
        Circle(cr, cx, top + rr, rr);
        SetLinear(cr, 0, top, 0, top + 2 * rr, {{0, t.light}, {0.55, t.face}, {1, Darker(t.face, 0.04)}});
        cairo_fill(cr);
        Ellipse(cr, cx, top + rr * 0.52, rr * 0.7, rr * 0.36);
        SetLinear(cr, 0, top, 0, top + rr, {{0, Alpha(pal::kWhite, 0.5)}, {1, Alpha(pal::kWhite, 0.1)}});
        cairo_fill(cr);
      },
      0, m * 0.45, m, Alpha(Darker(t.dark, 0.45), 0.35));
  Drawn out;
  // The bottom margin is whatever remains below the lip: 150 - (6.3 + 114.8 + 9.98) = 18.9 for the
  // 150 canvas.
  out.margin = {float(m), float(c.h() - (top + 2 * rr + d)), float(m), float(top)};
  return out;
}

Drawn Pill(Canvas& c, Rgba colour, bool shadow) {
  double W = c.w(), H = c.h();
  // Without a shadow no margin is needed, so m becomes 0, the pill reaches the canvas edges and
  // the returned margins are 0 too.
  double m = shadow ? Clamp(H * 0.1, 3, 12) : 0;
  double mt = m * 0.5, mb = m * 1.3;
  double x = m, y = mt, w = W - 2 * m, h = H - mt - mb;
  double r = std::min(h / 2, w / 2);
  // One painter serves both the shadowed and the plain path. It captures the locals by reference,
  // which holds because it is used before this function returns.
  auto paint = [&](cairo_t* cr) {
    RoundedRect(cr, x, y, w, h, r);
    SetLinear(cr, 0, y, 0, y + h, {{0, Lighter(colour, 0.08)}, {1, Darker(colour, 0.05)}});
    cairo_fill(cr);
    // Light rim on top, a touch of depth below.
    RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5);
    cairo_set_line_width(cr, 2);
    // One stroke does two jobs: white fading out by 40% of the height, then a darker version of
    // the pill's colour growing towards the bottom.
    SetLinear(cr, 0, y, 0, y + h,
              {{0, Alpha(pal::kWhite, 0.5)}, {0.4, Alpha(pal::kWhite, 0)}, {1, Alpha(Darker(colour, 0.3), 0.25)}});
    cairo_stroke(cr);
  };
  if (shadow)
    c.WithShadow(paint, 0, m * 0.4, m, pal::kShadow);
  else
    paint(c.cr());
  Drawn d;
  // Vertically only a sliver in the middle stretches: pills are meant to grow in width.
  d.slice = {float(m + r + 1), float(mb + r - 1), float(m + r + 1), float(mt + r - 1)};
  d.margin = {float(m), float(mb), float(m), float(mt)};
  return d;
}

Drawn Badge(Canvas& c, Rgba colour) {
  double S = std::min(c.w(), c.h());
  double m = S * 0.08;
  double r = S / 2 - m;
  // The disc sits slightly above the centre, leaving more room below for the shadow that is offset
  // downwards.
  double cx = c.w() / 2.0, cy = c.h() / 2.0 - m * 0.2;
  c.WithShadow(
      [&](cairo_t* cr) {
        Circle(cr, cx, cy, r);
        SetColor(cr, pal::kWhite);
        cairo_fill(cr);
        // The coloured disc has 80% of the white one's radius, so the remaining 20% shows as a
        // ring: for a 72 canvas r is 30.2 and the ring about 6 wide.
        double ri = r * 0.8;
        Circle(cr, cx, cy, ri);
        SetLinear(cr, 0, cy - ri, 0, cy + ri, {{0, Lighter(colour, 0.2)}, {1, Darker(colour, 0.1)}});
        cairo_fill(cr);
        Ellipse(cr, cx, cy - ri * 0.45, ri * 0.55, ri * 0.28);
        SetColor(cr, Alpha(pal::kWhite, 0.3));
        cairo_fill(cr);
      },
      0, m * 0.4, m * 0.8, Hex(0x3C2A78, 0.3));
  return {{}, {float(m), float(m), float(m), float(m)}};
}

// Track and fill of the bars: capsules sliced so that only the middle stretches.
Drawn BarTrack(Canvas& c, Rgba fill, Rgba rim) {
  // The capsule fills the canvas from edge to edge, with no shadow and no margin. BarFill uses the
  // same outline and the same slices, so a frame and a fill of equal size cover each other
  // exactly.
  double W = c.w(), H = c.h(), r = H / 2;
  cairo_t* cr = c.cr();
  RoundedRect(cr, 0, 0, W, H, r);
  SetColor(cr, fill);
  // The path is kept after filling because the clip below needs the same outline. The save and
  // restore around the clip let the rim be stroked afterwards without being cut.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Inner shadow along the top: the track reads as a groove.
  RoundedRect(cr, -4, H * 0.12, W + 8, H * 1.2, r);
  RoundedRect(cr, -8, -H, W + 16, H * 3, 0);
  // The fill rule belongs to the saved graphics state, so the restore below brings back the
  // previous one along with the clip.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, Alpha(Darker(fill, 0.5), 0.18));
  cairo_fill(cr);
  cairo_restore(cr);
  double bw = Clamp(H * 0.07, 1.5, 4);
  RoundedRect(cr, bw / 2, bw / 2, W - bw, H - bw, r - bw / 2);
  SetColor(cr, rim);
  cairo_set_line_width(cr, bw);
  cairo_stroke(cr);
  Drawn d;
  // As with the pills, only two pixel rows remain between the top and bottom slices: for H = 44
  // they are 21 each.
  d.slice = {float(r + 1), float(r - 1), float(r + 1), float(r - 1)};
  return d;
}

Drawn BarFill(Canvas& c, Rgba light, Rgba dark, bool stripes) {
  double W = c.w(), H = c.h(), r = H / 2;
  cairo_t* cr = c.cr();
  RoundedRect(cr, 0, 0, W, H, r);
  SetLinear(cr, 0, 0, 0, H, {{0, light}, {1, dark}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  if (stripes) {
    SetColor(cr, Alpha(pal::kWhite, 0.22));
    // Each stripe leans right by H on its way up, so the first one has to start at -H for the
    // slant to cover the left end. Stripes are 0.45 H wide and 1.1 H apart, 16.2 and 39.6 for the
    // 36 high combo bar.
    for (double x = -H; x < W + H; x += H * 1.1) {
      cairo_move_to(cr, x, H);
      cairo_line_to(cr, x + H * 0.45, H);
      cairo_line_to(cr, x + H * 0.45 + H, 0);
      cairo_line_to(cr, x + H, 0);
      cairo_close_path(cr);
    }
    // The loop only collects the parallelograms; they are filled together here, and the clip trims
    // them to the capsule.
    cairo_fill(cr);
  }
  // Gloss line and a darker lip below.
  RoundedRect(cr, r * 0.6, H * 0.14, W - r * 1.2, H * 0.26, H * 0.13);
  SetColor(cr, Alpha(pal::kWhite, 0.45));
  cairo_fill(cr);
  // Oversized on purpose: the sides and the bottom are cut by the clip, so the lip follows the
  // capsule's curve. Both this and the gloss must come before the restore.
  RoundedRect(cr, -2, H * 0.78, W + 4, H, 0);
  SetColor(cr, Alpha(Darker(dark, 0.3), 0.25));
  cairo_fill(cr);
  cairo_restore(cr);
  Drawn d;
  d.slice = {float(r + 1), float(r - 1), float(r + 1), float(r - 1)};
  return d;
}

// A sky that runs from top to bottom through the given tones, with a soft scatter of light
// circles and tiny sparkles so a big screen never looks flat.
Drawn Sky(Canvas& c, Rgba top, Rgba mid, Rgba bottom, uint32_t seed) {
  double W = c.w(), H = c.h();
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, W, H);
  SetLinear(cr, 0, 0, 0, H, {{0, top}, {0.5, mid}, {1, bottom}});
  cairo_fill(cr);
  // The circles and the sparkles draw from one generator in turn. Adding or removing a draw in the
  // first loop therefore moves the sparkles as well, even with the same seed.
  Scatter rnd(seed);
  for (int i = 0; i < 14; ++i) {
    // Radii scale with the width, from 27 to 86.4 at 540. Centres may lie right at an edge, so
    // some circles are cut off by the canvas.
    double x = rnd.Range(0, W), y = rnd.Range(0, H), r = rnd.Range(0.05, 0.16) * W;
    Circle(cr, x, y, r);
    SetRadial(cr, x, y, 0, r,
              {{0, Alpha(pal::kWhite, 0.09)}, {0.75, Alpha(pal::kWhite, 0.05)}, {1, Alpha(pal::kWhite, 0)}});
    cairo_fill(cr);
  }
  // Diagonal lattice of small dots, like a printed wrapping paper.
  double step = W / 9;
  SetColor(cr, Alpha(pal::kWhite, 0.1));
  for (int row = 0; row * step * 0.5 < H + step; ++row) {
    double y = row * step * 0.5;
    double off = (row % 2) ? step / 2 : 0;
    for (double x = off; x < W + step; x += step) Circle(cr, x, y, W * 0.006);
  }
  // The dots are gathered into a single path above and painted with this one fill.
  cairo_fill(cr);
  for (int i = 0; i < 18; ++i) {
    double x = rnd.Range(0, W), y = rnd.Range(0, H), r = rnd.Range(0.008, 0.018) * W;
    StarPath(cr, x, y, r, r * 0.28, 4, 0);
    SetColor(cr, Alpha(pal::kWhite, rnd.Range(0.25, 0.45)));
    cairo_fill(cr);
  }
  // Neither slice nor margin: the sky covers its canvas completely and has no part to protect from
  // scaling.
  return {};
}

// Paints from back to front, tails, then folds, then the band, so that each layer hides the raw
// ends of the one behind. Measures are fractions of the canvas, and no slice is returned because
// the arched band has no straight section to stretch.
Drawn Ribbon(Canvas& c, Rgba colour) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.06, 3, 14);
  Rgba dark = Darker(colour, 0.22), darkest = Darker(colour, 0.42);
  double bandX0 = W * 0.13, bandX1 = W * 0.87;
  double bandT = H * 0.12, bandH = H * 0.56, arch = H * 0.07;
  double tailT = bandT + bandH * 0.42, tailH = bandH * 0.84;
  double tailW = W * 0.17, notch = tailW * 0.32;
  // Only builds the outline, leaving the caller to fill or stroke it. The middle rises by 0.35
  // arch and the ends drop by a full arch; the lower edge repeats the curve of the upper one, so
  // the band keeps its height. A positive inset pulls in all four sides, as the stitching needs.
  auto band = [&](cairo_t* cr, double inset) {
    double x0 = bandX0 + inset, x1 = bandX1 - inset, t = bandT + inset, b = bandT + bandH - inset;
    double xm = (x0 + x1) / 2;
    cairo_move_to(cr, x0, t + arch);
    cairo_curve_to(cr, x0 + (xm - x0) * 0.5, t, xm - (xm - x0) * 0.4, t - arch * 0.35, xm, t - arch * 0.35);
    cairo_curve_to(cr, xm + (x1 - xm) * 0.4, t - arch * 0.35, x1 - (x1 - xm) * 0.5, t, x1, t + arch);
    cairo_line_to(cr, x1, b + arch);
    cairo_curve_to(cr, x1 - (x1 - xm) * 0.5, b, xm + (x1 - xm) * 0.4, b - arch * 0.35, xm, b - arch * 0.35);
    cairo_curve_to(cr, xm - (xm - x0) * 0.4, b - arch * 0.35, x0 + (xm - x0) * 0.5, b, x0, b + arch);
    cairo_close_path(cr);
  };
  c.WithShadow(
      [&](cairo_t* cr) {
        for (int side = 0; side < 2; ++side) {
          // Tail behind the band, cut with a swallow notch at its outer end.
          double sx = side == 0 ? 1 : -1;
          double ox = side == 0 ? m : W - m;
          // The inner end lies well behind the band. For W = 760 and H = 220 the left tail runs
          // from 13.2 to 203.2, while the band starts at 98.8.
          double ix = ox + sx * (tailW + W * 0.08);
          cairo_move_to(cr, ox, tailT);
          cairo_line_to(cr, ix, tailT);
          cairo_line_to(cr, ix, tailT + tailH);
          cairo_line_to(cr, ox, tailT + tailH);
          cairo_line_to(cr, ox + sx * notch, tailT + tailH / 2);
          cairo_close_path(cr);
          SetLinear(cr, 0, tailT, 0, tailT + tailH, {{0, dark}, {1, Darker(dark, 0.1)}});
          cairo_fill(cr);
          // The fold where the tail tucks under the band.
          double fx = side == 0 ? bandX0 : bandX1;
          // A dark triangle that begins at the band's lower corner and goes down to the tail's
          // bottom edge. The band is painted later and covers whatever part of it lies higher up.
          cairo_move_to(cr, fx, bandT + bandH + arch);
          cairo_line_to(cr, fx + sx * W * 0.06, tailT + tailH);
          cairo_line_to(cr, fx + sx * W * 0.06, bandT + bandH + arch - tailH * 0.1);
          cairo_close_path(cr);
          SetColor(cr, darkest);
          cairo_fill(cr);
        }
        band(cr, 0);
        SetLinear(cr, 0, bandT - arch, 0, bandT + bandH + arch,
                  {{0, Lighter(colour, 0.18)}, {0.5, colour}, {1, Darker(colour, 0.08)}});
        cairo_fill(cr);
        // Stitching just inside the edges.
        band(cr, bandH * 0.09);
        // Dash and gap follow the height: 11 drawn and 7.7 left open at H = 220.
        double dash[] = {H * 0.05, H * 0.035};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, std::max(1.5, H * 0.014));
        SetColor(cr, Alpha(pal::kWhite, 0.55));
        cairo_stroke(cr);
        // The dash pattern stays set on the context, so it is cleared here; otherwise a later
        // stroke on the same context would come out dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
      },
      0, m * 0.5, m, pal::kShadow);
  Drawn d;
  d.margin = {float(m), float(m * 1.5), float(m), float(bandT - arch)};
  return d;
}

Drawn Flag(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(W * 0.05, 3, 12);
  c.WithShadow(
      [&](cairo_t* cr) {
        double poleX = W * 0.2, poleW = W * 0.07;
        // Cloth waving off the pole: two gentle waves along its top and bottom edges.
        double x0 = poleX + poleW * 0.5, x1 = W - m, t = H * 0.14, b = H * 0.56, a = H * 0.05;
        cairo_move_to(cr, x0, t);
        // Opposite control offsets, first up and then down, give one crest and one trough. The
        // lower edge is drawn from right to left, with its offsets placed so that it has the crest
        // and trough at the same x positions and the cloth stays equally tall.
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.33, t - a, x0 + (x1 - x0) * 0.66, t + a, x1, t);
        cairo_line_to(cr, x1, b);
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.66, b + a, x0 + (x1 - x0) * 0.33, b - a, x0, b);
        cairo_close_path(cr);
        // The gradient runs sideways and alternates lighter and darker reds, which reads as folds
        // along the waves.
        SetLinear(cr, x0, 0, x1, 0,
                  {{0, Hex(0xFF5B6E)}, {0.35, Hex(0xFF8088)}, {0.7, Hex(0xF0475F)}, {1, Hex(0xFF6E7C)}});
        cairo_fill(cr);
        PaintStar(cr, (x0 + x1) / 2, (t + b) / 2, (b - t) * 0.3, pal::kGoldLight, pal::kGold, pal::kGoldDark);
        // Pole with a gold knob.
        RoundedRect(cr, poleX - poleW / 2, H * 0.1, poleW, H * 0.88 - m, poleW / 2);
        SetLinear(cr, poleX - poleW / 2, 0, poleX + poleW / 2, 0,
                  {{0, Hex(0xB77A46)}, {0.4, Hex(0xE2A56A)}, {1, Hex(0x94592E)}});
        cairo_fill(cr);
        // Painted after the pole and wider than it, so the knob covers the pole's upper end.
        Circle(cr, poleX, H * 0.09, poleW * 0.95);
        SetRadial(cr, poleX - poleW * 0.3, H * 0.09 - poleW * 0.3, 0, poleW * 1.3,
                  {{0, pal::kGoldLight}, {0.6, pal::kGold}, {1, pal::kGoldDark}});
        cairo_fill(cr);
      },
      0, m * 0.5, m, pal::kShadow);
  return {{}, {float(m), float(m), float(m), float(m)}};
}

Drawn Sunburst(Canvas& c) {
  double W = c.w(), H = c.h(), cx = W / 2, cy = H / 2, R = std::min(W, H) / 2;
  cairo_t* cr = c.cr();
  const int rays = 16;
  for (int i = 0; i < rays; ++i) {
    // Each ray fills 0.56 of its share of the circle. With 16 rays a share is 22.5 degrees, so a
    // ray spans 12.6 and the gap 9.9.
    double a0 = (i - 0.28) * 2 * M_PI / rays, a1 = (i + 0.28) * 2 * M_PI / rays;
    cairo_move_to(cr, cx, cy);
    // Cairo joins the current point to the start of an arc, so the move to the centre and this arc
    // already form two sides of the wedge.
    cairo_arc(cr, cx, cy, R, a0, a1);
    cairo_close_path(cr);
  }
  // One gradient for the whole set of rays, reaching zero alpha at R, so they fade out instead of
  // ending at a hard rim.
  SetRadial(cr, cx, cy, 0, R,
            {{0, Alpha(Hex(0xFFF6C8), 0.8)}, {0.55, Alpha(Hex(0xFFF0B0), 0.35)}, {1, Alpha(Hex(0xFFF0B0), 0)}});
  cairo_fill(cr);
  Circle(cr, cx, cy, R * 0.45);
  SetRadial(cr, cx, cy, 0, R * 0.45, {{0, Alpha(pal::kWhite, 0.7)}, {1, Alpha(pal::kWhite, 0)}});
  cairo_fill(cr);
  return {};
}

Drawn TitlePlate(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.08, 4, 14);
  double mt = m * 0.5, mb = m * 1.3;
  double x = m, y = mt, w = W - 2 * m, h = H - mt - mb;
  double d = std::max(3.0, h * 0.1);
  // For 600 by 150 this gives h = 128.4 and r = 38.5. The gold frame bw is about 9, and the cream
  // field inside uses r - bw, about 29.5, to keep the frame evenly wide around the corners.
  double r = Clamp(h * 0.3, 6, 40);
  c.WithShadow(
      [&](cairo_t* cr) {
        RoundedRect(cr, x, y + d, w, h - d, r);
        SetColor(cr, Hex(0xD98C1E));
        cairo_fill(cr);
        // The gold face is as tall as the base but d higher, leaving the base visible as a lip,
        // the same build as in PaintButtonBody.
        RoundedRect(cr, x, y, w, h - d, r);
        SetLinear(cr, 0, y, 0, y + h - d, {{0, pal::kGoldLight}, {1, pal::kGold}});
        cairo_fill(cr);
        double bw = Clamp(h * 0.07, 3, 10);
        RoundedRect(cr, x + bw, y + bw, w - 2 * bw, h - d - 2 * bw, r - bw);
        SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0xFFFCF0)}, {1, Hex(0xFFF1D6)}});
        cairo_fill(cr);
      },
      0, m * 0.45, m, pal::kShadow);
  Drawn out;
  out.slice = {float(m + r + 1), float(mb + d + r + 1), float(m + r + 1), float(mt + r + 1)};
  out.margin = {float(m), float(mb), float(m), float(mt)};
  return out;
}

Drawn TabBar(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.1, 4, 16);
  double r = Clamp(H * 0.3, 8, 48);
  c.WithShadow(
      [&](cairo_t* cr) {
        // Rounded at the top only; the bottom runs off the screen edge.
        double x = 0, y = m, w = W, h = H - m;
        // Starts a path without a current point. Otherwise Cairo would draw a line from any
        // leftover point to the start of the first arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_line_to(cr, x + w, y + h);
        cairo_line_to(cr, x, y + h);
        // This arc runs from the left side up to the top. Cairo adds the straight left edge before
        // it, and closing the path adds the top edge.
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0xFFFFFF)}, {1, Hex(0xF6F2FC)}});
        cairo_fill(cr);
      },
      0, -m * 0.3, m, Hex(0x3C2A78, 0.16));
  Drawn d;
  // Two pixels are enough at the bottom since there are no corners there. The top slice holds
  // margin and corner: 16 + 48 + 1 = 65 for 360 by 200, both values being at their upper limits.
  d.slice = {float(r + 1), 2, float(r + 1), float(m + r + 1)};
  d.margin = {0, 0, 0, float(m)};
  return d;
}

Drawn MapNode(Canvas& c, Tones t, bool locked, bool done) {
  Drawn d = RoundChunky(c, t);
  cairo_t* cr = c.cr();
  double S = std::min(c.w(), c.h());
  double cx = c.w() / 2.0;
  // Finds the centre of the button's face again from the returned margins. In RoundChunky the lip
  // is 8% of the height, so the face radius is 46% of it: 6.3 + 124.8 * 0.46 = 63.7 at 150, the
  // same as top + rr there. Changing the lip's share there means changing 0.46 here.
  double faceCy = d.margin.top + (c.h() - d.margin.top - d.margin.bottom) * 0.46;
  // White ring inset on the face: the number sits inside it.
  Circle(cr, cx, faceCy, S * 0.3);
  SetColor(cr, Alpha(pal::kWhite, 0.9));
  cairo_set_line_width(cr, S * 0.035);
  cairo_stroke(cr);
  if (locked) PaintLock(cr, cx, faceCy, S * 0.36);
  if (done) {
    // The star's centre is a little below the ring's radius of 0.3 S, so it overlaps the ring's
    // lower edge and leaves the middle free for the number.
    PaintStar(cr, cx, faceCy + S * 0.33, S * 0.13, pal::kGoldLight, pal::kGold, pal::kGoldDark);
  }
  return d;
}

Drawn ArrowPointer(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(W * 0.06, 3, 10);
  c.WithShadow(
      [&](cairo_t* cr) {
        double x0 = m, x1 = W - m, t = m, b = H - m * 1.5, stem = (x1 - x0) * 0.26;
        double xm = W / 2, headT = t + (b - t) * 0.4;
        // Seven corners, clockwise from the top left of the stem; the stem takes up 52% of the
        // width and the head begins 40% of the way down.
        auto path = [&] {
          cairo_move_to(cr, xm - stem, t);
          cairo_line_to(cr, xm + stem, t);
          cairo_line_to(cr, xm + stem, headT);
          cairo_line_to(cr, x1, headT);
          cairo_line_to(cr, xm, b);
          cairo_line_to(cr, x0, headT);
          cairo_line_to(cr, xm - stem, headT);
          cairo_close_path(cr);
        };
        path();
        // Mitred corners would not fit: at 90 by 110 the outline is 4.3 wide outside the path, and
        // a mitre at the side points would reach about 8 out where only 5.4 is left.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, m * 1.6);
        SetColor(cr, pal::kWhite);
        // Stroke first, fill second. The fill covers the inner half of the stroke, so a white
        // outline of 0.8 m remains, and the preserved path saves building it twice.
        cairo_stroke_preserve(cr);
        SetLinear(cr, 0, t, 0, b, {{0, Hex(0xFF8A80)}, {1, Hex(0xE0384B)}});
        cairo_fill(cr);
      },
      0, m * 0.4, m, pal::kShadow);
  return {{}, {float(m), float(m * 1.5), float(m), float(m)}};
}

// The reward multiplier's scale: four equal segments from "2X" to "5X", left to right, so
// a scene can lay the segment colliders over the quarters of the picture.
Drawn MultiplierBar(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.1, 3, 14);
  double x = m, y = m * 0.5, w = W - 2 * m, h = H - m * 1.8, r = h * 0.35;
  const Tones tones[4] = {ButtonTones(BC::Green), ButtonTones(BC::Blue), ButtonTones(BC::Purple),
                          ButtonTones(BC::Orange)};
  c.WithShadow(
      [&](cairo_t* cr) {
        RoundedRect(cr, x, y, w, h, r);
        SetColor(cr, pal::kWhite);
        cairo_fill(cr);
        double bw = Clamp(h * 0.07, 2, 8);
        cairo_save(cr);
        RoundedRect(cr, x + bw, y + bw, w - 2 * bw, h - 2 * bw, r - bw);
        cairo_clip(cr);
        // The white frame is taken off before dividing. For 720 by 120 a segment is about 170.6
        // wide, and they start at x = 18.9, 189.4, 360 and 530.6.
        double sw = (w - 2 * bw) / 4;
        for (int i = 0; i < 4; ++i) {
          double sx = x + bw + i * sw;
          // Taller than the framed area; the clip trims it and rounds the outer corners of the
          // first and last segments.
          cairo_rectangle(cr, sx, y, sw, h);
          SetLinear(cr, 0, y, 0, y + h, {{0, tones[i].light}, {0.6, tones[i].face}, {1, tones[i].dark}});
          cairo_fill(cr);
          if (i > 0) {
            // The divider is centred on the boundary, half of it over the previous segment. It has
            // to follow this segment's own fill, which would otherwise cover its right half.
            cairo_rectangle(cr, sx - bw * 0.4, y, bw * 0.8, h);
            SetColor(cr, Alpha(pal::kWhite, 0.9));
            cairo_fill(cr);
          }
          std::string label = std::to_string(i + 2) + "X";
          // The text size is 56% of the bar's height, cut to a whole number: 98.4 gives 55, and
          // the dark copy then gets an outline of 5. That copy goes first so that the white one
          // lies on top.
          int px = int(h * 0.56);
          SetColor(cr, Alpha(Darker(tones[i].dark, 0.3), 0.8));
          MaskText(cr, label, "Comfortaa-Bold", px, sx + sw / 2, y + h * 0.5, std::max(2, px / 10));
          SetColor(cr, pal::kWhite);
          MaskText(cr, label, "Comfortaa-Bold", px, sx + sw / 2, y + h * 0.5);
        }
        // Gloss over the top half.
        RoundedRect(cr, x, y, w, h * 0.45, r);
        SetColor(cr, Alpha(pal::kWhite, 0.18));
        cairo_fill(cr);
        cairo_restore(cr);
      },
      0, m * 0.4, m, pal::kShadow);
  return {{}, {float(m), float(m * 1.3), float(m), float(m * 0.5)}};
}

Drawn FreezeOverlay(Canvas& c) {
  double W = c.w(), H = c.h();
  cairo_t* cr = c.cr();
  Rgba ice = Hex(0xCFF4FF);
  // The frost reaches 22% of the width inwards on each side, 118.8 at 540. Where two strips cross
  // in the corners their alphas add up, making the corners denser.
  double e = W * 0.22;
  cairo_rectangle(cr, 0, 0, W, e);
  SetLinear(cr, 0, 0, 0, e, {{0, Alpha(ice, 0.75)}, {1, Alpha(ice, 0)}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, H - e, W, e);
  SetLinear(cr, 0, H, 0, H - e, {{0, Alpha(ice, 0.75)}, {1, Alpha(ice, 0)}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, e, H);
  SetLinear(cr, 0, 0, e, 0, {{0, Alpha(ice, 0.7)}, {1, Alpha(ice, 0)}});
  cairo_fill(cr);
  cairo_rectangle(cr, W - e, 0, e, H);
  SetLinear(cr, W, 0, W - e, 0, {{0, Alpha(ice, 0.7)}, {1, Alpha(ice, 0)}});
  cairo_fill(cr);
  Scatter rnd(77);
  for (int i = 0; i < 16; ++i) {
    // Flakes along the border only, never over the middle of the board.
    double u = rnd.Next(), x, y;
    if (u < 0.5) {
      x = rnd.Range(0, W);
      y = (u < 0.25) ? rnd.Range(0, e * 0.6) : H - rnd.Range(0, e * 0.6);
    } else {
      y = rnd.Range(0, H);
      x = (u < 0.75) ? rnd.Range(0, e * 0.5) : W - rnd.Range(0, e * 0.5);
    }
    PaintSnowflake(cr, x, y, rnd.Range(0.025, 0.06) * W, Alpha(pal::kWhite, rnd.Range(0.55, 0.9)), W * 0.006);
  }
  return {};
}

}  // namespace

// Appends name, width, height and painter for each picture and draws nothing itself. The painters
// compute their margins from the canvas they get, so changing a size here also changes the slices.
void AddUiArt(std::vector<ArtEntry>& out) {
  out.push_back(
      {"panel", 192, 192, [](Canvas& c) { return Card(c, Hex(0xFFFFFF), Hex(0xF7F4FD), Hex(0xE6DDF6), 0.2, 0.018); }});
  out.push_back({"panel_cream", 192, 192,
                 [](Canvas& c) { return Card(c, Hex(0xFFFBF5), Hex(0xFFF1E2), Hex(0xF1DCC4), 0.2, 0.018); }});
  out.push_back({"panel_lilac", 192, 192,
                 [](Canvas& c) { return Card(c, Hex(0xF6F2FF), Hex(0xEBE4FC), Hex(0xD5C8F2), 0.2, 0.018); }});
  // The transparent border makes Card skip the border stroke, while the light line along the top
  // is still drawn.
  out.push_back({"tile", 160, 160, [](Canvas& c) {
                   return Card(c, Hex(0xFFFFFF), Hex(0xFAF8FF), Rgba{0, 0, 0, 0}, 0.16, 0);
                 }});
  for (BC col : kAllColors) {
    std::string n = ArtKit::ColorName(col);
    // The colour is captured by value, because the painter is kept in the list and runs after the
    // loop variable is gone.
    out.push_back({"button_" + n, 360, 150, [col](Canvas& c) { return ChunkyButton(c, ButtonTones(col)); }});
  }
  for (BC col : kAllColors) {
    std::string n = ArtKit::ColorName(col);
    out.push_back({"button_round_" + n, 150, 150, [col](Canvas& c) { return RoundChunky(c, ButtonTones(col)); }});
  }
  out.push_back({"pill", 240, 90, [](Canvas& c) { return Pill(c, Hex(0xFFFFFF, 0.94), true); }});
  out.push_back({"pill_coral", 240, 90, [](Canvas& c) { return Pill(c, Hex(0xFF7A5C), true); }});
  out.push_back({"pill_purple", 240, 90, [](Canvas& c) { return Pill(c, Hex(0x5A3D98), true); }});
  out.push_back({"pill_blue", 240, 90, [](Canvas& c) { return Pill(c, Hex(0x4FA8F2), true); }});
  out.push_back({"badge", 72, 72, [](Canvas& c) { return Badge(c, Hex(0xFF4D63)); }});
  out.push_back({"badge_green", 72, 72, [](Canvas& c) { return Badge(c, Hex(0x4CC75A)); }});
  out.push_back({"badge_purple", 72, 72, [](Canvas& c) { return Badge(c, Hex(0x7A5CE0)); }});
  // Each frame shares its size with its fill, 420 by 44 here and 420 by 36 for the combo bar. Keep
  // the pairs equal, or their capsule ends no longer line up.
  out.push_back({"progress_frame", 420, 44, [](Canvas& c) { return BarTrack(c, Hex(0xD4E4FF), Hex(0xFFFFFF, 0.7)); }});
  out.push_back({"progress_fill", 420, 44, [](Canvas& c) { return BarFill(c, Hex(0xFFCB52), Hex(0xFF9A1E), false); }});
  out.push_back({"combo_frame", 420, 36, [](Canvas& c) { return BarTrack(c, Hex(0xFFFFFF, 0.75), Hex(0xE2D6F7)); }});
  out.push_back({"combo_fill", 420, 36, [](Canvas& c) { return BarFill(c, Hex(0xFF9E7A), Hex(0xFF5F6D), true); }});
  out.push_back({"banner_ribbon", 760, 220, [](Canvas& c) { return Ribbon(c, Hex(0xFF6670)); }});
  out.push_back({"banner_flag", 220, 260, [](Canvas& c) { return Flag(c); }});
  out.push_back({"title_plate", 600, 150, [](Canvas& c) { return TitlePlate(c); }});
  out.push_back({"sunburst", 512, 512, [](Canvas& c) { return Sunburst(c); }});
  out.push_back({"tab_bar", 360, 200, [](Canvas& c) { return TabBar(c); }});
  out.push_back({"tab_highlight", 190, 170, [](Canvas& c) {
                   double r = std::min(c.w(), c.h()) * 0.22;
                   RoundedRect(c.cr(), 0, 0, c.w(), c.h(), r);
                   SetLinear(c.cr(), 0, 0, 0, c.h(), {{0, Hex(0xFFF1D9)}, {1, Hex(0xFFE4BD)}});
                   cairo_fill(c.cr());
                   // The highlight goes to the canvas edge, so the slice is just the radius plus
                   // one: 170 * 0.22 + 1 = 38.4 on each side.
                   float s = float(r + 1);
                   return Drawn{{s, s, s, s}, {}};
                 }});
  out.push_back({"map_node", 150, 150, [](Canvas& c) { return MapNode(c, ButtonTones(BC::Blue), false, false); }});
  out.push_back(
      {"map_node_current", 150, 150, [](Canvas& c) { return MapNode(c, ButtonTones(BC::Orange), false, false); }});
  out.push_back({"map_node_done", 150, 150, [](Canvas& c) { return MapNode(c, ButtonTones(BC::Green), false, true); }});
  out.push_back(
      {"map_node_locked", 150, 150, [](Canvas& c) { return MapNode(c, ButtonTones(BC::Grey), true, false); }});
  out.push_back({"arrow_pointer", 90, 110, [](Canvas& c) { return ArrowPointer(c); }});
  out.push_back({"multiplier_bar", 720, 120, [](Canvas& c) { return MultiplierBar(c); }});
  // The last argument is the seed. It differs between the backgrounds, so their circles and
  // sparkles do not sit in the same places.
  out.push_back(
      {"background", 540, 960, [](Canvas& c) { return Sky(c, Hex(0x76C2FB), Hex(0xA3B5F3), Hex(0xC6A9EE), 11); }});
  out.push_back(
      {"background_mint", 540, 960, [](Canvas& c) { return Sky(c, Hex(0x7FD9E8), Hex(0x9EE3C8), Hex(0xD4F0B0), 12); }});
  out.push_back({"background_peach", 540, 960,
                 [](Canvas& c) { return Sky(c, Hex(0xFFC6A5), Hex(0xFFB3BE), Hex(0xE7A6E0), 13); }});
  out.push_back({"background_berry", 540, 960,
                 [](Canvas& c) { return Sky(c, Hex(0x9AA6FF), Hex(0xC39CF2), Hex(0xF2A7CF), 14); }});
  out.push_back({"freeze_overlay", 540, 960, [](Canvas& c) { return FreezeOverlay(c); }});
}

}  // namespace scenes::art
