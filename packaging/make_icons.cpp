// Draws the game's application icon with cairo: PNGs at the usual sizes and one SVG, all from
// the same painter, so the menu entry, the window and the software centre show one picture.
//   make_icons OUTDIR   ->  OUTDIR/<size>x<size>/shelfpop.png and OUTDIR/scalable/shelfpop.svg
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Rgb(cairo_t* cr, unsigned hex, double a = 1) {
  cairo_set_source_rgba(cr, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, a);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    double r = i % 2 ? inner : outer, a = -M_PI / 2 + i * M_PI / 5;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// The icon on a 256-unit square: a rounded sky-to-lilac tile, a wooden shelf holding a
// white box with three goods told apart by shape (round, square, triangle), a gold star
// popping over them.
void Paint(cairo_t* cr, double size) {
  cairo_scale(cr, size / 256, size / 256);
  RoundedRect(cr, 8, 8, 240, 240, 52);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 8, 0, 248);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0x7F / 255.0, 0xD3 / 255.0, 0xFF / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0xB9 / 255.0, 0x9C / 255.0, 0xF2 / 255.0);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // Box: soft shadow, white body, pastel rim.
  Rgb(cr, 0x3C2A78, 0.22);
  RoundedRect(cr, 40, 98, 176, 100, 22);
  cairo_fill(cr);
  Rgb(cr, 0xFFFFFF);
  RoundedRect(cr, 36, 88, 184, 100, 22);
  cairo_fill(cr);
  Rgb(cr, 0xD9CCF2);
  cairo_set_line_width(cr, 5);
  RoundedRect(cr, 36, 88, 184, 100, 22);
  cairo_stroke(cr);

  // Goods.
  Rgb(cr, 0xFF7A5C);
  cairo_arc(cr, 78, 140, 24, 0, 2 * M_PI);
  cairo_fill(cr);
  Rgb(cr, 0x4CC38A);
  RoundedRect(cr, 106, 116, 46, 48, 9);
  cairo_fill(cr);
  Rgb(cr, 0x5B8DEF);
  cairo_move_to(cr, 182, 114);
  cairo_line_to(cr, 206, 164);
  cairo_line_to(cr, 158, 164);
  cairo_close_path(cr);
  cairo_fill(cr);

  // Shelf.
  Rgb(cr, 0x9E6538);
  RoundedRect(cr, 22, 190, 212, 30, 10);
  cairo_fill(cr);
  Rgb(cr, 0xC98A55);
  RoundedRect(cr, 22, 186, 212, 24, 10);
  cairo_fill(cr);
  Rgb(cr, 0xE2A86F);
  RoundedRect(cr, 30, 190, 196, 6, 3);
  cairo_fill(cr);

  // Star.
  Star(cr, 176, 64, 46, 20);
  Rgb(cr, 0xE8930C);
  cairo_set_line_width(cr, 10);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  Rgb(cr, 0xFFC93C);
  cairo_fill(cr);
  Star(cr, 172, 58, 20, 9);
  Rgb(cr, 0xFFE777);
  cairo_fill(cr);
}

bool WritePng(const std::filesystem::path& file, int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  Paint(cr, size);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool WriteSvg(const std::filesystem::path& file) {
  cairo_surface_t* s = cairo_svg_surface_create(file.c_str(), 256, 256);
  cairo_t* cr = cairo_create(s);
  Paint(cr, 256);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTDIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  std::error_code ec;
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size));
    fs::create_directories(dir, ec);
    if (ec || !WritePng(dir / "shelfpop.png", size)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "shelfpop.png").c_str());
      return 1;
    }
  }
  fs::create_directories(out / "scalable", ec);
  if (ec || !WriteSvg(out / "scalable" / "shelfpop.svg")) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", (out / "scalable" / "shelfpop.svg").c_str());
    return 1;
  }
  return 0;
}
