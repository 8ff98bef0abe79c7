/*
 * Turns marked-up label text into a flat list of runs in one pass from left to right. Text gathers
 * up to the next tag and goes out with the current look, and only then does the tag change that
 * look. Colour and size keep stacks of the values they replaced, while bold and italic just count
 * nesting depth. Tag and colour names match in either case. There is no error result: a value that
 * cannot be parsed leaves the look as it was.
 */
#include "platform/sdl/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace platform {
namespace {

// The views point into the text being parsed, so a Tag is good only while that text lives.
struct Tag {
  bool closing = false;
  std::string_view name, value;
  size_t length = 0;  // characters from '<' to '>' inclusive
};

// The cast matters where char is signed: a UTF-8 byte above 127 would be negative, which the
// cctype functions do not accept.
bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; }

// A tag at s[0] == '<', or nothing when the '<' is plain text ("a < b").
std::optional<Tag> ReadTag(std::string_view s) {
  Tag t;
  size_t i = 1;
  if (i < s.size() && s[i] == '/') t.closing = true, ++i;
  size_t n0 = i;
  // Asking for a letter right after '<' or '</' keeps "a < b" and "<3" as text.
  if (i >= s.size() || !NameStart(s[i])) return std::nullopt;
  while (i < s.size() && NameChar(s[i])) ++i;
  t.name = s.substr(n0, i - n0);
  // A '<' or a newline ends the value early, so the test for '>' below fails and an unclosed
  // "<color=red" does not swallow the next tag. Matching quotes are taken off, and an empty value
  // turns the whole thing into plain text.
  if (i < s.size() && s[i] == '=' && !t.closing) {
    size_t v0 = ++i;
    while (i < s.size() && s[i] != '>' && s[i] != '<' && s[i] != '\n') ++i;
    t.value = s.substr(v0, i - v0);
    if (t.value.size() >= 2 && (t.value.front() == '"' || t.value.front() == '\'') && t.value.back() == t.value.front())
      t.value = t.value.substr(1, t.value.size() - 2);
    if (t.value.empty()) return std::nullopt;
  }
  if (i >= s.size() || s[i] != '>') return std::nullopt;
  t.length = i + 1;
  return t;
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<engine::Color> ParseColor(std::string_view v) {
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    // Six digits leave alpha at 255, eight set it: "ff8000" gives 255, 128, 0, 255.
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    int ch[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < v.size() / 2; ++k) {
      int hi = Hex(v[2 * k]), lo = Hex(v[2 * k + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[k] = hi * 16 + lo;
    }
    return engine::Color::RGB8(ch[0], ch[1], ch[2], ch[3]);
  }
  static const struct {
    const char* name;
    engine::Color c;
  } named[] = {
      {"black", engine::Color::RGB8(0, 0, 0)},       {"white", engine::Color::RGB8(255, 255, 255)},
      {"red", engine::Color::RGB8(255, 0, 0)},       {"green", engine::Color::RGB8(0, 128, 0)},
      {"blue", engine::Color::RGB8(0, 0, 255)},      {"yellow", engine::Color::RGB8(255, 255, 0)},
      {"orange", engine::Color::RGB8(255, 165, 0)},  {"purple", engine::Color::RGB8(160, 32, 240)},
      {"grey", engine::Color::RGB8(128, 128, 128)},  {"gray", engine::Color::RGB8(128, 128, 128)},
  };
  for (auto& n : named)
    if (IEquals(v, n.name)) return n.c;
  return std::nullopt;
}

// <size=40>, <size=150%>, <size=+8>, <size=-8>
std::optional<float> ParseSize(std::string_view v, float current) {
  if (v.empty()) return std::nullopt;
  bool percent = v.back() == '%';
  if (percent) v.remove_suffix(1);
  // A sign means an offset only without '%'. From a current size of 20, "150%" gives 30, "+8"
  // gives 28, "-8" gives 12 and "40" gives 40.
  bool relative = !percent && (v[0] == '+' || v[0] == '-');
  // from_chars reads a leading '-' but not a '+', so only the plus is stripped.
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  float x = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  // The number must use up the whole value, so "40px" is refused.
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  float size = percent ? current * x / 100.f : relative ? current + x : x;
  return size > 0 ? std::optional<float>(size) : std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view s, engine::Color base, float baseSize) {
  std::vector<TextRun> runs;
  // Each opening tag pushes the look it replaces; a closing tag without an opening one is dropped.
  std::vector<std::pair<engine::Color, bool>> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
  TextRun cur;
  cur.color = base;
  cur.size = baseSize;

  // Text that looks like the last run is appended to it, so a dropped tag or an empty "<b></b>"
  // does not split a run.
  auto emit = [&](std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.color == cur.color && last.colorTagged == cur.colorTagged && last.bold == cur.bold &&
          last.italic == cur.italic && last.size == cur.size) {
        last.text.append(text);
        return;
      }
    }
    TextRun r = cur;
    r.text.assign(text);
    runs.push_back(std::move(r));
  };

  size_t plain = 0, i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    auto tag = ReadTag(s.substr(i));
    if (!tag) {
      ++i;
      continue;
    }
    // The text before the tag has to go out first, while `cur` still holds its look.
    emit(s.substr(plain, i - plain));
    i += tag->length;
    plain = i;
    if (IEquals(tag->name, "color")) {
      if (tag->closing) {
        if (!colors.empty()) {
          cur.color = colors.back().first;
          cur.colorTagged = colors.back().second;
          colors.pop_back();
        }
      } else {
        // Pushed even when the value turns out bad, so that the matching closing tag pops this
        // entry and not one of an outer tag.
        colors.emplace_back(cur.color, cur.colorTagged);
        if (auto c = ParseColor(tag->value)) {
          cur.color = *c;
          cur.colorTagged = true;
        }
      }
    } else if (IEquals(tag->name, "size")) {
      if (tag->closing) {
        if (!sizes.empty()) {
          cur.size = sizes.back();
          sizes.pop_back();
        }
      } else {
        sizes.push_back(cur.size);
        if (auto v = ParseSize(tag->value, cur.size)) cur.size = *v;
      }
    } else if (IEquals(tag->name, "b") && tag->value.empty()) {
      // Stopping at zero keeps a stray "</b>" from cancelling a later "<b>". In "<b><b>x</b>y" the
      // y is still bold.
      bold = tag->closing ? std::max(0, bold - 1) : bold + 1;
      cur.bold = bold > 0;
    } else if (IEquals(tag->name, "i") && tag->value.empty()) {
      italic = tag->closing ? std::max(0, italic - 1) : italic + 1;
      cur.italic = italic > 0;
    }
    // Any other tag is markup meant for someone else: dropped.
  }
  // The tail after the last tag; tags left open simply last to the end.
  emit(s.substr(plain));
  return runs;
}

}  // namespace platform
