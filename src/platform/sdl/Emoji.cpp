/*
 * Reads a table of goods and registers a sprite for each one the colour emoji font can supply.
 * LoadEmojiSprites gets the rows from ReadGoodsTable, opens the font and draws the first picture
 * at once; the rest are left to deferred callbacks that call Render later. Those callbacks share
 * ownership of the open font, which keeps it and its TTF_Init alive after the loading function has
 * returned.
 */
#include "platform/sdl/Emoji.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Assets.h"
#include "engine/DataFiles.h"
#include "engine/Log.h"

namespace platform {

namespace {
// The font is bitmap-only with a single strike; SDL_ttf picks it whatever size is asked.
constexpr int kStrikeSize = 109;

// Stripping \r as well lets tables with Windows line ends parse the same. Text made only of blanks
// gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

std::string DefaultGoodsTable() { return engine::DataFile("goods-emoji.tsv"); }

bool ReadGoodsTable(const std::string& path, std::vector<EmojiGood>& out, std::string& err) {
  std::string text;
  if (!engine::ReadDataFile(path, text, err, 1u << 20)) return false;
  std::istringstream in(text);
  // Rows gather here and reach `out` only after the last line has passed, so a bad line leaves the
  // caller's list as it was.
  std::vector<EmojiGood> goods;
  std::set<std::string> names;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string where = path + ":" + std::to_string(n) + ": ";
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cols.push_back(Trim(c));
    if (cols.size() < 2 || cols[1].empty()) {
      err = where + "expected a codepoint, a name and a group separated by tabs";
      return false;
    }
    const std::string& cp = cols[0];
    uint32_t v = 0;
    // Skips the two characters of "U+" and reads the rest as hex: "U+1F34E" gives 0x1F34E, or
    // 127822. The size test comes first because a shorter text has no digits to point at.
    auto [end, ec] = cp.size() > 2 ? std::from_chars(cp.data() + 2, cp.data() + cp.size(), v, 16)
                                   : std::from_chars_result{cp.data(), std::errc::invalid_argument};
    if (cp.size() < 3 || (cp[0] != 'U' && cp[0] != 'u') || cp[1] != '+' || ec != std::errc() ||
        end != cp.data() + cp.size() || v == 0 || v > 0x10FFFF) {
      err = where + "codepoint '" + cp + "' is not of the form U+1F34E";
      return false;
    }
    if (!names.insert(cols[1]).second) {
      err = where + "name '" + cols[1] + "' appears twice";
      return false;
    }
    // The group column may be missing and is then empty.
    goods.push_back({v, cols[1], cols.size() > 2 ? cols[2] : std::string()});
  }
  out = std::move(goods);
  return true;
}

namespace {

// The open colour font, shared by the pictures still to be drawn from it; closed with the last.
struct OpenFont {
  TTF_Font* font = nullptr;
  std::string path;
  ~OpenFont() {
    // The font has to be closed while SDL_ttf is still initialised, so this comes before TTF_Quit.
    // It is null when opening failed.
    if (font) TTF_CloseFont(font);
    TTF_Quit();  // each OpenFont holds one TTF_Init of its own
  }
};

// Pads to at least four hex digits, so 0xA9 prints as U+00A9.
std::string CodepointText(uint32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(cp));
  return text;
}

// The good's glyph into `tex` (size and straight-alpha pixels); false with a logged line.
bool Render(const OpenFont& f, const EmojiGood& g, engine::Texture& tex) {
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f.font, g.codepoint, SDL_Color{255, 255, 255, 255});
  SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (!argb) {
    engine::Log::Error("emoji: " + f.path + " has no picture for " + CodepointText(g.codepoint) + " (" + g.name + ")");
    return false;
  }
  tex.width = argb->w;
  tex.height = argb->h;
  tex.pixels.resize(size_t(argb->w) * size_t(argb->h));
  bool any = false;
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may exceed four times the width, so rows are stepped as bytes
    // before the cast to pixels.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    uint32_t* out = tex.pixels.data() + size_t(y) * size_t(argb->w);
    for (int x = 0; x < argb->w; ++x) {
      // Colour glyphs come premultiplied; engine textures are straight alpha.
      uint32_t p = row[x], a = p >> 24;
      uint32_t r = (p >> 16) & 255, gr = (p >> 8) & 255, b = p & 255;
      if (a > 0 && a < 255) {
        // Divides the alpha back out, with a / 2 for rounding: a channel of 64 at alpha 128
        // becomes (16320 + 64) / 128 = 128. The cap at 255 covers a channel larger than its alpha,
        // which would otherwise spill into the neighbouring bits.
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        gr = std::min<uint32_t>(255, (gr * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
      }
      any |= a > 0;
      // Red and blue change places here: the surface has red in bits 16 to 23, the engine's pixel
      // has it in the lowest eight.
      out[x] = a << 24 | b << 16 | gr << 8 | r;
    }
  }
  SDL_FreeSurface(argb);
  if (!any) engine::Log::Error("emoji: the picture for " + g.name + " came out empty");
  return any;
}

}  // namespace

int LoadEmojiSprites(const std::string& table, const std::string& fontPath) {
  std::vector<EmojiGood> goods;
  std::string err;
  if (!ReadGoodsTable(table, goods, err)) {
    engine::Log::Error("emoji: " + err);
    return 0;
  }
  if (TTF_Init() != 0) {
    engine::Log::Error(std::string("emoji: TTF_Init failed: ") + TTF_GetError());
    return 0;
  }
  // Created only after TTF_Init succeeded, because its destructor calls TTF_Quit; the early return
  // below gives the reference back that way.
  auto font = std::make_shared<OpenFont>();
  font->path = fontPath;
  font->font = TTF_OpenFont(fontPath.c_str(), kStrikeSize);
  if (!font->font) {
    engine::Log::Error("emoji: cannot open the colour emoji font " + fontPath + " (" + TTF_GetError() +
                       "); install fonts-noto-color-emoji");
    return 0;
  }
  // The first picture is drawn now and gives the strike's size; the others are drawn when
  // first shown (or between frames), at that size until drawn. A picture that comes out
  // another size takes its own when drawn.
  int made = 0, w = 0, h = 0;
  for (const EmojiGood& g : goods) {
    // A good without a glyph gets no sprite and isn't counted, and loading goes on with the next
    // one.
    if (!TTF_GlyphIsProvided32(font->font, g.codepoint)) {
      engine::Log::Error("emoji: " + fontPath + " has no picture for " + CodepointText(g.codepoint) + " (" + g.name +
                         ")");
      continue;
    }
    auto tex = std::make_shared<engine::Texture>();
    tex->name = "emoji/" + g.name;
    if (w == 0) {
      // If this fails, w stays 0 and the next good is drawn at once in its place.
      if (!Render(*font, g, *tex)) continue;
      w = tex->width, h = tex->height;
    } else {
      tex->width = w, tex->height = h;
      // Both captures are copies: `goods` ends with this function, while the callback may run much
      // later.
      engine::Texture::Defer(tex, [font, g](engine::Texture& t) {
        // A failed drawing becomes fully transparent pixels, so the sprite already registered
        // still has a buffer matching its size.
        if (!Render(*font, g, t)) t.pixels.assign(size_t(t.width) * size_t(t.height), 0);
      });
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = g.name;
    sprite->texture = std::move(tex);
    engine::Assets::AddSprite(std::move(sprite));
    ++made;
  }
  return made;
}

}  // namespace platform
