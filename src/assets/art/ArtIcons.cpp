// Icons. Glyph icons are white (so a scene can tint them) with a soft shadow that keeps them
// readable on any button; booster, reward and tab icons are drawn in full colour.
#include <cmath>

#include "assets/art/ArtDraw.h"

namespace scenes::art {

void PaintLock(cairo_t* cr, double cx, double cy, double size) {
  double bw = size * 0.72, bh = size * 0.52;
  // Places the body's top edge just above cy. The shackle rises to about 0.32 of the size above cy
  // and the body ends 0.5 below it, so (cx, cy) is not the middle of the drawn shape.
  double bx = cx - bw / 2, by = cy - size * 0.02;
  cairo_save(cr);
  // Shackle first, so the body covers its feet.
  cairo_new_sub_path(cr);
  // With y downwards, going from M_PI to 2 * M_PI passes over the top, from left to right. The
  // line that follows extends the right leg; the left leg is a sub-path of its own.
  cairo_arc(cr, cx, by, size * 0.24, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + size * 0.24, by + size * 0.08);
  cairo_move_to(cr, cx - size * 0.24, by + size * 0.08);
  cairo_line_to(cr, cx - size * 0.24, by);
  cairo_set_line_width(cr, size * 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Both x values matter and y does not: a horizontal gradient gives the bar its metallic shine.
  SetLinear(cr, cx - size * 0.3, 0, cx + size * 0.3, 0,
            {{0, Hex(0x9AA3B8)}, {0.45, Hex(0xE6EAF2)}, {1, Hex(0x8A93AA)}});
  cairo_stroke(cr);
  RoundedRect(cr, bx, by, bw, bh, size * 0.11);
  SetLinear(cr, 0, by, 0, by + bh, {{0, pal::kGoldLight}, {0.5, pal::kGold}, {1, Hex(0xF0A020)}});
  // The path is kept so that the same outline can be stroked in the darker tone.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, size * 0.035);
  SetColor(cr, Hex(0xC77D0A));
  cairo_stroke(cr);
  // Keyhole.
  Circle(cr, cx, by + bh * 0.42, size * 0.075);
  // The slot joins the circle in one path and runs in the same direction, so under cairo's default
  // winding rule their overlap stays filled.
  cairo_move_to(cr, cx - size * 0.04, by + bh * 0.45);
  cairo_line_to(cr, cx + size * 0.04, by + bh * 0.45);
  cairo_line_to(cr, cx + size * 0.055, by + bh * 0.78);
  cairo_line_to(cr, cx - size * 0.055, by + bh * 0.78);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x7A4A08));
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintSnowflake(cairo_t* cr, double cx, double cy, double r, Rgba colour, double width) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = 0; i < 6; ++i) {
    // Six arms 60 degrees apart, the first pointing straight up.
    double a = i * M_PI / 3 - M_PI / 2;
    double dx = std::cos(a), dy = std::sin(a);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + dx * r, cy + dy * r);
    for (double at : {0.5, 0.78}) {
      // The branches at half the arm are 0.3r long and those at 0.78 only 0.18r, so the flake
      // tapers towards its tips.
      double bx = cx + dx * r * at, by = cy + dy * r * at, bl = r * (at < 0.6 ? 0.3 : 0.18);
      for (double s : {-1.0, 1.0}) {
        // Each pair leaves its arm at about 56 degrees to either side, pointing outwards.
        double ba = a + s * M_PI / 3.2;
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + std::cos(ba) * bl, by + std::sin(ba) * bl);
      }
    }
  }
  cairo_set_line_width(cr, width);
  SetColor(cr, colour);
  // All arms and branches go into a single stroke, so crossings do not build up when the colour is
  // translucent. The round caps reach width / 2 beyond r.
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {

using Painter = std::function<void(cairo_t*)>;  // paints in a unit square (0..1 both ways)

// Runs `p` in a unit square inset by `margin` (fraction of the size), over a soft shadow.
Drawn UnitIcon(Canvas& c, double margin, const Painter& p, Rgba shadow) {
  // The shorter side sets the scale, so icons are centred and undistorted on a canvas that is not
  // square.
  double S = std::min(c.w(), c.h());
  double m = S * margin;
  double inner = S - 2 * m;
  // Raised by 1.5% of the size to balance the shadow below. For a 128 px glyph with margin 0.12: m
  // = 15.36, inner = 97.28, ox = 15.36 and oy = 13.44.
  double ox = (c.w() - inner) / 2, oy = (c.h() - inner) / 2 - S * 0.015;
  c.WithShadow(
      [&](cairo_t* cr) {
        // Translate comes before scale so that the offset stays in pixels. From here on everything
        // a painter gives is a fraction of the inner square, line widths included: 0.1 is about
        // 9.7 px in that example.
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, inner, inner);
        // Painters rely on these round caps and joins and mostly do not set them themselves.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        p(cr);
      },
      0, S * 0.035, S * 0.05, shadow);
  return {{}, {float(m), float(m), float(m), float(m)}};
}

Drawn Glyph(Canvas& c, const Painter& p) {
  return UnitIcon(
      c, 0.12,
      [&](cairo_t* cr) {
        // The source is set before the painter runs, so glyph painters pick no colour. One that
        // changed the source would lose the white for its later steps.
        SetColor(cr, pal::kWhite);
        p(cr);
      },
      Hex(0x20103C, 0.3));
}

// Sets no source beforehand, so a colour painter has to choose one before its first fill or
// stroke.
Drawn Colour(Canvas& c, const Painter& p) {
  return UnitIcon(c, 0.08, p, Hex(0x3C2A78, 0.28));
}

// Cuts the current path out of what is painted so far (holes in glyphs).
void Punch(cairo_t* cr) {
  cairo_save(cr);
  // CLEAR zeroes the covered pixels whatever the source is; the restore brings back normal
  // drawing. Since icons are painted on WithShadow's layer, the hole is also missing from the
  // shadow and the canvas beneath is not erased.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
}
// The same cut along a line. The restore also brings back the caller's line width, while the path
// is used up by the stroke.
void PunchStroke(cairo_t* cr, double width) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Slash(cairo_t* cr) {
  cairo_move_to(cr, 0.12, 0.12);
  cairo_line_to(cr, 0.88, 0.88);
  // Cuts a channel wider than the line drawn next, leaving a clear gap of (0.24 - 0.1) / 2 = 0.07
  // on each side. The path has to be laid again because the cut consumed it.
  PunchStroke(cr, 0.24);
  cairo_move_to(cr, 0.12, 0.12);
  cairo_line_to(cr, 0.88, 0.88);
  cairo_set_line_width(cr, 0.1);
  cairo_stroke(cr);
}

// Only lays the path; the caller fills. Both bars wind the same way, so the square where they
// cross is filled, not left open. A radius of t / 2 gives half-round ends.
void PlusPath(cairo_t* cr, double t) {
  RoundedRect(cr, 0.5 - t / 2, 0.12, t, 0.76, t / 2);
  RoundedRect(cr, 0.12, 0.5 - t / 2, 0.76, t, t / 2);
}

void MusicPath(cairo_t* cr) {
  // Two beamed notes.
  cairo_save(cr);
  for (double hx : {0.3, 0.72}) {
    // The left head sits lower than the right, matching the slope of the beam.
    double hy = hx < 0.5 ? 0.78 : 0.7;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, -0.45);
    cairo_scale(cr, 0.15, 0.11);
    Circle(cr, 0, 0, 1);
    // Undoing the transform keeps the flattened, tilted head in the path. Filling inside the loop
    // empties the path before the next head.
    cairo_restore(cr);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 0.42, 0.76);
  cairo_line_to(cr, 0.42, 0.24);
  cairo_move_to(cr, 0.84, 0.68);
  cairo_line_to(cr, 0.84, 0.14);
  cairo_set_line_width(cr, 0.07);
  cairo_stroke(cr);
  // The beam's ends line up with the outer edges of the stems: 0.42 - 0.035 = 0.385 and 0.84 +
  // 0.035 = 0.875, half a stem's width each.
  cairo_move_to(cr, 0.385, 0.16);
  cairo_line_to(cr, 0.875, 0.06);
  cairo_line_to(cr, 0.875, 0.2);
  cairo_line_to(cr, 0.385, 0.3);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints rather than just laying a path, and leaves the path empty, so callers can add waves or a
// cross straight after.
void SpeakerPath(cairo_t* cr) {
  RoundedRect(cr, 0.1, 0.36, 0.2, 0.28, 0.04);
  cairo_fill(cr);
  cairo_move_to(cr, 0.26, 0.36);
  cairo_line_to(cr, 0.5, 0.16);
  cairo_line_to(cr, 0.5, 0.84);
  cairo_line_to(cr, 0.26, 0.64);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.06);
  // The stroke adds 0.03 around the cone and rounds its corners; the fill then closes the inside.
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void PhonePath(cairo_t* cr) {
  RoundedRect(cr, 0.32, 0.12, 0.36, 0.76, 0.08);
  cairo_fill(cr);
  // Screen and button are cut out of the filled body, so whatever lies behind the icon shows
  // through them.
  RoundedRect(cr, 0.39, 0.22, 0.22, 0.48, 0.03);
  Punch(cr);
  Circle(cr, 0.5, 0.79, 0.035);
  Punch(cr);
  cairo_set_line_width(cr, 0.06);
  for (double s : {-1.0, 1.0}) {
    // s mirrors the zigzag: on the right it swings between x = 0.76 and 0.82, on the left between
    // 0.24 and 0.18, clear of the body's edges at 0.68 and 0.32.
    double x = 0.5 + s * 0.26;
    cairo_move_to(cr, x, 0.3);
    cairo_line_to(cr, x + s * 0.06, 0.4);
    cairo_line_to(cr, x, 0.5);
    cairo_line_to(cr, x + s * 0.06, 0.6);
    cairo_line_to(cr, x, 0.7);
    cairo_stroke(cr);
  }
}

void GearPath(cairo_t* cr, double cx, double cy, double r) {
  const int teeth = 8;
  for (int i = 0; i < teeth; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, i * 2 * M_PI / teeth);
    // One tooth pointing up, turned in steps of 45 degrees. It runs from r in to 0.5r, well under
    // the 0.74r disc, so no gap opens at its root.
    RoundedRect(cr, -r * 0.2, -r * 1.0, r * 0.4, r * 0.5, r * 0.1);
    cairo_restore(cr);
  }
  // The disc joins the teeth in the current path. Nothing is painted here, so the caller can set a
  // source and fill the whole gear at once.
  Circle(cr, cx, cy, r * 0.74);
}

void Arrowhead(cairo_t* cr, double x, double y, double angle, double size) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // The tip lies `size` ahead of (x, y) along `angle` and the back edge half that behind, so (x,
  // y) is inside the head, not at its point.
  cairo_move_to(cr, size, 0);
  cairo_line_to(cr, -size * 0.5, -size * 0.8);
  cairo_line_to(cr, -size * 0.5, size * 0.8);
  cairo_close_path(cr);
  cairo_restore(cr);
  // Rounds the corners by 0.15 of the size. The new width stays set afterwards, so callers must
  // set theirs again before the next stroke.
  cairo_set_line_width(cr, size * 0.3);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void HousePath(cairo_t* cr) {
  cairo_move_to(cr, 0.5, 0.1);
  cairo_line_to(cr, 0.9, 0.46);
  cairo_line_to(cr, 0.8, 0.46);
  cairo_line_to(cr, 0.8, 0.86);
  cairo_line_to(cr, 0.2, 0.86);
  cairo_line_to(cr, 0.2, 0.46);
  cairo_line_to(cr, 0.1, 0.46);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.08);
  // The outline widens the house by 0.04 all round and softens its corners, so it fills more than
  // its coordinates suggest.
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

// --- colour icons ---

void Stopwatch(cairo_t* cr) {
  double cx = 0.5, cy = 0.56, r = 0.38;
  RoundedRect(cr, 0.42, 0.02, 0.16, 0.12, 0.03);
  SetLinear(cr, 0.42, 0, 0.58, 0, {{0, Hex(0xFF7A6E)}, {1, Hex(0xD9434F)}});
  cairo_fill(cr);
  RoundedRect(cr, 0.46, 0.1, 0.08, 0.1, 0.02);
  SetColor(cr, Hex(0x9AA4BA));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Turning by 45 degrees brings a button drawn above the centre to the upper right. It reaches
  // 0.03 into the case, which is painted later and hides its foot.
  cairo_rotate(cr, M_PI / 4);
  RoundedRect(cr, -0.05, -r - 0.09, 0.1, 0.12, 0.03);
  cairo_restore(cr);
  SetColor(cr, Hex(0x9AA4BA));
  cairo_fill(cr);
  Circle(cr, cx, cy, r);
  SetLinear(cr, 0, cy - r, 0, cy + r, {{0, Hex(0xFF8E7A)}, {1, Hex(0xE0405A)}});
  cairo_fill(cr);
  // Painted over the full disc, so the outer fifth of the radius stays visible as the red rim.
  Circle(cr, cx, cy, r * 0.8);
  SetLinear(cr, 0, cy - r, 0, cy + r, {{0, Hex(0xFFFFFF)}, {1, Hex(0xEDEAF6)}});
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.03);
  SetColor(cr, pal::kInk);
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    // All marks end at 0.72r; every third one starts further in, at 0.58r instead of 0.66r, which
    // makes the four quarter marks longer.
    double r0 = i % 3 == 0 ? r * 0.58 : r * 0.66;
    cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72);
  }
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.055);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - r * 0.5);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.035);
  SetColor(cr, Hex(0xE0405A));
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + r * 0.42, cy + r * 0.2);
  cairo_stroke(cr);
  // The hub comes last to cover the ends of both hands.
  Circle(cr, cx, cy, 0.04);
  SetColor(cr, pal::kInk);
  cairo_fill(cr);
}

void IcyFlake(cairo_t* cr) {
  // A wide dark flake under a narrower light one leaves a rim of (0.14 - 0.07) / 2 = 0.035. With
  // the round cap it reaches 0.42 + 0.07 = 0.49 from the centre, just inside the unit square.
  PaintSnowflake(cr, 0.5, 0.5, 0.42, Hex(0x3E9BE0), 0.14);
  PaintSnowflake(cr, 0.5, 0.5, 0.42, Hex(0xE8FBFF), 0.07);
  Circle(cr, 0.5, 0.5, 0.08);
  SetColor(cr, Hex(0xE8FBFF));
  cairo_fill(cr);
}

void Hammer(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 0.52, 0.5);
  // Leans the whole tool 40 degrees anticlockwise. The coordinates below are for an upright hammer
  // around this pivot, with negative y towards the head.
  cairo_rotate(cr, -M_PI / 4.5);
  // Wooden handle with a red grip.
  RoundedRect(cr, -0.055, -0.14, 0.11, 0.6, 0.05);
  SetLinear(cr, -0.055, 0, 0.055, 0, {{0, Hex(0xE6A86A)}, {0.5, Hex(0xC4823F)}, {1, Hex(0x94592B)}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.02);
  SetColor(cr, Hex(0x7A4620));
  cairo_stroke(cr);
  RoundedRect(cr, -0.07, 0.26, 0.14, 0.2, 0.05);
  SetLinear(cr, -0.07, 0, 0.07, 0, {{0, Hex(0xFF7A6E)}, {0.5, Hex(0xE8485A)}, {1, Hex(0xB8303F)}});
  cairo_fill(cr);
  // Steel head: a flat striking face on the left, a split claw curling off to the right.
  cairo_move_to(cr, 0.04, -0.32);
  cairo_curve_to(cr, 0.2, -0.32, 0.34, -0.28, 0.42, -0.18);
  cairo_line_to(cr, 0.36, -0.14);
  cairo_curve_to(cr, 0.28, -0.2, 0.16, -0.13, 0.04, -0.12);
  cairo_close_path(cr);
  SetLinear(cr, 0, -0.32, 0, -0.12, {{0, Hex(0xE7EBF3)}, {1, Hex(0x7E889E)}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.022);
  SetColor(cr, Hex(0x5A6378));
  cairo_stroke(cr);
  // Painted after the claw and overlapping its root (the claw starts at x = 0.04, this block ends
  // at 0.08), so the joint is hidden. The striking face covers the block's left end in the same
  // way.
  RoundedRect(cr, -0.3, -0.35, 0.38, 0.26, 0.05);
  SetLinear(cr, 0, -0.35, 0, -0.09, {{0, Hex(0xF2F4F9)}, {0.45, Hex(0xB7C0D2)}, {1, Hex(0x7E889E)}});
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  RoundedRect(cr, -0.38, -0.38, 0.12, 0.32, 0.04);
  SetLinear(cr, 0, -0.38, 0, -0.06, {{0, Hex(0xFFFFFF)}, {0.5, Hex(0xC9D0DE)}, {1, Hex(0x8B95AA)}});
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Gift(cairo_t* cr) {
  Rgba red = Hex(0xFF5A6A), redDark = Hex(0xD93A52);
  RoundedRect(cr, 0.14, 0.44, 0.72, 0.48, 0.05);
  SetLinear(cr, 0, 0.44, 0, 0.92, {{0, red}, {1, redDark}});
  cairo_fill(cr);
  // The lid is wider than the box and overlaps its top by 0.04, so no seam shows. The ribbon is
  // painted after both and runs across them.
  RoundedRect(cr, 0.08, 0.32, 0.84, 0.16, 0.05);
  SetLinear(cr, 0, 0.32, 0, 0.48, {{0, Hex(0xFF7B86)}, {1, red}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0.43, 0.32, 0.14, 0.6);
  SetLinear(cr, 0.43, 0, 0.57, 0, {{0, pal::kGoldLight}, {1, pal::kGold}});
  cairo_fill(cr);
  // Bow.
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.3);
    // The factor -1 mirrors the loop to the left. Restoring before painting keeps the stroke
    // untransformed and lets both loops collect in one path.
    cairo_scale(cr, s, 1);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0.08, -0.2, 0.3, -0.2, 0.22, -0.04);
    cairo_curve_to(cr, 0.18, 0.03, 0.08, 0.03, 0, 0);
    cairo_restore(cr);
  }
  cairo_set_line_width(cr, 0.03);
  SetColor(cr, pal::kGold);
  // The fill that follows covers the inner half of this stroke, leaving a golden outline 0.015
  // wide. The knot then hides where the loops meet.
  cairo_stroke_preserve(cr);
  SetColor(cr, pal::kGoldLight);
  cairo_fill(cr);
  Circle(cr, 0.5, 0.3, 0.06);
  SetColor(cr, pal::kGoldDark);
  cairo_fill(cr);
}

void TabHome(cairo_t* cr) {
  cairo_rectangle(cr, 0.2, 0.44, 0.6, 0.46);
  SetLinear(cr, 0, 0.44, 0, 0.9, {{0, Hex(0xFFF4E0)}, {1, Hex(0xF2DDBF)}});
  cairo_fill(cr);
  // The chimney is painted before the roof, whose slope then covers its lower end.
  cairo_rectangle(cr, 0.64, 0.14, 0.1, 0.2);
  SetColor(cr, Hex(0xB55C44));
  cairo_fill(cr);
  cairo_move_to(cr, 0.5, 0.1);
  cairo_line_to(cr, 0.92, 0.48);
  cairo_line_to(cr, 0.08, 0.48);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.06);
  SetLinear(cr, 0, 0.1, 0, 0.48, {{0, Hex(0xFF7E62)}, {1, Hex(0xE24E44)}});
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  RoundedRect(cr, 0.42, 0.6, 0.16, 0.3, 0.04);
  SetColor(cr, Hex(0xB36B3C));
  cairo_fill(cr);
  RoundedRect(cr, 0.26, 0.54, 0.12, 0.12, 0.02);
  RoundedRect(cr, 0.62, 0.54, 0.12, 0.12, 0.02);
  SetColor(cr, Hex(0x7CC8F8));
  cairo_fill(cr);
}

void TabShop(cairo_t* cr) {
  // A basket of goods on wheels.
  Rgba colours[] = {Hex(0xFF6B6B), Hex(0xFFD23F), Hex(0x6CD153)};
  for (int i = 0; i < 3; ++i) {
    // The comparison counts as 0 or 1, so only the middle ball is raised, by 0.06. All three reach
    // below 0.34, where the basket painted later hides their lower parts.
    Circle(cr, 0.36 + i * 0.15, 0.36 - (i == 1) * 0.06, 0.1);
    SetColor(cr, colours[i]);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 0.06, 0.2);
  cairo_line_to(cr, 0.18, 0.2);
  cairo_line_to(cr, 0.3, 0.7);
  cairo_line_to(cr, 0.8, 0.7);
  cairo_set_line_width(cr, 0.06);
  SetColor(cr, Hex(0x5B6B8C));
  cairo_stroke(cr);
  cairo_move_to(cr, 0.2, 0.34);
  cairo_line_to(cr, 0.9, 0.34);
  cairo_line_to(cr, 0.82, 0.6);
  cairo_line_to(cr, 0.28, 0.6);
  cairo_close_path(cr);
  SetLinear(cr, 0, 0.34, 0, 0.6, {{0, Hex(0x8FC8FF)}, {1, Hex(0x4F9AF0)}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.04);
  SetColor(cr, Hex(0x3F6FBF));
  cairo_stroke(cr);
  for (double x : {0.36, 0.74}) {
    Circle(cr, x, 0.82, 0.07);
    SetColor(cr, Hex(0x4A5878));
    cairo_fill(cr);
    Circle(cr, x, 0.82, 0.025);
    SetColor(cr, Hex(0xD9E0EE));
    cairo_fill(cr);
  }
}

void TabSkins(cairo_t* cr) {
  // A palette with a thumb hole and paint blobs.
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.52);
  // Turns the unit circle into an ellipse. The restore leaves the path in place, and the gradient
  // is then given in plain unit-square coordinates.
  cairo_scale(cr, 0.42, 0.36);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetLinear(cr, 0, 0.16, 0, 0.9, {{0, Hex(0xFFE9C4)}, {1, Hex(0xE8C08A)}});
  cairo_fill(cr);
  Circle(cr, 0.63, 0.68, 0.07);
  // Cut while only the board is painted; the blobs come afterwards and keep clear of the hole.
  Punch(cr);
  Rgba blobs[] = {Hex(0xFF5A6E), Hex(0xFFD23F), Hex(0x4FB3F6), Hex(0x6CD153), Hex(0x9B7BF5)};
  double pos[][2] = {{0.3, 0.48}, {0.4, 0.3}, {0.58, 0.27}, {0.75, 0.4}, {0.36, 0.68}};
  // Colours and positions are paired by index, so both tables need an entry for each of the five
  // steps.
  for (int i = 0; i < 5; ++i) {
    Circle(cr, pos[i][0], pos[i][1], 0.065);
    SetColor(cr, blobs[i]);
    cairo_fill(cr);
  }
}

void TabNotices(cairo_t* cr) {
  // A bell with a red dot.
  cairo_move_to(cr, 0.5, 0.14);
  cairo_curve_to(cr, 0.27, 0.14, 0.24, 0.36, 0.24, 0.5);
  cairo_curve_to(cr, 0.24, 0.62, 0.2, 0.68, 0.14, 0.74);
  cairo_line_to(cr, 0.86, 0.74);
  cairo_curve_to(cr, 0.8, 0.68, 0.76, 0.62, 0.76, 0.5);
  cairo_curve_to(cr, 0.76, 0.36, 0.73, 0.14, 0.5, 0.14);
  cairo_close_path(cr);
  SetLinear(cr, 0.2, 0, 0.8, 0, {{0, Hex(0xFFE37A)}, {0.5, pal::kGold}, {1, Hex(0xF0A020)}});
  cairo_fill(cr);
  Circle(cr, 0.5, 0.82, 0.08);
  SetColor(cr, Hex(0xE8930C));
  cairo_fill(cr);
  // The knob takes the clapper's colour, which is still the current source.
  Circle(cr, 0.5, 0.11, 0.05);
  cairo_fill(cr);
  Circle(cr, 0.8, 0.2, 0.11);
  SetColor(cr, Hex(0xFF4D63));
  cairo_fill(cr);
}

void TabSettings(cairo_t* cr) {
  GearPath(cr, 0.5, 0.5, 0.42);
  // Setting the source does not disturb the gear path already laid. The hub hole must follow the
  // fill, or there would be nothing to cut.
  SetLinear(cr, 0, 0.1, 0, 0.9, {{0, Hex(0xB9B2FF)}, {1, Hex(0x7065DC)}});
  cairo_fill(cr);
  Circle(cr, 0.5, 0.5, 0.14);
  Punch(cr);
}

void Cart(cairo_t* cr) {
  cairo_move_to(cr, 0.06, 0.2);
  cairo_line_to(cr, 0.18, 0.2);
  cairo_line_to(cr, 0.3, 0.66);
  cairo_line_to(cr, 0.8, 0.66);
  // No colour is set here because Glyph has already made the source white. Basket and frame
  // therefore merge into one silhouette.
  cairo_set_line_width(cr, 0.08);
  cairo_stroke(cr);
  cairo_move_to(cr, 0.22, 0.32);
  cairo_line_to(cr, 0.9, 0.32);
  cairo_line_to(cr, 0.82, 0.56);
  cairo_line_to(cr, 0.28, 0.56);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.05);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  Circle(cr, 0.36, 0.82, 0.075);
  Circle(cr, 0.74, 0.82, 0.075);
  cairo_fill(cr);
}

void Add(std::vector<ArtEntry>& out, const std::string& name, bool glyph, Painter p) {
  // The entry keeps copies of the painter and the flag, since it is drawn after this call has
  // returned. The flag picks white with a 0.12 margin or full colour with 0.08.
  out.push_back({name, 128, 128, [glyph, p](Canvas& c) { return glyph ? Glyph(c, p) : Colour(c, p); }});
}

}  // namespace

void AddIconArt(std::vector<ArtEntry>& out) {
  // Booster and reward pictures, in colour.
  Add(out, "icon_clock", false, Stopwatch);
  Add(out, "icon_snowflake", false, IcyFlake);
  Add(out, "icon_hammer", false, Hammer);
  Add(out, "icon_lock", false, [](cairo_t* cr) { PaintLock(cr, 0.5, 0.5, 0.9); });
  Add(out, "gift", false, Gift);

  // White glyphs.
  Add(out, "icon_shuffle", true, [](cairo_t* cr) {
    cairo_set_line_width(cr, 0.1);
    cairo_move_to(cr, 0.1, 0.3);
    cairo_curve_to(cr, 0.45, 0.3, 0.45, 0.7, 0.72, 0.7);
    cairo_stroke(cr);
    Arrowhead(cr, 0.78, 0.7, 0, 0.12);
    cairo_move_to(cr, 0.1, 0.7);
    cairo_curve_to(cr, 0.45, 0.7, 0.45, 0.3, 0.72, 0.3);
    // Clears a path through the first strand so the second seems to pass over it, with a gap of
    // (0.22 - 0.1) / 2 = 0.06 on each side. It must come between the two strands.
    PunchStroke(cr, 0.22);
    cairo_move_to(cr, 0.1, 0.7);
    cairo_curve_to(cr, 0.45, 0.7, 0.45, 0.3, 0.72, 0.3);
    // Needed again because Arrowhead left its own, thinner width behind.
    cairo_set_line_width(cr, 0.1);
    cairo_stroke(cr);
    Arrowhead(cr, 0.78, 0.3, 0, 0.12);
  });
  Add(out, "icon_plus", true, [](cairo_t* cr) {
    PlusPath(cr, 0.24);
    cairo_fill(cr);
  });
  Add(out, "icon_close", true, [](cairo_t* cr) {
    // Moves the centre to the origin, turns, and moves back, so the plus becomes a cross without
    // leaving its place. The transform needs no undoing because the layer's context is dropped
    // after the painter.
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, M_PI / 4);
    cairo_translate(cr, -0.5, -0.5);
    PlusPath(cr, 0.22);
    cairo_fill(cr);
  });
  Add(out, "icon_check", true, [](cairo_t* cr) {
    cairo_move_to(cr, 0.18, 0.52);
    cairo_line_to(cr, 0.4, 0.74);
    cairo_line_to(cr, 0.82, 0.28);
    cairo_set_line_width(cr, 0.17);
    cairo_stroke(cr);
  });
  Add(out, "icon_play", true, [](cairo_t* cr) {
    cairo_move_to(cr, 0.32, 0.2);
    cairo_line_to(cr, 0.82, 0.5);
    cairo_line_to(cr, 0.32, 0.8);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.12);
    // The wide round-joined stroke gives the triangle its soft corners, growing it by 0.06 on
    // every side.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  });
  Add(out, "icon_pause", true, [](cairo_t* cr) {
    RoundedRect(cr, 0.24, 0.16, 0.18, 0.68, 0.07);
    RoundedRect(cr, 0.58, 0.16, 0.18, 0.68, 0.07);
    cairo_fill(cr);
  });
  Add(out, "icon_next", true, [](cairo_t* cr) {
    cairo_move_to(cr, 0.16, 0.5);
    cairo_line_to(cr, 0.66, 0.5);
    cairo_set_line_width(cr, 0.14);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.48, 0.24);
    cairo_line_to(cr, 0.78, 0.5);
    cairo_line_to(cr, 0.48, 0.76);
    // Reuses the shaft's width. The shaft stops at 0.66, short of the tip at 0.78, so its round
    // end stays hidden under the head.
    cairo_stroke(cr);
  });
  Add(out, "icon_retry", true, [](cairo_t* cr) {
    // Runs clockwise from -63 to 261 degrees, 324 in all, which leaves an opening of 36 degrees
    // near the top.
    cairo_arc(cr, 0.5, 0.52, 0.3, -M_PI * 0.35, M_PI * 1.45);
    cairo_set_line_width(cr, 0.13);
    cairo_stroke(cr);
    double a = -M_PI * 0.35;
    Arrowhead(cr, 0.5 + 0.3 * std::cos(a), 0.52 + 0.3 * std::sin(a), a + M_PI / 2 + 0.15, 0.13);
  });
  Add(out, "icon_home", true, [](cairo_t* cr) {
    HousePath(cr);
    RoundedRect(cr, 0.42, 0.58, 0.16, 0.3, 0.04);
    // The door ends at 0.88 while the stroked house reaches 0.9, so a thin sill remains below it.
    Punch(cr);
  });
  Add(out, "icon_gear", true, [](cairo_t* cr) {
    GearPath(cr, 0.5, 0.5, 0.42);
    cairo_fill(cr);
    Circle(cr, 0.5, 0.5, 0.15);
    Punch(cr);
  });
  Add(out, "icon_music", true, MusicPath);
  Add(out, "icon_music_off", true, [](cairo_t* cr) {
    MusicPath(cr);
    // Has to come last, because its channel is cut through whatever is already painted.
    Slash(cr);
  });
  Add(out, "icon_speaker_on", true, [](cairo_t* cr) {
    SpeakerPath(cr);
    cairo_set_line_width(cr, 0.07);
    // SpeakerPath left no current point, so the arc starts without a joining line. Both waves
    // share one centre and span about 56 degrees up and down.
    cairo_arc(cr, 0.5, 0.5, 0.16, -M_PI / 3.2, M_PI / 3.2);
    cairo_stroke(cr);
    cairo_arc(cr, 0.5, 0.5, 0.32, -M_PI / 3.2, M_PI / 3.2);
    cairo_stroke(cr);
  });
  Add(out, "icon_speaker_off", true, [](cairo_t* cr) {
    SpeakerPath(cr);
    cairo_set_line_width(cr, 0.08);
    cairo_move_to(cr, 0.64, 0.36);
    cairo_line_to(cr, 0.88, 0.64);
    cairo_move_to(cr, 0.88, 0.36);
    cairo_line_to(cr, 0.64, 0.64);
    cairo_stroke(cr);
  });
  Add(out, "icon_vibration", true, PhonePath);
  Add(out, "icon_vibration_off", true, [](cairo_t* cr) {
    PhonePath(cr);
    Slash(cr);
  });
  Add(out, "icon_cart", true, Cart);
  Add(out, "icon_ad", true, [](cairo_t* cr) {
    // A video screen with a play mark: "watch an ad".
    RoundedRect(cr, 0.08, 0.2, 0.84, 0.6, 0.12);
    cairo_fill(cr);
    cairo_move_to(cr, 0.42, 0.36);
    cairo_line_to(cr, 0.64, 0.5);
    cairo_line_to(cr, 0.42, 0.64);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.06);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Clears the triangle together with its rounded outline, so the play mark is a hole in the
    // screen. Punch alone would fill without the stroke and use up the path; the width set before
    // the save still applies here.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
  });

  // Tab bar pictures, in colour.
  Add(out, "tab_home", false, TabHome);
  Add(out, "tab_shop", false, TabShop);
  Add(out, "tab_skins", false, TabSkins);
  Add(out, "tab_notices", false, TabNotices);
  Add(out, "tab_settings", false, TabSettings);
}

}  // namespace scenes::art
