/*
 * Lets the engine measure text and get its shape as plain alpha values through SDL_ttf, without a
 * renderer or texture. Fonts come from a registry owned by the glyph source, and emoji sprites are
 * passed on to their own loader.
 */
#include "platform/sdl/SdlGlyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Glyphs.h"
#include "platform/sdl/Emoji.h"
#include "platform/sdl/Fonts.h"

namespace platform {

namespace {
class SdlGlyphs : public engine::GlyphSource {
 public:
  bool TextCoverage(const std::string& text, const std::string& family, int px, int outline,
                    std::vector<uint8_t>& alpha, int& w, int& h) override {
    TTF_Font* font = _fonts.Get(family, px, 0, outline);
    if (!font || text.empty()) return false;
    // Drawn in white because only the alpha channel is kept; the caller gets coverage, not colour.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
    w = argb->w;
    h = argb->h;
    alpha.assign(size_t(w) * size_t(h), 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
      // Rows are found through the pitch, since a surface may pad them, while `alpha` is packed at
      // exactly w bytes a row.
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < w; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
  }

  int TextWidth(const std::string& text, const std::string& family, int px) override {
    TTF_Font* font = _fonts.Get(family, px);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  int LoadEmojiSprites(const std::string& table) override { return platform::LoadEmojiSprites(table); }

 private:
  FontRegistry _fonts;
};
}  // namespace

void UseSdlGlyphs() {
  // Static because the engine is handed a bare pointer; a second call sets the same object again.
  static SdlGlyphs glyphs;
  engine::SetGlyphs(&glyphs);
}

}  // namespace platform
