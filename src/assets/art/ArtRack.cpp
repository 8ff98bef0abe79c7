// The rack mode: the rack and the bottle kinds. Every kind has its own outline as well as
// its own colour, so bottles can be sorted by shape alone.
#include <cmath>

#include "assets/art/ArtDraw.h"

namespace scenes::art {
namespace {

// Paths are written in fractions of the picture: u across, v down.
struct Frame {
  // There is no offset, so X and Y convert lengths as well as positions: at 120 by 240, X(0.5) is
  // 60 and Y(0.5) is 120. Radii and line widths are taken from W alone, which keeps circles round
  // whatever the proportions.
  double W, H;
  double X(double u) const { return u * W; }
  double Y(double v) const { return v * H; }
};

using PathFn = std::function<void(cairo_t*, const Frame&)>;

// PaintBottle calls body three times for one picture, so a body must only build a path and leave
// painting, clipping and colours to the caller.
struct BottleKind {
  const char* name;
  Rgba colour;
  PathFn body;    // the main silhouette
  PathFn extras;  // caps, lids, labels, handles: painted over the body
  double liquid;  // glassware: where the liquid starts (v); 0 for a solid body
};

// Strokes the current path and uses it up. The line is centred on the path, so half its width
// falls outside the shape: at width 120 the default is 3.84 pixels, 1.92 on each side.
void Outline(cairo_t* cr, const Frame& f, Rgba c, double k = 0.032) {
  cairo_set_line_width(cr, f.W * k);
  SetColor(cr, c);
  cairo_stroke(cr);
}

// Only sets the paint; the caller still has to fill. The light comes from the left, with the pure
// colour at 40% of the span from u0 to u1.
void FillSide(cairo_t* cr, const Frame& f, double u0, double u1, Rgba c) {
  SetLinear(cr, f.X(u0), 0, f.X(u1), 0, {{0, Lighter(c, 0.3)}, {0.4, c}, {1, Darker(c, 0.25)}});
}

// Takes two corners, while RoundedRect wants a corner and a size, hence the differences. The cap
// of the tall bottle, 0.4 to 0.6 across and 0.03 to 0.16 down, becomes x 48, y 7.2, 24 wide and
// 31.2 high at 120 by 240.
void Piece(cairo_t* cr, const Frame& f, double u0, double v0, double u1, double v1, double r, Rgba c) {
  RoundedRect(cr, f.X(u0), f.Y(v0), f.X(u1 - u0), f.Y(v1 - v0), f.W * r);
  FillSide(cr, f, u0, u1, c);
  cairo_fill_preserve(cr);
  Outline(cr, f, Darker(c, 0.4), 0.028);
}

// Nothing clips a label to the bottle, so its corners must be chosen to lie within the body.
void Label(cairo_t* cr, const Frame& f, double u0, double v0, double u1, double v1, Rgba c) {
  RoundedRect(cr, f.X(u0), f.Y(v0), f.X(u1 - u0), f.Y(v1 - v0), f.W * 0.05);
  SetColor(cr, c);
  cairo_fill(cr);
}

// Paints in layers: body fill, outline, extras, then the shine over everything inside the
// silhouette. The empty Drawn it returns means that no shadow margin is reported for bottles.
Drawn PaintBottle(Canvas& c, const BottleKind& k) {
  Frame f{double(c.w()), double(c.h())};
  Rgba col = k.colour;
  Rgba edge = Darker(col, 0.42);
  c.WithShadow(
      [&](cairo_t* cr) {
        // Join and cap stay set on the context, so the strokes in the extras get round ends
        // without asking for them.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        k.body(cr, f);
        if (k.liquid > 0) {
          // Glass tinted by its contents, the liquid filling it from `liquid` down.
          SetLinear(cr, 0, 0, f.W, 0, {{0, Lighter(col, 0.82)}, {0.5, Lighter(col, 0.7)}, {1, Lighter(col, 0.55)}});
          // The path is kept because the clip below needs the same silhouette.
          cairo_fill_preserve(cr);
          cairo_save(cr);
          cairo_clip(cr);
          // The rectangle is a full picture high and runs past the bottom; the clip trims it to
          // the glass. For the flask at height 240 the liquid starts at y 132.
          cairo_rectangle(cr, 0, f.Y(k.liquid), f.W, f.H);
          FillSide(cr, f, 0.05, 0.95, col);
          cairo_fill(cr);
          // The surface is drawn as wide as the picture and cut by the clip, so it fits each
          // glass. In the cone, at v 0.52, about 0.32 to 0.68 of the width remains.
          Ellipse(cr, f.W / 2, f.Y(k.liquid), f.W * 0.5, f.H * 0.012);
          SetColor(cr, Lighter(col, 0.45));
          cairo_fill(cr);
          // Seeding from the name gives a kind the same seed at each size and each redraw.
          Scatter bubbles(uint32_t(std::hash<std::string>{}(k.name)));
          for (int i = 0; i < 4; ++i) {
            // Bubbles keep 0.06 below the surface, so `liquid` must stay under 0.84 for the range
            // to run forwards; the flask gets 0.61 to 0.9.
            Circle(cr, f.X(bubbles.Range(0.35, 0.7)), f.Y(bubbles.Range(k.liquid + 0.06, 0.9)),
                   f.W * bubbles.Range(0.025, 0.05));
            SetColor(cr, Alpha(pal::kWhite, 0.45));
            cairo_fill(cr);
          }
          cairo_restore(cr);
        } else {
          FillSide(cr, f, 0.1, 0.9, col);
          cairo_fill(cr);
        }
        // Both branches have used up the path by now, so the silhouette is built again for the
        // outline.
        k.body(cr, f);
        Outline(cr, f, edge);
        if (k.extras) k.extras(cr, f);
        // A long shine down the left side, clipped to the silhouette.
        cairo_save(cr);
        // Third use of the silhouette, now as a clip. Extras that stick out of the body, such as
        // the pump head, get no shine, while labels inside it do.
        k.body(cr, f);
        cairo_clip(cr);
        RoundedRect(cr, f.X(0.2), f.Y(0.02), f.X(0.08), f.Y(0.96), f.W * 0.04);
        SetLinear(cr, 0, 0, 0, f.H,
                  {{0, Alpha(pal::kWhite, 0.15)}, {0.4, Alpha(pal::kWhite, 0.55)}, {1, Alpha(pal::kWhite, 0.1)}});
        cairo_fill(cr);
        cairo_restore(cr);
      },
      0, f.W * 0.025, f.W * 0.04, Hex(0x2A1A50, 0.3));
  return {};
}

// --- silhouettes ---

void TallBody(cairo_t* cr, const Frame& f) {
  // Runs clockwise from the top left of the neck. Left and right mirror each other about u 0.5, so
  // an edit on one side needs its partner on the other, as 0.26 pairs with 0.74.
  cairo_move_to(cr, f.X(0.42), f.Y(0.08));
  cairo_line_to(cr, f.X(0.58), f.Y(0.08));
  cairo_line_to(cr, f.X(0.58), f.Y(0.32));
  cairo_curve_to(cr, f.X(0.6), f.Y(0.42), f.X(0.74), f.Y(0.42), f.X(0.74), f.Y(0.52));
  cairo_line_to(cr, f.X(0.74), f.Y(0.93));
  cairo_curve_to(cr, f.X(0.74), f.Y(0.965), f.X(0.7), f.Y(0.97), f.X(0.66), f.Y(0.97));
  cairo_line_to(cr, f.X(0.34), f.Y(0.97));
  cairo_curve_to(cr, f.X(0.3), f.Y(0.97), f.X(0.26), f.Y(0.965), f.X(0.26), f.Y(0.93));
  cairo_line_to(cr, f.X(0.26), f.Y(0.52));
  cairo_curve_to(cr, f.X(0.26), f.Y(0.42), f.X(0.4), f.Y(0.42), f.X(0.42), f.Y(0.32));
  cairo_close_path(cr);
}
void TallExtras(cairo_t* cr, const Frame& f) {
  // Slightly wider than the neck (0.42 to 0.58) and starting above it, so the cap hides the open
  // top edge.
  Piece(cr, f, 0.4, 0.03, 0.6, 0.16, 0.04, Hex(0xFFC93C));
  Label(cr, f, 0.26, 0.6, 0.74, 0.8, Hex(0xFFF3DF));
  StarPath(cr, f.X(0.5), f.Y(0.7), f.W * 0.11, f.W * 0.05, 5);
  // The star repeats the bottle's own red from kKinds; recolouring the bottle means changing both.
  SetColor(cr, Hex(0xF2545B));
  cairo_fill(cr);
}

void FlaskBody(cairo_t* cr, const Frame& f) {
  // The belly is sized by the width and rests on v 0.97. At 120 by 240 the radius is 52.8 and the
  // centre lies at y 180.
  double r = f.W * 0.44, cy = f.Y(0.97) - r;
  // The angle from straight up at which the circle is as wide as half the neck: asin(0.1 / 0.44),
  // about 13 degrees at any size. The neck wall therefore ends on the circle, at y 128.6 for 120
  // by 240. The height must be a little more than the width, or the wall would end above the
  // mouth.
  double a = std::asin((f.X(0.6) - f.X(0.5)) / r);
  cairo_move_to(cr, f.X(0.4), f.Y(0.12));
  cairo_line_to(cr, f.X(0.6), f.Y(0.12));
  cairo_line_to(cr, f.X(0.6), cy - r * std::cos(a));
  // With y pointing down, angles grow clockwise, so the arc goes from the right foot of the neck
  // round the bottom to the left foot. Closing the path then draws the left wall of the neck.
  cairo_arc(cr, f.X(0.5), cy, r, -M_PI / 2 + a, 3 * M_PI / 2 - a);
  cairo_close_path(cr);
}
void FlaskExtras(cairo_t* cr, const Frame& f) {
  Piece(cr, f, 0.34, 0.1, 0.66, 0.15, 0.03, Hex(0xDDE9FF));
  // The cork comes after the collar because the two overlap between v 0.1 and 0.11.
  Piece(cr, f, 0.4, 0.03, 0.6, 0.11, 0.03, Hex(0xB97A48));
}

void JarBody(cairo_t* cr, const Frame& f) {
  RoundedRect(cr, f.X(0.08), f.Y(0.3), f.X(0.84), f.Y(0.67), f.W * 0.16);
}
void JarExtras(cairo_t* cr, const Frame& f) {
  // Reaches down to v 0.33 while the glass starts at 0.3, so no gap shows under the lid.
  Piece(cr, f, 0.14, 0.2, 0.86, 0.33, 0.05, Hex(0xFFE9B0));
  cairo_set_line_width(cr, f.W * 0.02);
  SetColor(cr, Alpha(Hex(0xB8893A), 0.6));
  // Gives seven ridges, from 0.22 to 0.76, all gathered in one path and stroked together after the
  // loop.
  for (double u = 0.22; u < 0.8; u += 0.09) {
    cairo_move_to(cr, f.X(u), f.Y(0.22));
    cairo_line_to(cr, f.X(u), f.Y(0.31));
  }
  cairo_stroke(cr);
  Label(cr, f, 0.18, 0.5, 0.82, 0.76, Hex(0xFFFBEF));
  // A leaf on the label.
  cairo_move_to(cr, f.X(0.36), f.Y(0.68));
  cairo_curve_to(cr, f.X(0.36), f.Y(0.56), f.X(0.6), f.Y(0.54), f.X(0.66), f.Y(0.56));
  // Ends on the point where the leaf began, so the fill needs no closing line.
  cairo_curve_to(cr, f.X(0.64), f.Y(0.66), f.X(0.48), f.Y(0.7), f.X(0.36), f.Y(0.68));
  SetColor(cr, Hex(0x3CCB6A));
  cairo_fill(cr);
}

void ConeBody(cairo_t* cr, const Frame& f) {
  cairo_move_to(cr, f.X(0.4), f.Y(0.1));
  cairo_line_to(cr, f.X(0.6), f.Y(0.1));
  cairo_line_to(cr, f.X(0.6), f.Y(0.4));
  // The slanted wall ends short of the base, and the curve that follows rounds the corner; the
  // other side mirrors it.
  cairo_line_to(cr, f.X(0.93), f.Y(0.9));
  cairo_curve_to(cr, f.X(0.96), f.Y(0.95), f.X(0.93), f.Y(0.97), f.X(0.88), f.Y(0.97));
  cairo_line_to(cr, f.X(0.12), f.Y(0.97));
  cairo_curve_to(cr, f.X(0.07), f.Y(0.97), f.X(0.04), f.Y(0.95), f.X(0.07), f.Y(0.9));
  cairo_line_to(cr, f.X(0.4), f.Y(0.4));
  cairo_close_path(cr);
}
void ConeExtras(cairo_t* cr, const Frame& f) {
  Piece(cr, f, 0.35, 0.07, 0.65, 0.12, 0.03, Hex(0xDDE9FF));
}

void TubeBody(cairo_t* cr, const Frame& f) {
  // Exactly half the distance between the walls at 0.34 and 0.66, so the round bottom runs into
  // them without a step. If the walls move, this must follow.
  double r = f.W * 0.16;
  cairo_move_to(cr, f.X(0.34), f.Y(0.08));
  cairo_line_to(cr, f.X(0.66), f.Y(0.08));
  cairo_line_to(cr, f.X(0.66), f.Y(0.97) - r);
  // From 0 to pi the arc passes through the bottom, since y points down, and ends on the left
  // wall, which the closing line draws.
  cairo_arc(cr, f.X(0.5), f.Y(0.97) - r, r, 0, M_PI);
  cairo_close_path(cr);
}
void TubeExtras(cairo_t* cr, const Frame& f) {
  Piece(cr, f, 0.28, 0.05, 0.72, 0.1, 0.03, Hex(0xE2DCFF));
}

void CanBody(cairo_t* cr, const Frame& f) {
  RoundedRect(cr, f.X(0.14), f.Y(0.3), f.X(0.72), f.Y(0.66), f.W * 0.1);
}
void CanExtras(cairo_t* cr, const Frame& f) {
  // The two rims cover the top and bottom edges of the body, and the tab comes later because it
  // overlaps the upper rim.
  Piece(cr, f, 0.18, 0.26, 0.82, 0.33, 0.04, Hex(0xDCE1EA));
  Piece(cr, f, 0.18, 0.91, 0.82, 0.97, 0.04, Hex(0xDCE1EA));
  // Pull tab.
  RoundedRect(cr, f.X(0.4), f.Y(0.235), f.X(0.2), f.Y(0.04), f.W * 0.03);
  SetColor(cr, Hex(0xB8C0CE));
  cairo_fill(cr);
  // A white wave across the middle.
  cairo_move_to(cr, f.X(0.14), f.Y(0.55));
  // The band is not clipped, so its ends sit exactly on the can's walls at 0.14 and 0.86. The
  // upper edge runs left to right and the lower one comes back, which makes a closed shape.
  cairo_curve_to(cr, f.X(0.35), f.Y(0.5), f.X(0.6), f.Y(0.66), f.X(0.86), f.Y(0.58));
  cairo_line_to(cr, f.X(0.86), f.Y(0.66));
  cairo_curve_to(cr, f.X(0.6), f.Y(0.74), f.X(0.35), f.Y(0.58), f.X(0.14), f.Y(0.64));
  cairo_close_path(cr);
  SetColor(cr, Alpha(pal::kWhite, 0.9));
  cairo_fill(cr);
}

// Builds two closed loops in one path, so the fill, the outline and the shine's clip treat jug and
// handle as one silhouette.
void JugBody(cairo_t* cr, const Frame& f) {
  cairo_move_to(cr, f.X(0.3), f.Y(0.16));
  cairo_line_to(cr, f.X(0.56), f.Y(0.16));
  cairo_line_to(cr, f.X(0.56), f.Y(0.3));
  cairo_curve_to(cr, f.X(0.78), f.Y(0.36), f.X(0.8), f.Y(0.42), f.X(0.8), f.Y(0.52));
  cairo_line_to(cr, f.X(0.8), f.Y(0.92));
  cairo_curve_to(cr, f.X(0.8), f.Y(0.96), f.X(0.77), f.Y(0.97), f.X(0.72), f.Y(0.97));
  cairo_line_to(cr, f.X(0.14), f.Y(0.97));
  cairo_curve_to(cr, f.X(0.09), f.Y(0.97), f.X(0.06), f.Y(0.96), f.X(0.06), f.Y(0.92));
  cairo_line_to(cr, f.X(0.06), f.Y(0.52));
  cairo_curve_to(cr, f.X(0.06), f.Y(0.42), f.X(0.1), f.Y(0.36), f.X(0.3), f.Y(0.3));
  cairo_close_path(cr);
  // The handle: a loop on the right, part of the outline.
  cairo_new_sub_path(cr);
  // The handle starts inside the body so that the two overlap at the joints. Both loops run
  // clockwise; under cairo's default winding rule the overlap stays filled, while opposite
  // directions would cut holes there.
  cairo_move_to(cr, f.X(0.76), f.Y(0.42));
  // The control points lie outside the picture at 1.02, but the curve itself only reaches about
  // 0.96 of the width.
  cairo_curve_to(cr, f.X(1.02), f.Y(0.4), f.X(1.02), f.Y(0.74), f.X(0.8), f.Y(0.76));
  cairo_line_to(cr, f.X(0.8), f.Y(0.68));
  cairo_curve_to(cr, f.X(0.92), f.Y(0.66), f.X(0.92), f.Y(0.5), f.X(0.78), f.Y(0.5));
  cairo_close_path(cr);
}
void JugExtras(cairo_t* cr, const Frame& f) {
  Piece(cr, f, 0.26, 0.09, 0.6, 0.18, 0.04, Hex(0xFFFFFF));
  Label(cr, f, 0.14, 0.58, 0.7, 0.76, Hex(0xEFFFFD));
  // Centred on the label: 0.42 is midway between 0.14 and 0.7, and 0.67 midway between 0.58 and
  // 0.76.
  Circle(cr, f.X(0.42), f.Y(0.67), f.W * 0.09);
  SetColor(cr, Hex(0xFF8C42));
  cairo_fill(cr);
}

void PumpBody(cairo_t* cr, const Frame& f) {
  RoundedRect(cr, f.X(0.16), f.Y(0.42), f.X(0.68), f.Y(0.55), f.W * 0.22);
}
void PumpExtras(cairo_t* cr, const Frame& f) {
  // The parts go from back to front: the collar hides the foot of this stem, and the head, drawn
  // later, hides its top.
  Piece(cr, f, 0.45, 0.2, 0.55, 0.37, 0.02, Hex(0xF4F4F8));
  Piece(cr, f, 0.34, 0.35, 0.66, 0.44, 0.04, Hex(0xFFFFFF));
  // Head with a nozzle reaching to the left.
  cairo_move_to(cr, f.X(0.64), f.Y(0.12));
  cairo_line_to(cr, f.X(0.64), f.Y(0.21));
  cairo_line_to(cr, f.X(0.3), f.Y(0.21));
  cairo_line_to(cr, f.X(0.3), f.Y(0.18));
  cairo_line_to(cr, f.X(0.1), f.Y(0.18));
  cairo_line_to(cr, f.X(0.1), f.Y(0.14));
  cairo_line_to(cr, f.X(0.3), f.Y(0.12));
  cairo_close_path(cr);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_fill_preserve(cr);
  Outline(cr, f, Hex(0xB0A8C8), 0.028);
  // Soap bubbles on the label.
  Label(cr, f, 0.28, 0.6, 0.72, 0.82, Hex(0xFFF0F8));
  // The first item is spelled out as a tuple to give the list its element type; the plain braces
  // after it convert to that type.
  for (auto [u, v, r] : {std::tuple{0.42, 0.72, 0.07}, {0.58, 0.67, 0.05}, {0.56, 0.76, 0.035}}) {
    Circle(cr, f.X(u), f.Y(v), f.W * r);
    SetColor(cr, Hex(0xFF77C8, 0.8));
    cairo_set_line_width(cr, f.W * 0.025);
    cairo_stroke(cr);
  }
}

void PotionBody(cairo_t* cr, const Frame& f) {
  // A heart-shaped belly under a short neck.
  cairo_move_to(cr, f.X(0.42), f.Y(0.2));
  // Clockwise and mirrored about u 0.5, with both sides of the belly meeting in a point at v 0.97.
  cairo_line_to(cr, f.X(0.58), f.Y(0.2));
  cairo_line_to(cr, f.X(0.58), f.Y(0.44));
  cairo_curve_to(cr, f.X(0.7), f.Y(0.36), f.X(0.98), f.Y(0.4), f.X(0.96), f.Y(0.58));
  cairo_curve_to(cr, f.X(0.94), f.Y(0.74), f.X(0.66), f.Y(0.86), f.X(0.5), f.Y(0.97));
  cairo_curve_to(cr, f.X(0.34), f.Y(0.86), f.X(0.06), f.Y(0.74), f.X(0.04), f.Y(0.58));
  cairo_curve_to(cr, f.X(0.02), f.Y(0.4), f.X(0.3), f.Y(0.36), f.X(0.42), f.Y(0.44));
  cairo_close_path(cr);
}
void PotionExtras(cairo_t* cr, const Frame& f) {
  // Ends at v 0.22, below the mouth of the neck at 0.2, so the cork looks pushed in.
  Piece(cr, f, 0.38, 0.1, 0.62, 0.22, 0.05, Hex(0xB97A48));
  StarPath(cr, f.X(0.5), f.Y(0.68), f.W * 0.1, f.W * 0.045, 4);
  SetColor(cr, Alpha(pal::kWhite, 0.85));
  cairo_fill(cr);
}

void CartonBody(cairo_t* cr, const Frame& f) {
  cairo_move_to(cr, f.X(0.3), f.Y(0.08));
  cairo_line_to(cr, f.X(0.7), f.Y(0.08));
  cairo_line_to(cr, f.X(0.7), f.Y(0.16));
  cairo_line_to(cr, f.X(0.88), f.Y(0.34));
  cairo_line_to(cr, f.X(0.88), f.Y(0.97));
  cairo_line_to(cr, f.X(0.12), f.Y(0.97));
  cairo_line_to(cr, f.X(0.12), f.Y(0.34));
  cairo_line_to(cr, f.X(0.3), f.Y(0.16));
  cairo_close_path(cr);
}
void CartonExtras(cairo_t* cr, const Frame& f) {
  Rgba blue = Hex(0x3D8BFF);
  // The roof uses the same four corners as the sloping part of CartonBody, so the two must be
  // changed together.
  cairo_move_to(cr, f.X(0.12), f.Y(0.34));
  cairo_line_to(cr, f.X(0.3), f.Y(0.16));
  cairo_line_to(cr, f.X(0.7), f.Y(0.16));
  cairo_line_to(cr, f.X(0.88), f.Y(0.34));
  cairo_close_path(cr);
  SetColor(cr, blue);
  cairo_fill(cr);
  cairo_move_to(cr, f.X(0.12), f.Y(0.82));
  cairo_curve_to(cr, f.X(0.35), f.Y(0.74), f.X(0.6), f.Y(0.88), f.X(0.88), f.Y(0.78));
  cairo_line_to(cr, f.X(0.88), f.Y(0.97));
  cairo_line_to(cr, f.X(0.12), f.Y(0.97));
  cairo_close_path(cr);
  SetColor(cr, blue);
  cairo_fill(cr);
  // A drop of milk.
  cairo_move_to(cr, f.X(0.5), f.Y(0.44));
  cairo_curve_to(cr, f.X(0.56), f.Y(0.52), f.X(0.64), f.Y(0.58), f.X(0.6), f.Y(0.64));
  cairo_curve_to(cr, f.X(0.57), f.Y(0.69), f.X(0.43), f.Y(0.69), f.X(0.4), f.Y(0.64));
  cairo_curve_to(cr, f.X(0.36), f.Y(0.58), f.X(0.44), f.Y(0.52), f.X(0.5), f.Y(0.44));
  cairo_close_path(cr);
  SetColor(cr, Hex(0x8EC2FF));
  cairo_fill(cr);
  // The blue roof and base reach the edge of the carton and cover the inner half of the outline
  // PaintBottle drew, so the silhouette is stroked again on top.
  CartonBody(cr, f);
  Outline(cr, f, Hex(0x6D82B5));
}

void ColaBody(cairo_t* cr, const Frame& f) {
  cairo_move_to(cr, f.X(0.42), f.Y(0.08));
  cairo_line_to(cr, f.X(0.58), f.Y(0.08));
  // From here three curves make the shoulder, the waist at v 0.68 and the foot; the left side
  // repeats them upwards with mirrored values.
  cairo_curve_to(cr, f.X(0.58), f.Y(0.3), f.X(0.74), f.Y(0.34), f.X(0.72), f.Y(0.48));
  cairo_curve_to(cr, f.X(0.7), f.Y(0.58), f.X(0.62), f.Y(0.6), f.X(0.64), f.Y(0.68));
  cairo_curve_to(cr, f.X(0.66), f.Y(0.76), f.X(0.76), f.Y(0.8), f.X(0.72), f.Y(0.93));
  cairo_curve_to(cr, f.X(0.71), f.Y(0.96), f.X(0.68), f.Y(0.97), f.X(0.64), f.Y(0.97));
  cairo_line_to(cr, f.X(0.36), f.Y(0.97));
  cairo_curve_to(cr, f.X(0.32), f.Y(0.97), f.X(0.29), f.Y(0.96), f.X(0.28), f.Y(0.93));
  cairo_curve_to(cr, f.X(0.24), f.Y(0.8), f.X(0.34), f.Y(0.76), f.X(0.36), f.Y(0.68));
  cairo_curve_to(cr, f.X(0.38), f.Y(0.6), f.X(0.3), f.Y(0.58), f.X(0.28), f.Y(0.48));
  cairo_curve_to(cr, f.X(0.26), f.Y(0.34), f.X(0.42), f.Y(0.3), f.X(0.42), f.Y(0.08));
  cairo_close_path(cr);
}
void ColaExtras(cairo_t* cr, const Frame& f) {
  Piece(cr, f, 0.39, 0.03, 0.61, 0.1, 0.03, Hex(0xF2545B));
  cairo_move_to(cr, f.X(0.3), f.Y(0.5));
  cairo_curve_to(cr, f.X(0.45), f.Y(0.46), f.X(0.55), f.Y(0.56), f.X(0.71), f.Y(0.5));
  cairo_set_line_width(cr, f.W * 0.05);
  SetColor(cr, Alpha(pal::kWhite, 0.9));
  cairo_stroke(cr);
}

void SprayBody(cairo_t* cr, const Frame& f) {
  cairo_move_to(cr, f.X(0.36), f.Y(0.42));
  cairo_line_to(cr, f.X(0.64), f.Y(0.42));
  cairo_curve_to(cr, f.X(0.8), f.Y(0.5), f.X(0.82), f.Y(0.56), f.X(0.82), f.Y(0.66));
  cairo_line_to(cr, f.X(0.82), f.Y(0.92));
  cairo_curve_to(cr, f.X(0.82), f.Y(0.96), f.X(0.79), f.Y(0.97), f.X(0.75), f.Y(0.97));
  cairo_line_to(cr, f.X(0.25), f.Y(0.97));
  cairo_curve_to(cr, f.X(0.21), f.Y(0.97), f.X(0.18), f.Y(0.96), f.X(0.18), f.Y(0.92));
  cairo_line_to(cr, f.X(0.18), f.Y(0.66));
  cairo_curve_to(cr, f.X(0.18), f.Y(0.56), f.X(0.2), f.Y(0.5), f.X(0.36), f.Y(0.42));
  cairo_close_path(cr);
}
void SprayExtras(cairo_t* cr, const Frame& f) {
  Rgba head = Hex(0xFFFFFF);
  // The neck is painted before the head, whose lower edge at v 0.35 covers the top of the neck at
  // 0.34.
  Piece(cr, f, 0.38, 0.34, 0.62, 0.44, 0.03, head);
  // Trigger head: a block with a spout to the left and a lever hanging below.
  cairo_move_to(cr, f.X(0.3), f.Y(0.12));
  cairo_line_to(cr, f.X(0.72), f.Y(0.12));
  cairo_curve_to(cr, f.X(0.76), f.Y(0.12), f.X(0.76), f.Y(0.16), f.X(0.74), f.Y(0.2));
  cairo_line_to(cr, f.X(0.64), f.Y(0.35));
  cairo_line_to(cr, f.X(0.38), f.Y(0.35));
  cairo_line_to(cr, f.X(0.38), f.Y(0.22));
  cairo_line_to(cr, f.X(0.12), f.Y(0.2));
  cairo_line_to(cr, f.X(0.12), f.Y(0.13));
  cairo_close_path(cr);
  SetColor(cr, head);
  cairo_fill_preserve(cr);
  Outline(cr, f, Hex(0x9AA0BE), 0.028);
  // The lever is an open curve stroked thickly, 7.2 pixels at width 120, and comes last so that it
  // lies over the head's outline.
  cairo_move_to(cr, f.X(0.36), f.Y(0.24));
  cairo_curve_to(cr, f.X(0.26), f.Y(0.28), f.X(0.26), f.Y(0.36), f.X(0.3), f.Y(0.4));
  cairo_set_line_width(cr, f.W * 0.06);
  SetColor(cr, Hex(0xFFC93C));
  cairo_stroke(cr);
  Label(cr, f, 0.26, 0.62, 0.74, 0.84, Hex(0xE9EEFF));
  // Repeats the bottle's navy from kKinds, so the two change together.
  PaintSnowflake(cr, f.X(0.5), f.Y(0.73), f.W * 0.12, Hex(0x3A4DB8), f.W * 0.03);
}

// The order here is the order of the catalogue and of BottleKinds(), and the "bottle_" prefix is
// what gets a name into that list. AddRackArt keeps references to these rows, so the table must
// live as long as the program. It is filled during start-up, so the catalogue must not be asked
// for before that.
const BottleKind kKinds[] = {
    {"bottle_tall_red", Hex(0xF2545B), TallBody, TallExtras, 0},
    {"bottle_flask_blue", Hex(0x3D8BFF), FlaskBody, FlaskExtras, 0.55},
    {"bottle_jar_green", Hex(0x3CCB6A), JarBody, JarExtras, 0},
    {"bottle_cone_yellow", Hex(0xFFC928), ConeBody, ConeExtras, 0.52},
    {"bottle_tube_purple", Hex(0x9B5DE5), TubeBody, TubeExtras, 0.34},
    {"bottle_can_orange", Hex(0xFF8C42), CanBody, CanExtras, 0},
    {"bottle_jug_teal", Hex(0x1FBFC0), JugBody, JugExtras, 0},
    {"bottle_pump_pink", Hex(0xFF77C8), PumpBody, PumpExtras, 0},
    {"bottle_potion_lime", Hex(0x9AD82E), PotionBody, PotionExtras, 0.5},
    {"bottle_carton_white", Hex(0xF4F7FF), CartonBody, CartonExtras, 0},
    {"bottle_cola_brown", Hex(0xA0643A), ColaBody, ColaExtras, 0},
    {"bottle_spray_navy", Hex(0x3A4DB8), SprayBody, SprayExtras, 0},
};

Drawn LockedCover(Canvas& c) {
  Frame f{double(c.w()), double(c.h())};
  c.WithShadow(
      [&](cairo_t* cr) {
        RoundedRect(cr, f.X(0.06), f.Y(0.04), f.X(0.88), f.Y(0.92), f.W * 0.16);
        SetLinear(cr, 0, 0, 0, f.H, {{0, Hex(0x9CA6C4)}, {1, Hex(0x6E7898)}});
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        SetColor(cr, Alpha(pal::kWhite, 0.12));
        // Each band climbs 0.6 of the width towards the right, 72 pixels or 0.3 of the height at
        // 120 by 240. The bands therefore go on past v 1: the one starting at y 273.6 on the left
        // still crosses the lower right corner.
        for (double v = -0.3; v < 1.2; v += 0.16) {
          cairo_move_to(cr, 0, f.Y(v));
          cairo_line_to(cr, f.W, f.Y(v) - f.W * 0.6);
          cairo_line_to(cr, f.W, f.Y(v) - f.W * 0.6 + f.H * 0.06);
          cairo_line_to(cr, 0, f.Y(v) + f.H * 0.06);
          cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        // The clip used up the path, so it is built again. Stroking after the restore keeps the
        // outer half of the line, which the clip would cut off.
        RoundedRect(cr, f.X(0.06), f.Y(0.04), f.X(0.88), f.Y(0.92), f.W * 0.16);
        cairo_set_line_width(cr, f.W * 0.035);
        SetColor(cr, Hex(0x566080));
        cairo_stroke(cr);
        // The smaller limit wins, so the lock fits wide and tall covers alike: at 120 by 240 it is
        // 84 rather than 96.
        PaintLock(cr, f.W / 2, f.H * 0.52, std::min(f.W * 0.7, f.H * 0.4));
      },
      0, f.W * 0.025, f.W * 0.04, Hex(0x2A1A50, 0.3));
  return {};
}

// All measures follow from the size and are held within limits, so a large rack does not get
// clumsy posts. At 520 by 300 the outer gap m is 12, a post 23.4, the plank 39, top 4.8, bottom
// 283.2 and the corner radius 18.72.
Drawn Rack(Canvas& c) {
  double W = c.w(), H = c.h();
  double m = Clamp(H * 0.04, 3, 12);
  double post = Clamp(W * 0.045, 10, 26);
  double plank = Clamp(H * 0.13, 14, 44);
  double top = m * 0.4, bottom = H - m * 1.4;
  double r = Clamp(post * 0.8, 6, 24);
  c.WithShadow(
      [&](cairo_t* cr) {
        // Back board: pale and a little see-through, so the sky shows.
        RoundedRect(cr, m + post * 0.5, top + post * 0.3, W - 2 * m - post, bottom - top - plank * 0.5, r);
        SetLinear(cr, 0, top, 0, bottom, {{0, Hex(0xFFFFFF, 0.55)}, {1, Hex(0xF1E9FF, 0.75)}});
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xD9CCF2, 0.9));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The board's sides run along the middle of the posts, so painting the posts afterwards
        // hides its edges.
        for (double x : {m, W - m - post}) {
          RoundedRect(cr, x, top, post, bottom - top, post * 0.45);
          SetLinear(cr, x, 0, x + post, 0, {{0, pal::kWoodLight}, {0.5, pal::kWood}, {1, pal::kWoodDark}});
          cairo_fill(cr);
        }
        // The plank is painted after board and posts and covers the lower ends of both; at 520 by
        // 300 it spans y 244.2 to 283.2, and the board ends at 270.7.
        double py = bottom - plank;
        RoundedRect(cr, m * 0.5, py, W - m, plank, plank * 0.2);
        // The stops at 0.3 and 0.32 lie almost together, which makes a sharp line between the lit
        // top of the plank and its front.
        SetLinear(cr, 0, py, 0, bottom,
                  {{0, Hex(0xF0BE88)}, {0.3, pal::kWoodLight}, {0.32, pal::kWood}, {1, Hex(0xA86D3F)}});
        cairo_fill(cr);
        cairo_rectangle(cr, m * 0.5 + 4, bottom - plank * 0.12, W - m - 8, plank * 0.12);
        SetColor(cr, Alpha(Hex(0x7E4A26), 0.4));
        cairo_fill(cr);
      },
      0, m * 0.5, m, Hex(0x5A3414, 0.25));
  Drawn d;
  // In the order left, bottom, right, top. The fixed borders hold the posts, the whole plank and
  // the board's rounded corners, so stretching affects only plain areas. At 520 by 300 they are
  // about 54.1, 56.8, 54.1 and 31.5.
  d.slice = {float(m + post + r), float(H - bottom + plank + 1), float(m + post + r), float(top + post * 0.3 + r + 1)};
  // The plank sticks out furthest, to half of m, so it sets the side margins and not the posts.
  d.margin = {float(m * 0.5), float(H - bottom), float(m * 0.5), float(top)};
  return d;
}

}  // namespace

void AddRackArt(std::vector<ArtEntry>& out) {
  out.push_back({"rack", 520, 300, [](Canvas& c) { return Rack(c); }});
  // Capturing k by reference holds on to the row in kKinds itself, not to the loop variable, so
  // the recipe still works long after this loop has ended.
  for (const BottleKind& k : kKinds) out.push_back({k.name, 120, 240, [&k](Canvas& c) { return PaintBottle(c, k); }});
  // Added apart from the table because it has its own painter, with neither silhouette nor liquid.
  out.push_back({"bottle_locked", 120, 240, [](Canvas& c) { return LockedCover(c); }});
}

}  // namespace scenes::art
