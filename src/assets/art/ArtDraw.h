#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assets/art/ArtCanvas.h"
#include "assets/art/ArtKit.h"

// The art kit's catalogue: every picture is an entry with a standard size and a painter
// that draws it at whatever size it is asked for. Each Art*.cpp adds its family.
namespace scenes::art {

struct Drawn {
  Slice slice;            // 9-slice insets, zero when the picture is not sliced
  ArtKit::Margin margin;  // where the visible shape sits inside the texture
};

struct ArtEntry {
  std::string name;
  int w = 0, h = 0;  // standard size
  std::function<Drawn(Canvas&)> draw;
};

// The catalogue's entry of that name; null when unknown.
const ArtEntry* FindEntry(const std::string& name);
// What the painter reports at w x h, without drawing (a measuring canvas).
Drawn Measure(const ArtEntry& e, int w, int h);
// The painter's picture at w x h into `t` (size and pixels), and what it reports.
Drawn DrawInto(const ArtEntry& e, int w, int h, engine::Texture& t);

void AddUiArt(std::vector<ArtEntry>& out);
void AddFxArt(std::vector<ArtEntry>& out);
void AddIconArt(std::vector<ArtEntry>& out);
void AddShelfArt(std::vector<ArtEntry>& out);
void AddRackArt(std::vector<ArtEntry>& out);

inline double Clamp(double v, double lo, double hi) {
  return std::max(lo, std::min(hi, v));
}

// The shared palette of the game's look.
namespace pal {
constexpr Rgba kInk = Hex(0x4B3A7A);           // text and dark outlines: a deep friendly purple
constexpr Rgba kShadow = Hex(0x3C2A78, 0.22);  // soft shadows lean purple over the lilac sky
constexpr Rgba kWhite = Hex(0xFFFFFF);
constexpr Rgba kGold = Hex(0xFFC93C);
constexpr Rgba kGoldLight = Hex(0xFFE777);
constexpr Rgba kGoldDark = Hex(0xE8930C);
constexpr Rgba kCoral = Hex(0xFF7A5C);
constexpr Rgba kLilacLine = Hex(0xD9CCF2);
constexpr Rgba kWood = Hex(0xC98A55);
constexpr Rgba kWoodLight = Hex(0xE2A86F);
constexpr Rgba kWoodDark = Hex(0x9E6538);
}  // namespace pal

// A chunky button's three tones.
struct Tones {
  Rgba light, face, dark;
};
Tones ButtonTones(ArtKit::ButtonColor c);

// Glyph painters shared between families (icons on buttons, the lock on covers and nodes).
void PaintLock(cairo_t* cr, double cx, double cy, double size);
void PaintStar(cairo_t* cr, double cx, double cy, double r, Rgba light, Rgba face, Rgba edge);
void PaintSnowflake(cairo_t* cr, double cx, double cy, double r, Rgba colour, double width);

}  // namespace scenes::art
