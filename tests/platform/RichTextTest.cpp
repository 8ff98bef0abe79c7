/*
 * Feeds marked-up strings to the parser with one base colour and size 32, and compares the
 * returned runs, in order, with expected ones built by a helper. The table covers nesting, unknown
 * tags, stray closers and unreadable values; a second test covers input that yields no runs.
 */
#include <gtest/gtest.h>

#include "platform/sdl/RichText.h"

using engine::Color;
using platform::ParseRichText;
using platform::TextRun;

namespace {
const Color kBase = Color::RGB8(10, 20, 30);

// The defaults describe untagged text, so size 32 must match the base size the tests pass to the
// parser. A coloured run needs both its colour and the tagged flag.
TextRun R(std::string text, Color c = kBase, bool tagged = false, bool bold = false, float size = 32,
            bool italic = false) {
  TextRun r;
  r.text = std::move(text);
  r.color = c;
  r.colorTagged = tagged;
  r.bold = bold;
  r.italic = italic;
  r.size = size;
  return r;
}
}  // namespace

TEST(RichText, SplitsTaggedTextIntoRunsOfOneLook) {
  const Color red = Color::RGB8(255, 0, 0), halfGreen = Color::RGB8(0, 255, 0, 128);
  struct Case {
    const char* text;
    // Neighbouring text of equal look is expected as one run: 50% of 32 is 16, the same as
    // size=16, so "s" and "h" join, while +8 gives 40 and starts a new run.
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {R("plain")}},
      {"a <color=#FF0000>red</color> b", {R("a "), R("red", red, true), R(" b")}},
      {"<color=#00FF0080>g</color>", {R("g", halfGreen, true)}},
      {"<color=red>r<color=#00FF0080>g</color>r</color>x",
       {R("r", red, true), R("g", halfGreen, true), R("r", red, true), R("x")}},
      {"<b>bold</b> <i>it</i>", {R("bold", kBase, false, true), R(" "), R("it", kBase, false, false, 32, true)}},
      {"<size=16>s</size><size=50%>h</size><size=+8>p</size>",
       {R("sh", kBase, false, false, 16), R("p", kBase, false, false, 40)}},
      // Unknown but well-formed tags are dropped; a '<' that opens no tag is text.
      {"<wave>up</wave> a < b <>c", {R("up a < b <>c")}},
      {"x </color></b></size>y", {R("x y")}},
      // A colour tag with a value we cannot read keeps the colour but still nests.
      {"<color=#12>k</color>", {R("k")}},
      {"<b>A<b>B</b>C</b>D", {R("ABC", kBase, false, true), R("D")}},
      {"line1\n<color=#FF0000>line2</color>", {R("line1\n"), R("line2", red, true)}},
      {"<color=\"#FF0000\">q</color>", {R("q", red, true)}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, kBase, 32), c.runs) << c.text;
}

TEST(RichText, EmptyAndTagOnlyTextsHaveNoRuns) {
  EXPECT_TRUE(ParseRichText("", kBase, 32).empty());
  // Tags that enclose no characters must not leave empty runs behind.
  EXPECT_TRUE(ParseRichText("<b></b><color=#FFFFFF></color>", kBase, 32).empty());
}
