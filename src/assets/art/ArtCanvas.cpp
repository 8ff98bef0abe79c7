/*
 * Draws with cairo on premultiplied ARGB surfaces and hands the result over as straight-alpha
 * texture pixels. Painters either draw on a canvas's own context or give WithShadow a function,
 * which runs on a separate layer of the same size whose alpha ShadowMask shifts and blurs into a
 * mask. Into flushes the finished surface and converts it through ArgbToRgba. The path helpers
 * append to the current path and the colour helpers replace the current source, so the caller
 * still has to fill or stroke. MaskText sees a context but no canvas, so a per-thread counter
 * tells it when a measuring canvas is alive.
 */
#include "assets/art/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Glyphs.h"

namespace scenes::art {

// Interpolates all four channels, alpha included, and does not clamp t: 0 gives a, 1 gives b.
// Lighter(c, 0.25) on a channel of 0.4 gives 0.4 + 0.6 * 0.25 = 0.55.
Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Sizes below 1 are raised to 1, so a zero or negative request still gets a surface with a pixel
// in it.
Canvas::Canvas(int w, int h) : _w(std::max(1, w)), _h(std::max(1, h)) {
  _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _w, _h);
  _cr = cairo_create(_surface);
  cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
}

namespace {
// Set while a measuring canvas's painter runs: MaskText then skips the letters.
thread_local int g_measuring = 0;
}  // namespace

Canvas::Canvas(int w, int h, MeasureOnly) : _w(std::max(1, w)), _h(std::max(1, h)), _measuring(true) {
  // One pixel: paths and fills clip to nothing worth the name, so painting costs next to
  // nothing, while w() and h() still give the painter the real size.
  _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  _cr = cairo_create(_surface);
  // A count rather than a flag, so measuring canvases may overlap. It is per thread: destroy the
  // canvas on the thread that built it, and before lettering a real canvas there.
  ++g_measuring;
}

Canvas::~Canvas() {
  if (_measuring) --g_measuring;
  cairo_destroy(_cr);
  cairo_surface_destroy(_surface);
}

namespace {

// Coverage of `layer` moved by (dx, dy) and blurred, as a pattern to mask with. The blur
// runs at half resolution: a soft shadow loses nothing by it, and it is four times cheaper.
cairo_pattern_t* ShadowMask(cairo_surface_t* layer, int w, int h, double dx, double dy, double blur) {
  // Drawing may still be pending inside cairo; the flush brings it into memory before the pixels
  // are read directly.
  cairo_surface_flush(layer);
  const uint8_t* src = cairo_image_surface_get_data(layer);
  const int sstride = cairo_image_surface_get_stride(layer);
  // Rounded up so an odd last row or column is kept: w = 5 gives hw = 3, and the missing sixth
  // column counts as empty.
  const int hw = (w + 1) / 2, hh = (h + 1) / 2;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, hw, hh);
  cairo_surface_flush(mask);
  uint8_t* m = cairo_image_surface_get_data(mask);
  const int mstride = cairo_image_surface_get_stride(mask);
  // The loop below adds into these bytes, so they have to start at zero.
  std::memset(m, 0, size_t(mstride) * hh);
  const int ox = int(std::lround(dx)), oy = int(std::lround(dy));
  for (int y = 0; y < hh; ++y) {
    uint8_t* out = m + size_t(y) * mstride;
    for (int j = 0; j < 2; ++j) {
      // The offset is subtracted because this looks up where a mask pixel comes from: with oy = 4,
      // mask row 10 reads layer rows 16 and 17, which moves the shadow down.
      const int sy = 2 * y + j - oy;
      if (sy < 0 || sy >= h) continue;
      const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(sy) * sstride);
      for (int x = 0; x < hw; ++x) {
        uint32_t sum = 0;
        for (int i = 0; i < 2; ++i) {
          const int sx = 2 * x + i - ox;
          if (sx >= 0 && sx < w) sum += row[sx] >> 24;
        }
        // Each of the two source rows adds a quarter of its pair. Dividing per row keeps the byte
        // from overflowing: full coverage gives 510 / 4 = 127 twice, so 254.
        out[x] = uint8_t(out[x] + sum / 4);
      }
    }
  }
  // Three box passes of radius r spread about as far as a Gaussian of sigma ~ r.
  BlurA8(m, hw, hh, mstride, std::max(1, int(std::lround(blur * 0.25))));
  // Cairo has to be told that the pixels changed behind its back. The pattern then holds its own
  // reference, so the surface can be released at once.
  cairo_surface_mark_dirty(mask);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(mask);
  cairo_surface_destroy(mask);
  cairo_matrix_t mx;
  // A pattern matrix maps from user space to the pattern, so 0.5 enlarges: canvas pixel 100 reads
  // mask pixel 50. Bilinear filtering hides the doubled steps.
  cairo_matrix_init_scale(&mx, 0.5, 0.5);
  cairo_pattern_set_matrix(p, &mx);
  cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
  return p;
}

}  // namespace

void Canvas::WithShadow(const PaintFn& paint, double dx, double dy, double blur, Rgba colour) {
  // The painter is not called at all while measuring, so whatever a picture reports must be worked
  // out outside the function it passes here.
  if (_measuring) return;
  // The layer starts transparent and shares the canvas's pixel coordinates. Operators that clear
  // pixels therefore cut into this picture alone, not into what the canvas already holds.
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _w, _h);
  cairo_t* lc = cairo_create(layer);
  cairo_set_antialias(lc, CAIRO_ANTIALIAS_GOOD);
  paint(lc);
  cairo_destroy(lc);
  cairo_pattern_t* mask = ShadowMask(layer, _w, _h, dx, dy, blur);
  // The shadow goes down first, then the layer over it; the mask must be built before either, from
  // the layer's finished alpha.
  SetColor(_cr, colour);
  cairo_mask(_cr, mask);
  cairo_set_source_surface(_cr, layer, 0, 0);
  cairo_paint(_cr);
  cairo_pattern_destroy(mask);
  cairo_surface_destroy(layer);
}

void Canvas::ShadowOf(const PaintFn& paint, double dx, double dy, double blur, Rgba colour) {
  if (_measuring) return;
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _w, _h);
  cairo_t* lc = cairo_create(layer);
  paint(lc);
  cairo_destroy(lc);
  cairo_pattern_t* mask = ShadowMask(layer, _w, _h, dx, dy, blur);
  SetColor(_cr, colour);
  cairo_mask(_cr, mask);
  cairo_pattern_destroy(mask);
  cairo_surface_destroy(layer);
}

std::shared_ptr<engine::Texture> Canvas::ToTexture(const std::string& name) const {
  auto t = std::make_shared<engine::Texture>();
  t->name = name;
  Into(*t);
  return t;
}

void Canvas::Into(engine::Texture& t) const {
  cairo_surface_flush(_surface);
  // The size comes from the surface rather than from _w and _h, so the pixel buffer matches what
  // is really there.
  const int sw = cairo_image_surface_get_width(_surface), sh = cairo_image_surface_get_height(_surface);
  t.width = sw;
  t.height = sh;
  t.pixels.resize(size_t(sw) * size_t(sh));
  ArgbToRgba(cairo_image_surface_get_data(_surface), sw, sh, cairo_image_surface_get_stride(_surface),
             t.pixels.data());
}

void SetColor(cairo_t* cr, Rgba c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

namespace {
void AddStops(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgba>> stops) {
  for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
}
}  // namespace

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<std::pair<double, Rgba>> stops) {
  // The context keeps its own reference to the pattern, so it is released here. Coordinates are
  // fixed to the transform in force at this call; later transforms do not move the gradient.
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<std::pair<double, Rgba>> stops) {
  // Both circles share a centre, and offsets run from r0 to r1, not from the centre: with r0 = 60
  // and r1 = 100, offset 0.5 lies at radius 80.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Caps the radius at half the shorter side, where the ends become half circles, and keeps it
  // from going negative.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
  // first corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling by zero would give a matrix that cannot be inverted and put the context into an error
  // state.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  Circle(cr, 0, 0, 1);
  // The path is not part of the saved state, so the ellipse survives while the scale is undone. A
  // later stroke has an even width.
  cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
  cairo_new_sub_path(cr);
  // y grows downwards, so -90 degrees is straight up. With five points the ten vertices are 36
  // degrees apart: a tip at -90, a valley at -54, the next tip at -18.
  double base = -M_PI / 2 + rotationDeg * M_PI / 180;
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    double a = base + i * M_PI / points;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

namespace {

// The letters' coverage as an A8 surface (caller destroys); null when nothing renders.
cairo_surface_t* TextCoverage(const std::string& text, const std::string& family, int px, int outline) {
  engine::GlyphSource* glyphs = engine::Glyphs();
  std::vector<uint8_t> alpha;
  int w = 0, h = 0;
  if (!glyphs || !glyphs->TextCoverage(text, family, px, outline, alpha, w, h) || w <= 0 || h <= 0) return nullptr;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(mask);
  uint8_t* m = cairo_image_surface_get_data(mask);
  const int mstride = cairo_image_surface_get_stride(mask);
  // Copied row by row because the glyph bytes are tightly packed while cairo pads its rows.
  for (int y = 0; y < h; ++y) std::memcpy(m + y * mstride, alpha.data() + size_t(y) * size_t(w), size_t(w));
  cairo_surface_mark_dirty(mask);
  return mask;
}

}  // namespace

void MaskText(cairo_t* cr, const std::string& text, const std::string& family, int px, double cx, double cy,
              int outline) {
  if (g_measuring) return;
  cairo_surface_t* mask = TextCoverage(text, family, px, outline);
  if (!mask) return;
  double w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  // Whole-pixel placement keeps the coverage from being resampled on an unscaled context: a 31 px
  // wide mask centred on 100 starts at 85, not 84.5.
  cairo_mask_surface(cr, mask, std::round(cx - w / 2), std::round(cy - h / 2));
  cairo_surface_destroy(mask);
}

// Gives 0 without a glyph source, so guard any division by it. Unlike MaskText it also works while
// measuring.
double TextWidth(const std::string& text, const std::string& family, int px) {
  engine::GlyphSource* glyphs = engine::Glyphs();
  return glyphs ? glyphs->TextWidth(text, family, px) : 0;
}

void BlurA8(uint8_t* data, int w, int h, int stride, int radius) {
  if (radius <= 0 || w <= 0 || h <= 0) return;
  // Holds the unblurred values of one row or column, since the pass overwrites them in place while
  // the window still needs them.
  std::vector<uint32_t> buf(size_t(std::max(w, h)));
  uint32_t* line = buf.data();
  const uint32_t span = 2 * radius + 1, half = span / 2;
  for (int k = 0; k < 3; ++k) {
    for (int dir = 0; dir < 2; ++dir) {
      // Rows first, then columns: n values spaced `step` apart, `lines` of them.
      const int n = dir == 0 ? w : h, lines = dir == 0 ? h : w;
      const size_t step = dir == 0 ? 1 : size_t(stride), next = dir == 0 ? size_t(stride) : 1;
      for (int l = 0; l < lines; ++l) {
        uint8_t* p = data + l * next;
        for (int i = 0; i < n; ++i) line[i] = p[i * step];
        uint32_t sum = 0;
        // The window at position 0 covers 0..radius. Pixels beyond the edge count as zero but the
        // divisor stays `span`, so coverage fades at the borders.
        for (int i = 0; i <= radius && i < n; ++i) sum += line[i];
        for (int i = 0; i < n; ++i) {
          p[i * step] = uint8_t((sum + half) / span);
          const int add = i + radius + 1, sub = i - radius;
          if (add < n) sum += line[add];
          if (sub >= 0) sum -= line[sub];
        }
      }
    }
  }
}

void ArgbToRgba(const uint8_t* src, int w, int h, int stride, uint32_t* dst) {
  uint8_t* out = reinterpret_cast<uint8_t*>(dst);  // memory order R,G,B,A whatever the host
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
    uint8_t* o = out + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      const uint32_t p = row[x], a = p >> 24;
      uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // Opaque texels need no division and transparent ones would divide by zero. Otherwise the
      // result is rounded: red 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
      if (a != 255 && a != 0) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      o[0] = uint8_t(r), o[1] = uint8_t(g), o[2] = uint8_t(b), o[3] = uint8_t(a);
    }
  }
  // Bleed colour one texel into the transparent surround; reads only texels that were
  // visible before the pass, so the result does not depend on the scan order.
  const size_t rowBytes = size_t(w) * 4;
  std::vector<uint8_t> bled;
  std::vector<size_t> where;
  for (int y = 0; y < h; ++y) {
    const uint8_t* o = out + y * rowBytes;
    for (int x = 0; x < w; ++x) {
      if (o[x * 4 + 3] != 0) continue;
      // Only the four side neighbours count, with null past the border. Their average ignores
      // alpha: reds of 200 and 100 give 150.
      const uint8_t* nb[4] = {x > 0 ? o + (x - 1) * 4 : nullptr, x + 1 < w ? o + (x + 1) * 4 : nullptr,
                              y > 0 ? o + x * 4 - rowBytes : nullptr, y + 1 < h ? o + x * 4 + rowBytes : nullptr};
      uint32_t sr = 0, sg = 0, sb = 0, n = 0;
      for (const uint8_t* c : nb)
        if (c && c[3] != 0) sr += c[0], sg += c[1], sb += c[2], ++n;
      if (n == 0) continue;
      where.push_back(y * rowBytes + x * 4);
      bled.push_back(uint8_t(sr / n)), bled.push_back(uint8_t(sg / n)), bled.push_back(uint8_t(sb / n));
    }
  }
  // Entry i of `where` is a byte offset and owns three consecutive bytes in `bled`. Alpha is left
  // untouched at 0.
  for (size_t i = 0; i < where.size(); ++i) {
    out[where[i]] = bled[3 * i], out[where[i] + 1] = bled[3 * i + 1], out[where[i] + 2] = bled[3 * i + 2];
  }
}

void RgbaToArgb(const uint32_t* src, int w, int h, uint8_t* dst, int stride) {
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint8_t* c = reinterpret_cast<const uint8_t*>(src + size_t(y) * w + x);
      uint32_t a = c[3];
      // Adding 127 rounds to nearest: 255 at alpha 128 gives 128. At alpha 0 every channel becomes
      // 0, so colour bled into transparent texels does not survive this direction.
      uint32_t r = (c[0] * a + 127) / 255, g = (c[1] * a + 127) / 255, b = (c[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace scenes::art
