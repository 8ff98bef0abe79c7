#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/Assets.h"

// Drawing helpers shared by the art kit: a cairo surface that ends up as an engine texture,
// colours, rounded paths, soft shadows and the premultiplied-to-straight conversion.
namespace scenes::art {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};
constexpr Rgba Hex(uint32_t rgb, double a = 1) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
Rgba Mix(Rgba a, Rgba b, double t);
inline Rgba Darker(Rgba c, double k) {
  return Mix(c, Rgba{0, 0, 0, c.a}, k);
}
inline Rgba Lighter(Rgba c, double k) {
  return Mix(c, Rgba{1, 1, 1, c.a}, k);
}
inline Rgba Alpha(Rgba c, double a) {
  return {c.r, c.g, c.b, a};
}

// 9-slice insets in texture pixels, in the engine's order.
struct Slice {
  float left = 0, bottom = 0, right = 0, top = 0;
};

using PaintFn = std::function<void(cairo_t*)>;

class Canvas {
 public:
  Canvas(int w, int h);
  // A canvas that only measures: painters run through it for the slice and margin they
  // report (which follow from the size alone), with nothing rasterised, shadowed or lettered.
  struct MeasureOnly {};
  Canvas(int w, int h, MeasureOnly);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return _cr; }
  int w() const { return _w; }
  int h() const { return _h; }

  // Paints `paint` on a layer of its own and puts it down over a soft shadow made from the
  // layer's own coverage: blurred by about `blur` px, moved by (dx, dy), in `colour`.
  void WithShadow(const PaintFn& paint, double dx, double dy, double blur, Rgba colour);
  // Only the shadow of what `paint` would draw (for shapes that cast it on a neighbour).
  void ShadowOf(const PaintFn& paint, double dx, double dy, double blur, Rgba colour);

  std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;
  // The same into a texture of this canvas's size that exists already.
  void Into(engine::Texture& t) const;
  bool measuring() const { return _measuring; }

 private:
  cairo_surface_t* _surface = nullptr;
  cairo_t* _cr = nullptr;
  int _w, _h;
  bool _measuring = false;
};

void SetColor(cairo_t* cr, Rgba c);
// Linear gradient source from (x0, y0) to (x1, y1) with stops at offsets 0..1.
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<std::pair<double, Rgba>> stops);
void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<std::pair<double, Rgba>> stops);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star of `points` tips; rotation 0 puts a tip straight up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg = 0);
// Text from the game's font files (through engine::Glyphs, which the platform provides), as
// coverage masks: set a source, then MaskText paints it through the letters centred on
// (cx, cy). `outline` thickens the letters by that many pixels all round, for rims.
// Family names are font file names ("Comfortaa-Bold", "DejaVuSans").
void MaskText(cairo_t* cr, const std::string& text, const std::string& family, int px, double cx, double cy,
              int outline = 0);
double TextWidth(const std::string& text, const std::string& family, int px);

// Three passes of a box blur of `radius` px over an 8-bit coverage image; close to a Gaussian.
void BlurA8(uint8_t* data, int w, int h, int stride, int radius);

// Cairo's native-endian premultiplied ARGB32 to straight RGBA in memory order R,G,B,A. Fully
// transparent texels next to visible ones take their neighbours' colour (alpha stays 0) so a
// linearly filtered edge does not darken.
void ArgbToRgba(const uint8_t* src, int w, int h, int stride, uint32_t* dst);
// The reverse, for laying textures out on a sheet.
void RgbaToArgb(const uint32_t* src, int w, int h, uint8_t* dst, int stride);

// A small deterministic generator for scattered details, so the art never draws from (or
// disturbs) the game's own random stream.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : _s(seed * 2654435761u + 1) {}
  double Next() {  // [0, 1)
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    return (_s >> 8) / 16777216.0;
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t _s;
};

}  // namespace scenes::art
