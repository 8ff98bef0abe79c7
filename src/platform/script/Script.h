#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace platform::script {

// One runner command per script line. The parser is a pure function of the line's text, so
// it can be table-tested and fuzzed without a world.
enum class Verb {
  Wait, Frames, Press, Move, Release, Tap, Drag, Click, Call, Set, Load, PrefSet, PrefDel, TimeScale,
  Dump, Find, Scene, Time, Prefs, Events, Log, Screenshot, Texts, Quit,
};

enum class PrefType { Int, Float, Text };

struct Command {
  Verb verb = Verb::Quit;
  int line = 0;                   // 1-based line of the script
  double seconds = 0;             // wait; drag duration
  int64_t frames = 0;             // frames
  engine::Vec2 from, to;          // press/move/release/tap at `from`; drag from `from` to `to`
  float timeScale = 1;            // timescale
  std::string path;               // click, call, set; dump (empty: the whole scene)
  std::string type;               // call, set, find
  std::string member;             // the operation of call, the field of set
  std::vector<std::string> args;  // call
  std::string key;                // pref-set, pref-del
  PrefType prefType = PrefType::Text;
  std::string value;              // set, pref-set: the value as written
  int intValue = 0;               // pref-set int
  float floatValue = 0;           // pref-set float
  std::string name;               // load: the scene; screenshot: the file

  // Queries write one JSON line; the other commands write nothing.
  bool IsQuery() const;
};

struct ParsedLine {
  std::optional<Command> command;  // empty for blank lines and comments
  std::string error;               // what is wrong, when the line does not parse
  bool ok() const { return error.empty(); }
};

// Splits a line into words: whitespace separates, "double quotes" keep spaces (inside them a
// backslash escapes a quote or a backslash), and a word starting with # begins a comment.
// Returns false with err set on an unterminated quote.
bool SplitWords(std::string_view text, std::vector<std::string>& words, std::string& err);

ParsedLine ParseLine(std::string_view text, int line);

// "script line N: what", the one line the runner prints before exiting with code 2.
std::string ScriptError(int line, const std::string& what);

const char* VerbName(Verb v);

}  // namespace platform::script
