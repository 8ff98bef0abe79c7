#include "platform/sdl/Emoji.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>
#include <fstream>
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

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

std::string DefaultGoodsTable() { return engine::DataFile("goods-emoji.tsv"); }

bool ReadGoodsTable(const std::string& path, std::vector<EmojiGood>& out, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = path + ": cannot be read";
    return false;
  }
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
    goods.push_back({v, cols[1], cols.size() > 2 ? cols[2] : std::string()});
  }
  out = std::move(goods);
  return true;
}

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
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kStrikeSize);
  if (!font) {
    engine::Log::Error("emoji: cannot open the colour emoji font " + fontPath + " (" + TTF_GetError() +
                       "); install fonts-noto-color-emoji");
    TTF_Quit();
    return 0;
  }
  int made = 0;
  for (const EmojiGood& g : goods) {
    SDL_Surface* s = TTF_GlyphIsProvided32(font, g.codepoint)
                         ? TTF_RenderGlyph32_Blended(font, g.codepoint, SDL_Color{255, 255, 255, 255})
                         : nullptr;
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!argb) {
      char cp[16];
      std::snprintf(cp, sizeof cp, "U+%04X", unsigned(g.codepoint));
      engine::Log::Error("emoji: " + fontPath + " has no picture for " + cp + " (" + g.name + ")");
      continue;
    }
    auto tex = std::make_shared<engine::Texture>();
    tex->name = "emoji/" + g.name;
    tex->width = argb->w;
    tex->height = argb->h;
    tex->pixels.resize(size_t(argb->w) * size_t(argb->h));
    bool any = false;
    for (int y = 0; y < argb->h; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        // Colour glyphs come premultiplied; engine textures are straight alpha.
        uint32_t p = row[x], a = p >> 24;
        uint32_t r = (p >> 16) & 255, gr = (p >> 8) & 255, b = p & 255;
        if (a > 0 && a < 255) {
          r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
          gr = std::min<uint32_t>(255, (gr * 255 + a / 2) / a);
          b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        any |= a > 0;
        tex->pixels[size_t(y) * size_t(argb->w) + size_t(x)] = a << 24 | b << 16 | gr << 8 | r;
      }
    }
    SDL_FreeSurface(argb);
    if (!any) {
      engine::Log::Error("emoji: the picture for " + g.name + " came out empty");
      continue;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = g.name;
    sprite->texture = std::move(tex);
    engine::Assets::AddSprite(std::move(sprite));
    ++made;
  }
  TTF_CloseFont(font);
  TTF_Quit();
  return made;
}

}  // namespace platform
