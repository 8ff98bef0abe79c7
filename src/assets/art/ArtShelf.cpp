// Shelves, goods boxes, slots, cartons and the mascot of the loading screen.
#include <cmath>

#include "assets/art/ArtDraw.h"

namespace scenes::art {
namespace {

// Paints a plank whose measures follow the canvas height within limits. At 512 by 64, m is about
// 9, leaving some 2.7 pixels above and 11.6 below for the shadow, and a plank about 49.7 high with
// a top face of 14.9. The plank spans the full width, so there is no room for shadow at the sides.
Drawn Plank(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.14, 3, 14);
  double mt = m * 0.3, mb = m * 1.3;
  double x = 0, y = mt, w = W, h = H - mt - mb;
  double r = Clamp(h * 0.18, 2, 10);
  double top = h * 0.3;
  c.WithShadow(
      [&](cairo_t* cr) {
        RoundedRect(cr, x, y, w, h, r);
        SetLinear(cr, 0, y + top, 0, y + h, {{0, pal::kWood}, {1, Hex(0xB07443)}});
        cairo_fill(cr);
        cairo_save(cr);
        RoundedRect(cr, x, y, w, h, r);
        // Everything up to the restore is painted as plain strokes and rectangles, and this clip
        // trims it to the rounded outline.
        cairo_clip(cr);
        // Grain: long, faint, slightly wavy strokes along the front.
        Scatter rnd(5);
        cairo_set_line_width(cr, std::max(1.0, h * 0.035));
        for (int i = 0; i < 7; ++i) {
          double gy = y + top + (h - top) * rnd.Range(0.15, 0.85);
          double amp = h * rnd.Range(0.01, 0.04);
          cairo_move_to(cr, 0, gy);
          // Nine points across the width, with the angle running from 0 to 9 radians, about one
          // and a half waves. Adding i shifts each stroke's wave so the lines do not run in step.
          for (double gx = 0; gx <= W; gx += W / 8) cairo_line_to(cr, gx, gy + amp * std::sin(gx / W * 9 + i));
          SetColor(cr, Alpha(pal::kWoodDark, rnd.Range(0.12, 0.25)));
          cairo_stroke(cr);
        }
        // Top face, lit.
        cairo_rectangle(cr, x, y, w, top);
        SetLinear(cr, 0, y, 0, y + top, {{0, Hex(0xF0BE88)}, {1, pal::kWoodLight}});
        cairo_fill(cr);
        cairo_rectangle(cr, x, y + top - 1, w, 2);
        SetColor(cr, Alpha(pal::kWoodDark, 0.35));
        cairo_fill(cr);
        // The height h reaches well past the plank; the clip cuts it down to a dark strip along
        // the bottom edge.
        cairo_rectangle(cr, x, y + h - std::max(2.0, h * 0.08), w, h);
        SetColor(cr, Alpha(Hex(0x7E4A26), 0.5));
        cairo_fill(cr);
        cairo_restore(cr);
      },
      0, m * 0.5, m, Hex(0x5A3414, 0.28));
  Drawn d;
  // Slice and margin both run left, bottom, right, top. The top slice ends just below the seam
  // line, which reaches 1 pixel past the top face, so stretching in height affects the front
  // alone.
  d.slice = {float(r + 2), float(mb + r + 1), float(r + 2), float(mt + top + 1)};
  d.margin = {0, float(mb), 0, float(mt)};
  return d;
}

// Paints a rounded box with a gradient and a border. With back set it gets a fixed 2 pixel margin
// and neither the light inner line nor the shadow. At 300 by 190 a front box has m = 11.4, a
// corner radius of 24.7 and a border about 4.2 wide.
Drawn GoodsBox(Canvas& c, Rgba top, Rgba bottom, Rgba border, bool back) {
  double W = c.w(), H = c.h(), mn = std::min(W, H);
  double m = back ? 2 : Clamp(mn * 0.06, 4, 14);
  // More room below than above, because the shadow is shifted downwards.
  double mt = m * 0.6, mb = back ? m : m * 1.4;
  double r = Clamp(mn * 0.13, 6, 32);
  double bw = Clamp(mn * 0.022, 2, 6);
  double x = m, y = mt, w = W - 2 * m, h = H - mt - mb;
  auto paint = [&](cairo_t* cr) {
    RoundedRect(cr, x, y, w, h, r);
    SetLinear(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
    cairo_fill(cr);
    // A stroke is centred on its path, so moving the path in by half the line width puts the outer
    // edge on the edge of the fill. The radius shrinks by the same amount to keep the curves
    // parallel.
    RoundedRect(cr, x + bw / 2, y + bw / 2, w - bw, h - bw, r - bw / 2);
    SetColor(cr, border);
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
    if (!back) {
      // An inset of 1.6 border widths with a line half as wide leaves a thin gap between border
      // and light line. The gradient fades the line out a quarter of the way down.
      RoundedRect(cr, x + bw * 1.6, y + bw * 1.6, w - bw * 3.2, h - bw * 3.2, r - bw * 1.6);
      cairo_set_line_width(cr, std::max(1.0, bw * 0.5));
      SetLinear(cr, 0, y, 0, y + h, {{0, Alpha(pal::kWhite, 0.95)}, {0.25, Alpha(pal::kWhite, 0)}});
      cairo_stroke(cr);
    }
  };
  if (back)
    paint(c.cr());
  else
    c.WithShadow(paint, 0, m * 0.4, m * 0.9, Hex(0x3C2A78, 0.2));
  Drawn d;
  float s = float(r + 1);
  // Each slice covers the margin, the corner radius and 1 pixel more, so the curves stay inside
  // the unstretched corners.
  d.slice = {float(m) + s, float(mb) + s, float(m) + s, float(mt) + s};
  d.margin = {float(m), float(mb), float(m), float(mt)};
  return d;
}

// Fills the canvas to its edges, so the margin returned is empty and the slice needs only the
// corner radius plus 1.
Drawn Slot(Canvas& c) {
  double W = c.w(), H = c.h(), r = Clamp(std::min(W, H) * 0.16, 4, 18);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 0, 0, W, H, r);
  SetColor(cr, Hex(0x8C78C0, 0.13));
  cairo_fill(cr);
  // A recess: darker rim along the top, light along the bottom.
  RoundedRect(cr, 1, 1, W - 2, H - 2, r - 1);
  // Two pixels wide on a path inset by 1, so the rim covers exactly the outermost two pixels.
  cairo_set_line_width(cr, 2);
  SetLinear(cr, 0, 0, 0, H, {{0, Hex(0x6A5A9A, 0.22)}, {0.3, Hex(0x6A5A9A, 0.05)}, {1, Hex(0xFFFFFF, 0.5)}});
  cairo_stroke(cr);
  float s = float(r + 1);
  return {{s, s, s, s}, {}};
}

// Paints a glowing ring inset by m to leave room for the blur. At 92 by 108, m is about 7.4 and
// the radius 14.7, so each slice is 36.8 and a strip 18.4 wide is left to stretch in the middle.
Drawn SlotHighlight(Canvas& c) {
  double W = c.w(), H = c.h(), m = Clamp(std::min(W, H) * 0.08, 3, 10);
  double r = Clamp(std::min(W, H) * 0.16, 4, 18);
  auto ring = [&](cairo_t* cr) {
    RoundedRect(cr, m, m, W - 2 * m, H - 2 * m, r);
    cairo_set_line_width(cr, m * 0.9);
    SetColor(cr, pal::kWhite);
    cairo_stroke(cr);
  };
  // A wide soft glow, then a tighter one, then the sharp white ring over both; another order would
  // blur the ring's edge.
  c.ShadowOf(ring, 0, 0, m * 1.4, Hex(0xFFE066, 1));
  c.ShadowOf(ring, 0, 0, m * 0.6, Hex(0xFFD23F, 0.9));
  ring(c.cr());
  // A faint tint over the inside, light enough for what lies beneath to show through.
  RoundedRect(c.cr(), m, m, W - 2 * m, H - 2 * m, r);
  SetColor(c.cr(), Hex(0xFFF7C8, 0.25));
  cairo_fill(c.cr());
  // The glow of a rounded corner reaches a blur's width further along the edges.
  float s = float(r + 3 * m);
  return {{s, s, s, s}, {float(m), float(m), float(m), float(m)}};
}

// Margins are m at the sides, 0.6 m above and 1.4 m below, which together with h fill the height:
// at 160, 6.72 + 137.6 + 15.68. Keep y, h and the returned margin in step when changing one.
Drawn Carton(Canvas& c) {
  double W = c.w(), H = c.h(), m = Clamp(std::min(W, H) * 0.07, 3, 12);
  double x = m, y = m * 0.6, w = W - 2 * m, h = H - m * 2;
  c.WithShadow(
      [&](cairo_t* cr) {
        RoundedRect(cr, x, y, w, h, w * 0.06);
        SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0xE7B57A)}, {1, Hex(0xCF9456)}});
        cairo_fill(cr);
        // Lid flaps meet in the middle; packing tape runs over the seam.
        cairo_rectangle(cr, x, y + h * 0.24, w, h * 0.035);
        SetColor(cr, Alpha(Hex(0x9C6430), 0.5));
        cairo_fill(cr);
        // Painted after the seam so that it crosses over it.
        cairo_rectangle(cr, x + w * 0.4, y, w * 0.2, h * 0.5);
        SetColor(cr, Alpha(Hex(0xF6DDB2), 0.9));
        cairo_fill(cr);
        // A small printed "this way up" pair of arrows and a heart, like a shipping label.
        double lx = x + w * 0.14, ly = y + h * 0.56;
        RoundedRect(cr, lx, ly, w * 0.38, h * 0.26, w * 0.04);
        SetColor(cr, Hex(0xFFF7EA));
        cairo_fill(cr);
        cairo_set_line_width(cr, w * 0.025);
        SetColor(cr, Hex(0xB77A46));
        // Three printed lines, the last one shorter, ending at 0.22 of the width instead of 0.32.
        // They form one path, so the single stroke after the loop draws them all.
        for (int i = 0; i < 3; ++i) {
          cairo_move_to(cr, lx + w * 0.06, ly + h * (0.07 + i * 0.065));
          cairo_line_to(cr, lx + w * (0.32 - (i == 2) * 0.1), ly + h * (0.07 + i * 0.065));
        }
        cairo_stroke(cr);
        // The outline comes last so that the tape does not cover it at the top edge.
        RoundedRect(cr, x, y, w, h, w * 0.06);
        cairo_set_line_width(cr, w * 0.02);
        SetColor(cr, Hex(0xA86D36));
        cairo_stroke(cr);
      },
      0, m * 0.5, m, pal::kShadow);
  // No slice: the tape and label would be pulled out of shape if only the middle stretched.
  return {{}, {float(m), float(m * 1.4), float(m), float(m * 0.6)}};
}

Drawn Mascot(Canvas& c) {
  double W = c.w(), H = c.h(), S = std::min(W, H), m = S * 0.06;
  double cx = W / 2;
  c.WithShadow(
      [&](cairo_t* cr) {
        // A cheerful shopping bag: handles, a soft body, a face.
        double bx = cx - S * 0.32, by = H * 0.3, bw = S * 0.64, bh = H * 0.6;
        cairo_set_line_width(cr, S * 0.045);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Hex(0xE2604E));
        for (double hx : {-0.14, 0.14}) {
          cairo_new_sub_path(cr);
          // With y pointing down, the angles from pi to 2 pi give the upper half circle. The arc's
          // ends lie slightly below the top of the bag, which is painted next and hides them.
          cairo_arc(cr, cx + hx * S, by + S * 0.02, S * 0.09, M_PI, 2 * M_PI);
          cairo_stroke(cr);
        }
        RoundedRect(cr, bx, by, bw, bh, S * 0.09);
        SetLinear(cr, 0, by, 0, by + bh, {{0, Hex(0xFFB27A)}, {1, Hex(0xFF8A5C)}});
        cairo_fill(cr);
        RoundedRect(cr, bx, by, bw, bh * 0.16, S * 0.09);
        SetColor(cr, Alpha(pal::kWhite, 0.25));
        cairo_fill(cr);
        double ey = by + bh * 0.45;
        for (double ex : {-0.12, 0.12}) {
          Ellipse(cr, cx + ex * S, ey, S * 0.05, S * 0.065);
          SetColor(cr, pal::kInk);
          cairo_fill(cr);
          // The glint is shifted the same way in both eyes, up and to the right, so they seem lit
          // from one side.
          Circle(cr, cx + ex * S + S * 0.015, ey - S * 0.022, S * 0.018);
          SetColor(cr, pal::kWhite);
          cairo_fill(cr);
          Ellipse(cr, cx + ex * S * 1.6, ey + S * 0.09, S * 0.05, S * 0.028);
          SetColor(cr, Hex(0xFF5F7E, 0.45));
          cairo_fill(cr);
        }
        cairo_new_sub_path(cr);
        // These angles, 27 to 153 degrees, trace the lower part of the circle, which makes the
        // curve a smile.
        cairo_arc(cr, cx, ey + S * 0.06, S * 0.075, M_PI * 0.15, M_PI * 0.85);
        cairo_set_line_width(cr, S * 0.028);
        SetColor(cr, pal::kInk);
        cairo_stroke(cr);
        // A star sticker on the bag.
        PaintStar(cr, bx + bw * 0.8, by + bh * 0.82, S * 0.07, pal::kGoldLight, pal::kGold, pal::kGoldDark);
      },
      0, m * 0.5, m, pal::kShadow);
  return {{}, {float(m), float(m), float(m), float(m)}};
}

}  // namespace

// Appends one entry per picture with its name, width, height and painter. Nothing is painted here;
// the lambdas only store what to call. The preview screens look up names such as "shelf",
// "box_cream" and "slot" as plain strings, so a renamed entry must be renamed there too.
void AddShelfArt(std::vector<ArtEntry>& out) {
  out.push_back({"shelf", 512, 64, [](Canvas& c) { return Plank(c); }});
  out.push_back({"box_white", 300, 190,
                 [](Canvas& c) { return GoodsBox(c, Hex(0xFFFFFF), Hex(0xF8F6FD), Hex(0xD9CCF2), false); }});
  out.push_back({"box_cream", 300, 190,
                 [](Canvas& c) { return GoodsBox(c, Hex(0xFFF8F1), Hex(0xFFF0E3), Hex(0xD9CCF2), false); }});
  out.push_back({"box_blue", 300, 190,
                 [](Canvas& c) { return GoodsBox(c, Hex(0xF3F7FF), Hex(0xE8F0FF), Hex(0xD0CCF2), false); }});
  out.push_back({"box_lilac", 300, 190,
                 [](Canvas& c) { return GoodsBox(c, Hex(0xF6F2FF), Hex(0xEDE7FC), Hex(0xD3C6F0), false); }});
  out.push_back({"box_mint", 300, 190,
                 [](Canvas& c) { return GoodsBox(c, Hex(0xF1FCF6), Hex(0xE4F7EC), Hex(0xC8DDEA), false); }});
  out.push_back(
      {"box_back", 300, 190, [](Canvas& c) { return GoodsBox(c, Hex(0xE6E0F2), Hex(0xDAD2EA), Hex(0xC4B8DE), true); }});
  out.push_back({"slot", 92, 108, [](Canvas& c) { return Slot(c); }});
  out.push_back({"slot_highlight", 92, 108, [](Canvas& c) { return SlotHighlight(c); }});
  out.push_back({"carton", 160, 160, [](Canvas& c) { return Carton(c); }});
  out.push_back({"mascot", 320, 320, [](Canvas& c) { return Mascot(c); }});
}

}  // namespace scenes::art
