/*
 * Draws art kit pictures into an off-screen canvas and saves it as a PNG, either as a labelled
 * grid of named sprites or as one of three mock screens. Both routes fetch sprites from ArtKit by
 * name; Blit copies the texture into a cairo surface and hands it to Patch, once for a plain
 * sprite or nine times for a bordered one. The mock screens are laid out in 1080 by 1920 units and
 * rely on the half scale set before they run. Later calls paint over earlier ones, so call order
 * is the layering.
 */
#include "assets/art/ArtSheet.h"

#include <cmath>

#include "assets/art/ArtDraw.h"
#include "assets/art/ArtKit.h"
#include "engine/Log.h"

namespace scenes {
using namespace art;

namespace {

// A sprite's texture as a cairo surface (premultiplied again), owned by the caller.
cairo_surface_t* SurfaceOf(const engine::Sprite& s) {
  const engine::Texture& t = *s.texture;
  // Must stay ahead of the reads of the size and pixels below.
  t.Realize();
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.width, t.height);
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
  // without the pair it may work from stale contents.
  cairo_surface_flush(surf);
  RgbaToArgb(t.pixels.data(), t.width, t.height, cairo_image_surface_get_data(surf),
             cairo_image_surface_get_stride(surf));
  cairo_surface_mark_dirty(surf);
  return surf;
}

void Patch(cairo_t* cr, cairo_surface_t* surf, double sx, double sy, double sw, double sh, double dx, double dy,
           double dw, double dh, double alpha) {
  // A sprite with a zero border on one side gives empty patches, and so does a target too small
  // for a middle part. Skipping them also keeps sw and sh from being zero divisors in the scale
  // below.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // Snap the patch to whole device pixels, as a GPU does, so neighbouring patches meet
  // without an anti-aliased seam.
  double x0 = dx, y0 = dy, x1 = dx + dw, y1 = dy + dh;
  // Both corners are rounded, not the size, so two patches that share an edge round it to the same
  // pixel. Under the 0.5 preview scale an edge at x = 15 falls on 7.5 and becomes 8 for both.
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
  if (x1 <= x0 || y1 <= y0) return;
  cairo_save(cr);
  // The corners are in device pixels from here on, so the caller's scale must not apply a second
  // time. The restore at the end brings back both that matrix and the old clip.
  cairo_identity_matrix(cr);
  dx = x0, dy = y0, dw = x1 - x0, dh = y1 - y0;
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, dw / sw, dh / sh);
  // The offset is in source pixels because the scale is already set; it puts source point (sx, sy)
  // on the patch's top left corner. The paint would otherwise cover the whole surface, so the clip
  // above is what limits it to this patch.
  cairo_set_source_surface(cr, surf, -sx, -sy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Samples past the texture's edge repeat the edge pixel instead of blending with transparency,
  // which would fade the outer rim when scaled.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Draws a sprite into (x, y, w, h) as the UI will: 9-sliced when it has borders.
void Blit(cairo_t* cr, const std::shared_ptr<engine::Sprite>& s, double x, double y, double w, double h,
          double alpha = 1) {
  if (!s || !s->texture) return;
  cairo_surface_t* surf = SurfaceOf(*s);
  double tw = s->texture->width, th = s->texture->height;
  // The border array runs left, bottom, right, top.
  double L = s->border[0], B = s->border[1], R = s->border[2], T = s->border[3];
  if (L + R + B + T <= 0) {
    Patch(cr, surf, 0, 0, tw, th, x, y, w, h, alpha);
  } else {
    // Borders keep their pixel size unless the target is too small for both, when they shrink in
    // proportion. With L = R = 40 and w = 40, kx is 0.5, each side gets 20 and the middle column
    // is empty, so Patch skips it.
    double kx = (L + R > w) ? w / (L + R) : 1, ky = (T + B > h) ? h / (T + B) : 1;
    double dl = L * kx, dr = R * kx, dt = T * ky, db = B * ky;
    // Source columns and rows, with y counted from the top. A 100 wide texture with L = R = 20
    // splits into columns at 0, 20 and 80; drawn 300 wide, the outer two stay 20 and the middle
    // stretches from 60 to 260.
    double sxs[3] = {0, L, tw - R}, sws[3] = {L, tw - L - R, R};
    double sys[3] = {0, T, th - B}, shs[3] = {T, th - T - B, B};
    double dxs[3] = {x, x + dl, x + w - dr}, dws[3] = {dl, w - dl - dr, dr};
    double dys[3] = {y, y + dt, y + h - db}, dhs[3] = {dt, h - dt - db, db};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Patch(cr, surf, sxs[i], sys[j], sws[i], shs[j], dxs[i], dys[j], dws[i], dhs[j], alpha);
  }
  cairo_surface_destroy(surf);
}

// Draws nothing when the kit returns no sprite for the name, since Blit returns on null.
void BlitNamed(cairo_t* cr, const std::string& name, double x, double y, double w, double h, double alpha = 1) {
  Blit(cr, ArtKit::Get(name), x, y, w, h, alpha);
}

// Picture at its native size, centred on (cx, cy), scaled by k.
void Centered(cairo_t* cr, const std::string& name, double cx, double cy, double k = 1) {
  // The null check is needed here as well as in Blit, because the texture size is read first.
  auto s = ArtKit::Get(name);
  if (!s) return;
  double w = s->texture->width * k, h = s->texture->height * k;
  Blit(cr, s, cx - w / 2, cy - h / 2, w, h);
}

void Label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgba fill, Rgba outline,
           double outlineWidth) {
  // Previews draw in reference units on a half-size surface: fonts go by device pixels.
  double ux = 1, uy = 0;
  // The length of a transformed unit vector is the current scale, 0.5 in the previews. A size of
  // 44 then gives a 22 pixel font, and an outline of 14 gives int(3.5) = 3, with floors of 4 and 1
  // pixels.
  cairo_user_to_device_distance(cr, &ux, &uy);
  double k = std::max(0.01, std::hypot(ux, uy));
  double dx = cx, dy = cy;
  cairo_user_to_device(cr, &dx, &dy);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  int px = std::max(4, int(size * k));
  // The outline goes first so that the fill covers its inner part.
  if (outlineWidth > 0) {
    SetColor(cr, outline);
    MaskText(cr, text, "Comfortaa-Bold", px, dx, dy, std::max(1, int(outlineWidth * k / 2)));
  }
  SetColor(cr, fill);
  MaskText(cr, text, "Comfortaa-Bold", px, dx, dy);
  cairo_restore(cr);
}

bool Save(cairo_surface_t* surf, const std::string& path) {
  cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    engine::Log::Error("art sheet: cannot write " + path + ": " + cairo_status_to_string(st));
    return false;
  }
  return true;
}

void Gameplay(cairo_t* cr) {
  BlitNamed(cr, "background", 0, 0, 1080, 1920);
  BlitNamed(cr, "panel", 20, 30, 1040, 170);
  BlitNamed(cr, "pill_coral", 50, 60, 290, 104);
  Label(cr, "Level.12", 195, 108, 44, pal::kWhite, {}, 0);
  Centered(cr, "star", 455, 108, 0.72);
  Label(cr, "1 240", 590, 110, 50, pal::kInk, {}, 0);
  BlitNamed(cr, "pill_purple", 750, 60, 290, 104);
  Centered(cr, "icon_clock", 815, 106, 0.72);
  Label(cr, "01:15", 940, 110, 46, pal::kWhite, {}, 0);
  Label(cr, "Combo x3", 540, 245, 64, pal::kCoral, pal::kWhite, 14);
  BlitNamed(cr, "combo_frame", 340, 290, 400, 34);
  BlitNamed(cr, "combo_fill", 340, 290, 250, 34);
  const char* boxes[] = {"box_cream", "box_blue", "box_lilac"};
  auto& kinds = ArtKit::BottleKinds();
  int k = 0;
  for (int row = 0; row < 4; ++row) {
    double y = 380 + row * 300;
    for (int col = 0; col < 3; ++col) {
      double x = 40 + col * 340;
      BlitNamed(cr, boxes[col], x, y, 320, 200);
      for (int s = 0; s < 3; ++s) {
        double sx = x + 24 + s * 92, sy = y + 52;
        BlitNamed(cr, "slot", sx, sy, 84, 104);
        // About a quarter of the slots stay empty: in the top row the first box is full, the
        // second lacks its third bottle and the last its middle one. k advances only when a bottle
        // is drawn, so gaps skip no kind. The list of kinds must not be empty, as its size is the
        // divisor.
        if ((row * 3 + col + s) % 4 != 3) BlitNamed(cr, kinds[(k++) % kinds.size()], sx + 14, sy + 4, 56, 96);
      }
    }
    // The shelf starts 4 units above the bottom of the boxes and is drawn after them, which hides
    // the join.
    BlitNamed(cr, "shelf", 15, y + 196, 1050, 50);
  }
  // Same position as the first slot of the middle box in the top row, drawn last so the glow lies
  // over its bottle.
  BlitNamed(cr, "slot_highlight", 380 + 24, 380 + 52, 84, 104);
  BlitNamed(cr, "panel", 20, 1600, 1040, 200);
  const char* buttons[] = {"button_blue", "button_green", "button_purple", "button_orange"};
  const char* icons[] = {"icon_clock", "icon_shuffle", "icon_snowflake", "icon_hammer"};
  const char* counts[] = {"2", "1", "Ad", "2"};
  for (int i = 0; i < 4; ++i) {
    double x = 50 + i * 252;
    BlitNamed(cr, buttons[i], x, 1630, 230, 150);
    Centered(cr, icons[i], x + 115, 1696, 0.8);
    Centered(cr, "badge", x + 190, 1640, 1.0);
    // The second character is the terminating zero for a single digit, so "2" gets size 32 and
    // "Ad" the smaller 24.
    Label(cr, counts[i], x + 190, 1640, counts[i][1] ? 24 : 32, pal::kWhite, {}, 0);
  }
  BlitNamed(cr, "pill", 190, 1815, 700, 80);
  Label(cr, "Test banner 320x50", 540, 1852, 30, Hex(0x8A84A0), {}, 0);
}

void Menu(cairo_t* cr) {
  BlitNamed(cr, "background", 0, 0, 1080, 1920);
  BlitNamed(cr, "pill", 370, 50, 340, 100);
  Centered(cr, "star", 440, 98, 0.62);
  Label(cr, "1 240", 570, 100, 46, pal::kInk, {}, 0);
  Label(cr, "ShelfPop", 540, 330, 170, pal::kWhite, pal::kCoral, 34);
  BlitNamed(cr, "shelf", 60, 600, 960, 50);
  const char* shown[] = {"bottle_tall_red", "bottle_jar_green", "bottle_pump_pink", "bottle_can_orange",
                         "bottle_carton_white"};
  // The bottles end at y = 615 and the shelf begins at 600, so they must follow the shelf to
  // appear to stand on it.
  for (int i = 0; i < 5; ++i) BlitNamed(cr, shown[i], 130 + i * 170, 455, 80, 160);
  BlitNamed(cr, "button_green", 230, 810, 620, 200);
  Label(cr, "Play  Level 12", 540, 898, 70, pal::kWhite, Hex(0x3F9E36), 10);
  BlitNamed(cr, "button_orange", 290, 1070, 500, 160);
  Label(cr, "Levels", 540, 1140, 60, pal::kWhite, Hex(0xDC731B), 10);
  BlitNamed(cr, "button_round_purple", 80, 1320, 160, 160);
  Centered(cr, "icon_gear", 160, 1390, 0.8);
  BlitNamed(cr, "button_round_pink", 840, 1320, 160, 160);
  Centered(cr, "icon_cart", 920, 1390, 0.8);
  Label(cr, "More games", 540, 1370, 40, pal::kWhite, {}, 0);
  BlitNamed(cr, "tile", 320, 1410, 190, 160);
  Centered(cr, "gift", 415, 1486, 0.8);
  BlitNamed(cr, "tile", 570, 1410, 190, 160);
  Centered(cr, "mascot", 665, 1486, 0.4);
  BlitNamed(cr, "tab_bar", 0, 1680, 1080, 240);
  // Centred on (115, 1805), the place of the first tab icon drawn below.
  BlitNamed(cr, "tab_highlight", 20, 1720, 190, 170);
  const char* tabs[] = {"tab_home", "tab_shop", "tab_skins", "tab_notices", "tab_settings"};
  for (int i = 0; i < 5; ++i) Centered(cr, tabs[i], 115 + i * 212, 1805, 0.85);
}

void Racks(cairo_t* cr) {
  BlitNamed(cr, "background_berry", 0, 0, 1080, 1920);
  BlitNamed(cr, "panel", 20, 30, 1040, 170);
  BlitNamed(cr, "pill_coral", 50, 60, 290, 104);
  Label(cr, "Level.3", 195, 108, 44, pal::kWhite, {}, 0);
  BlitNamed(cr, "progress_frame", 390, 92, 300, 40);
  BlitNamed(cr, "progress_fill", 390, 92, 200, 40);
  BlitNamed(cr, "pill_purple", 750, 60, 290, 104);
  Centered(cr, "icon_clock", 815, 106, 0.72);
  Label(cr, "00:48", 940, 110, 46, pal::kWhite, {}, 0);
  auto& kinds = ArtKit::BottleKinds();
  for (int r = 0; r < 4; ++r) {
    double y = 300 + r * 330;
    BlitNamed(cr, "rack", 60, y, 960, 300);
    for (int s = 0; s < 4; ++s) {
      // Fills the racks in kind order, wrapping round when kinds run out; the last of the sixteen
      // places shows the locked bottle.
      std::string k = (r == 3 && s == 3) ? "bottle_locked" : kinds[(r * 4 + s) % kinds.size()];
      BlitNamed(cr, k, 150 + s * 210, y + 30, 120, 240);
    }
  }
  Centered(cr, "sunburst", 540, 1610, 0.9);
  Centered(cr, "banner_ribbon", 540, 1640, 1.0);
  Label(cr, "Level Complete", 540, 1622, 56, pal::kWhite, Hex(0xC9414F), 10);
  Centered(cr, "banner_flag", 150, 1520, 0.6);
  Centered(cr, "praise_awesome", 540, 1480, 0.8);
  // The middle star is larger and sits 30 units higher than its neighbours.
  for (int i = 0; i < 3; ++i) Centered(cr, "star", 400 + i * 140, 1790 - (i == 1) * 30, i == 1 ? 1.0 : 0.8);
  Centered(cr, "arrow_pointer", 920, 1760, 1);
  Centered(cr, "sparkle", 860, 1500);
  Centered(cr, "confetti_red", 250, 1780);
  Centered(cr, "confetti_blue", 300, 1720);
  Centered(cr, "coin", 820, 1860, 0.6);
}

}  // namespace

bool ArtSheet::Write(const std::string& path) {
  return Write(path, ArtKit::Names());
}

bool ArtSheet::Write(const std::string& path, const std::vector<std::string>& names) {
  const int cols = 10, cell = 190, label = 26;
  // Rounds up to whole rows: 23 names give (23 + 9) / 10 = 3. An empty list gives 0, which the max
  // below turns into one blank row so the canvas has a height.
  int rows = int((names.size() + cols - 1) / cols);
  int W = cols * cell, H = std::max(1, rows) * (cell + label);
  Canvas sheet(W, H);
  cairo_t* cr = sheet.cr();
  // Two mid tones so white glyphs and pale boxes both show.
  for (int y = 0; y < H; y += 16)
    for (int x = 0; x < W; x += 16) {
      cairo_rectangle(cr, x, y, 16, 16);
      SetColor(cr, ((x + y) / 16) % 2 ? Hex(0xA59FBE) : Hex(0xB8B2CF));
      cairo_fill(cr);
    }
  for (size_t i = 0; i < names.size(); ++i) {
    auto s = ArtKit::Get(names[i]);
    double cx = (i % cols) * cell, cy = (i / cols) * (cell + label);
    if (s) {
      double tw = s->texture->width, th = s->texture->height;
      // Fits the picture into the cell with 6 pixels to spare on each side, enlarging at most
      // twice. A 512 by 64 texture gets 178 / 512, about 0.35, and is drawn 178 by 22.
      double k = std::min({(cell - 12) / tw, (cell - 12) / th, 2.0});
      Blit(cr, s, cx + (cell - tw * k) / 2, cy + (cell - th * k) / 2, tw * k, th * k);
    }
    // A name without a sprite leaves its cell empty with a red label; it does not make the call
    // fail.
    SetColor(cr, s ? Hex(0x2A1F45) : Hex(0xC00000));
    MaskText(cr, names[i], "DejaVuSans", 13, cx + cell / 2.0, cy + cell + 11);
  }
  // Borrowed from the canvas, which must stay alive until the file is written; there is no
  // reference to release.
  cairo_surface_t* target = cairo_get_target(cr);
  return Save(target, path);
}

bool ArtSheet::WritePreview(const std::string& path, const std::string& screen) {
  void (*paint)(cairo_t*) = nullptr;
  if (screen == "gameplay") paint = Gameplay;
  if (screen == "menu") paint = Menu;
  if (screen == "racks") paint = Racks;
  // Names must match exactly, and an unknown one returns before a canvas is made or a file
  // touched.
  if (!paint) {
    engine::Log::Error("art sheet: unknown preview screen '" + screen + "' (gameplay, menu or racks)");
    return false;
  }
  // The default window: half the reference size.
  Canvas c(540, 960);
  cairo_scale(c.cr(), 0.5, 0.5);
  paint(c.cr());
  return Save(cairo_get_target(c.cr()), path);
}

}  // namespace scenes
