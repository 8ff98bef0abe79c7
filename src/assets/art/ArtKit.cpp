/*
 * Turns a catalogue of named drawing recipes into sprites on request. A request goes from name to
 * catalogue entry, then to a key made of name and size, then to a lookup in engine::Assets; a miss
 * there leads to Make, which registers the sprite and leaves its pixels to a deferred draw. Make
 * also fills the margin map, which ShadowMargin reads under the same key. ByName takes the same
 * path from a finished key, and the engine can use it once ServeByName has run.
 */
#include "assets/art/ArtKit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "assets/art/ArtDraw.h"

namespace scenes {
using namespace art;

namespace {

struct Catalogue {
  std::vector<ArtEntry> entries;
  std::unordered_map<std::string, size_t> index;
  std::vector<std::string> names;
  std::vector<std::string> bottles;
  Catalogue() {
    AddUiArt(entries);
    AddFxArt(entries);
    AddIconArt(entries);
    AddShelfArt(entries);
    AddRackArt(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
      index[entries[i].name] = i;
      names.push_back(entries[i].name);
      // rfind with start 0 can match only at the front, so this is a prefix test; the cover is
      // left out because it is no kind to sort.
      if (entries[i].name.rfind("bottle_", 0) == 0 && entries[i].name != "bottle_locked")
        bottles.push_back(entries[i].name);
    }
  }
};

// Built on the first call and never changed, so pointers to its entries stay valid; the deferred
// draws in Make rely on that.
const Catalogue& Cat() {
  static const Catalogue c;
  return c;
}

// Shadow margins of the pictures made so far, by registered name.
std::map<std::string, ArtKit::Margin>& Margins() {
  static std::map<std::string, ArtKit::Margin> m;
  return m;
}

// For the 520 by 300 rack, 520x300 gives "rack" and 600x300 gives "rack@600x300".
std::string KeyFor(const ArtEntry& e, int w, int h) {
  if (w == e.w && h == e.h) return e.name;
  return e.name + "@" + std::to_string(w) + "x" + std::to_string(h);
}

// The sprite comes at once, with its slice and margin; its pixels are drawn when first
// needed (a draw, a read), so a scene builds without painting what it does not show yet.
std::shared_ptr<engine::Sprite> Make(const ArtEntry& e, int w, int h, const std::string& key) {
  Drawn d = Measure(e, w, h);
  auto s = std::make_shared<engine::Sprite>();
  s->name = key;
  auto t = std::make_shared<engine::Texture>();
  t->name = key;
  t->width = std::max(1, w);
  t->height = std::max(1, h);
  const ArtEntry* entry = &e;  // the catalogue lives as long as the program
  engine::Texture::Defer(t, [entry, w, h](engine::Texture& tex) { DrawInto(*entry, w, h, tex); });
  s->texture = std::move(t);
  // The border array runs left, bottom, right, top.
  s->border[0] = d.slice.left;
  s->border[1] = d.slice.bottom;
  s->border[2] = d.slice.right;
  s->border[3] = d.slice.top;
  s->pixelsPerUnit = 1;
  Margins()[key] = d.margin;
  engine::Assets::AddSprite(s);
  return s;
}

}  // namespace

namespace art {
const ArtEntry* FindEntry(const std::string& name) {
  auto it = Cat().index.find(name);
  return it == Cat().index.end() ? nullptr : &Cat().entries[it->second];
}

// Runs the same recipe as DrawInto, so slice and margin must follow from the size alone, not from
// painted pixels.
Drawn Measure(const ArtEntry& e, int w, int h) {
  Canvas canvas(w, h, Canvas::MeasureOnly{});
  return e.draw(canvas);
}

Drawn DrawInto(const ArtEntry& e, int w, int h, engine::Texture& t) {
  Canvas canvas(w, h);
  Drawn d = e.draw(canvas);
  canvas.Into(t);
  return d;
}
}  // namespace art

void ArtKit::MakeAll() {
  for (auto& e : Cat().entries)
    if (!engine::Assets::FindSprite(e.name)) Make(e, e.w, e.h, e.name);
}

const std::vector<std::string>& ArtKit::Names() {
  return Cat().names;
}
const std::vector<std::string>& ArtKit::BottleKinds() {
  return Cat().bottles;
}
bool ArtKit::Known(const std::string& name) {
  return Cat().index.count(name) > 0;
}

engine::Vec2 ArtKit::StandardSize(const std::string& name) {
  auto it = Cat().index.find(name);
  if (it == Cat().index.end()) return {};
  auto& e = Cat().entries[it->second];
  return {float(e.w), float(e.h)};
}

std::shared_ptr<engine::Sprite> ArtKit::Get(const std::string& name, int w, int h) {
  auto it = Cat().index.find(name);
  if (it == Cat().index.end()) return nullptr;
  const ArtEntry& e = Cat().entries[it->second];
  // Each side falls back by itself: the rack asked for at 600 by 0 becomes 600 by 300. This comes
  // before KeyFor so that 0 and the standard size share one sprite.
  if (w <= 0) w = e.w;
  if (h <= 0) h = e.h;
  std::string key = KeyFor(e, w, h);
  if (auto s = engine::Assets::FindSprite(key)) return s;
  return Make(e, w, h, key);
}

std::shared_ptr<engine::Sprite> ArtKit::ByName(const std::string& key) {
  size_t at = key.rfind('@');
  if (at == std::string::npos) return Get(key);
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The last %c must find nothing: "800x1000" converts three items, "800x1000a" four and "800x"
  // two.
  if (std::sscanf(key.c_str() + at + 1, "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 || h <= 0)
    return nullptr;
  auto s = Get(key.substr(0, at), w, h);
  // "panel@W×H" at the standard size is registered under the bare name: not this name.
  return s && s->name == key ? s : nullptr;
}

void ArtKit::ServeByName() { engine::Assets::SetSpriteMaker(&ArtKit::ByName); }

ArtKit::Margin ArtKit::ShadowMargin(const std::string& name, int w, int h) {
  // Going through Get makes the picture if needed, which records its margin; the lookup then uses
  // the sprite's own name, since that may carry a size.
  auto s = Get(name, w, h);
  if (!s) return {};
  auto it = Margins().find(s->name);
  return it == Margins().end() ? Margin{} : it->second;
}

// These words are the endings of catalogue names, so they must match the button entries letter for
// letter.
const char* ArtKit::ColorName(ButtonColor c) {
  switch (c) {
    case ButtonColor::Green:
      return "green";
    case ButtonColor::Orange:
      return "orange";
    case ButtonColor::Blue:
      return "blue";
    case ButtonColor::Pink:
      return "pink";
    case ButtonColor::Grey:
      return "grey";
    case ButtonColor::Purple:
      return "purple";
    case ButtonColor::Red:
      return "red";
  }
  return "grey";
}

std::shared_ptr<engine::Sprite> ArtKit::Button(ButtonColor c, int w, int h) {
  return Get(std::string("button_") + ColorName(c), w, h);
}
std::shared_ptr<engine::Sprite> ArtKit::RoundButton(ButtonColor c, int size) {
  return Get(std::string("button_round_") + ColorName(c), size, size);
}
std::shared_ptr<engine::Sprite> ArtKit::Panel(int w, int h) {
  return Get("panel", w, h);
}
std::shared_ptr<engine::Sprite> ArtKit::Icon(const std::string& icon, int size) {
  return Get("icon_" + icon, size, size);
}
// Takes the full name, "bottle_tall_red", whereas Icon adds its prefix itself.
std::shared_ptr<engine::Sprite> ArtKit::Bottle(const std::string& kind, int w, int h) {
  return Get(kind, w, h);
}

}  // namespace scenes
