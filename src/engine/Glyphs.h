#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Letters and emoji for the game's procedural art, from whatever fonts the platform has. The
// art and the scene builders draw through this, so they need no windowing or font library
// of their own; the SDL platform provides the one the game uses.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;

  // The coverage of `text` in font `family` at `px` pixels per em, grown by an outline ring
  // of `outline` pixels: one byte a pixel, `w` × `h`, rows packed. False when nothing renders
  // (empty text, no font at all).
  virtual bool TextCoverage(const std::string& text, const std::string& family, int px, int outline,
                            std::vector<uint8_t>& alpha, int& w, int& h) = 0;
  // The width of `text` as TextCoverage would draw it without outline; 0 when nothing renders.
  virtual int TextWidth(const std::string& text, const std::string& family, int px) = 0;
  // Registers a sprite named by each good of a goods table ("U+1F34E<TAB>red_apple<TAB>fruit"
  // lines) in Assets, drawn from the colour emoji font; returns how many were made.
  virtual int LoadEmojiSprites(const std::string& table) = 0;
};

// The source the art draws with; null until the platform has set one, and then letters and
// emoji are left out of the pictures (each case logs once where it matters).
GlyphSource* Glyphs();
void SetGlyphs(GlyphSource* source);  // not owned; lives for the rest of the run

}  // namespace engine
