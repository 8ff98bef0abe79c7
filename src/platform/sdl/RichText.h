#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace platform {

// One stretch of a label with a single look. Labels may carry a small markup:
// <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, <b>...</b>, <i>...</i>, <size=N> or
// <size=N%> ... </size>. Other well-formed tags are dropped; a '<' that starts no tag is text.
struct TextRun {
  std::string text;              // UTF-8, may hold '\n'
  engine::Color color;           // the label's colour unless a colour tag says otherwise
  bool colorTagged = false;      // the colour came from a tag
  bool bold = false;
  bool italic = false;
  float size = 0;                // font size in the label's units
  bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs; adjacent runs always differ in look.
std::vector<TextRun> ParseRichText(std::string_view text, engine::Color base, float baseSize);

}  // namespace platform
