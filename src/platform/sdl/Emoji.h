#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
std::string DefaultGoodsTable();  // data/goods-emoji.tsv of the source tree

struct EmojiGood {
  uint32_t codepoint = 0;
  std::string name;   // the sprite's name, the good's identity in the game
  std::string group;  // fruit, vegetable, ...
};

// Reads "U+1F34E<TAB>red_apple<TAB>fruit" lines ('#' starts a comment line). False with
// err = "file:line: what" on the first bad line, or when the file cannot be read.
bool ReadGoodsTable(const std::string& path, std::vector<EmojiGood>& out, std::string& err);

// Registers a sprite by each good's name in engine::Assets, with a texture of its own that is
// rendered from the colour emoji font when first needed (engine::Texture::Defer). Returns how
// many were made; a missing font or table gives 0 and one error line, a glyph the font lacks
// one line each.
int LoadEmojiSprites(const std::string& table = DefaultGoodsTable(), const std::string& font = kEmojiFont);

}  // namespace platform
