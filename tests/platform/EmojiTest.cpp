/*
 * Loads emoji sprites from a goods table, first the packaged one and then small faulty ones
 * written to the temp folder, and checks the pictures or the logged errors. The sprite registry
 * and the captured log are shared by the whole process, so the fixture empties both before a test
 * and clears the sprites and deletes its tables afterwards. A failed load shows in two places, a
 * count of 0 and an error line, and the tests look at both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "platform/sdl/Emoji.h"

using namespace engine;

namespace {
struct EmojiTest : ::testing::Test {
  void SetUp() override {
    Assets::Clear();
    Log::ClearCapture();
  }
  void TearDown() override {
    Assets::Clear();
    for (auto& p : temps) std::filesystem::remove(p);
  }
  std::string Table(const std::string& text) {
    // The process id keeps parallel runs apart and the number of tables so far keeps the files of
    // one test apart.
    auto p = std::filesystem::temp_directory_path() / ("sp_goods_" + std::to_string(getpid()) + "_" +
                                                       std::to_string(temps.size()) + ".tsv");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed to a loader.
    std::ofstream(p) << text;
    temps.push_back(p);
    return p.string();
  }
  static bool ErrorMentions(const std::string& what) {
    for (const LogLine& l : Log::Lines())
      if (l.error && l.text.find(what) != std::string::npos) return true;
    return false;
  }
  std::vector<std::filesystem::path> temps;
};
}  // namespace

TEST_F(EmojiTest, EveryGoodOfThePackagedTableBecomesAColourSprite) {
  std::vector<platform::EmojiGood> goods;
  std::string err;
  ASSERT_TRUE(platform::ReadGoodsTable(platform::DefaultGoodsTable(), goods, err)) << err;
  ASSERT_GE(goods.size(), 49u);
  EXPECT_EQ(platform::LoadEmojiSprites(), int(goods.size()));
  for (const char* name : {"red_apple", "banana", "cheese_wedge", "soap"}) {
    auto s = Assets::GetSprite(name);
    ASSERT_NE(s, nullptr) << name;
    ASSERT_NE(s->texture, nullptr);
    const Texture& t = *s->texture;
    t.Realize();
    EXPECT_GT(t.width, 64);
    EXPECT_EQ(t.pixels.size(), size_t(t.width) * size_t(t.height));
    // Mostly opaque in the middle, clear in the corner, and in colour rather than grey.
    int opaque = 0, coloured = 0;
    for (uint32_t p : t.pixels) {
      // Red sits in the lowest byte and alpha in the highest: 0xFF0000FF gives r = 255, g = b = 0,
      // a = 255.
      int r = p & 255, g = (p >> 8) & 255, b = (p >> 16) & 255, a = int(p >> 24);
      opaque += a == 255;
      // A grey pixel has nearly equal channels, so a spread above 60 between the strongest and the
      // weakest means real colour.
      coloured += a > 128 && std::max({r, g, b}) - std::min({r, g, b}) > 60;
    }
    // For a picture of 100 x 100 this asks for more than 2000 opaque pixels, and the next check
    // for more than 500 coloured ones.
    EXPECT_GT(opaque, int(t.pixels.size()) / 5) << name;
    EXPECT_GT(coloured, int(t.pixels.size()) / 20) << name;
    EXPECT_EQ(t.pixels[0] >> 24, 0u) << name;
  }
  // Compares the pointers, not the pixels: two goods must not share one texture.
  EXPECT_EQ(Assets::GetSprite("red_apple")->texture == Assets::GetSprite("banana")->texture, false);
}

TEST_F(EmojiTest, BadTablesAndAMissingFontSayWhatIsWrong) {
  struct Case {
    std::string text, mention;
  } cases[] = {
      {"U+1F34E\tred_apple\tfruit\nnonsense\n", ":2: expected a codepoint"},
      {"# goods\n1F34E\tred_apple\tfruit\n", ":2: codepoint '1F34E'"},
      {"U+1F34E\tapple\tfruit\nU+1F34F\tapple\tfruit\n", ":2: name 'apple' appears twice"},
      {"U+ZZZ\tx\ty\n", ":1: codepoint 'U+ZZZ'"},
  };
  // One bad line rejects the whole table: the first and third cases open with a valid line and
  // still load 0 sprites. Comment lines count in the reported line number, as the second case
  // shows.
  for (const Case& c : cases) {
    // Without this an error left by an earlier case could satisfy the search.
    Log::ClearCapture();
    EXPECT_EQ(platform::LoadEmojiSprites(Table(c.text)), 0) << c.text;
    EXPECT_TRUE(ErrorMentions(c.mention)) << c.mention;
  }
  EXPECT_EQ(platform::LoadEmojiSprites("/no/such/goods.tsv"), 0);
  EXPECT_TRUE(ErrorMentions("/no/such/goods.tsv: cannot be read"));
  // The table is valid here, so only the font can be at fault.
  EXPECT_EQ(platform::LoadEmojiSprites(Table("U+1F34E\tred_apple\tfruit\n"), "/no/such/emoji.ttf"), 0);
  EXPECT_TRUE(ErrorMentions("/no/such/emoji.ttf"));
  EXPECT_EQ(Assets::GetSprite("red_apple"), nullptr);
}
