/*
 * Turns one line of script text into a Command or an error text, without touching anything outside
 * its arguments. ParseLine splits the text into words, looks the first one up in the kVerbs table,
 * checks the number of arguments against that row and then has Fill convert them. Since the count
 * is checked first, Fill and Reader index the arguments without testing bounds. Failure travels as
 * a text, where empty means success, and a Command is handed out only once its arguments were all
 * accepted.
 */
#include "platform/script/Script.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace platform::script {

namespace {

struct VerbInfo {
  Verb verb;
  const char* name;
  int minArgs, maxArgs;  // maxArgs -1: any number
  const char* usage;
  bool query;
};

// One row per verb drives the lookup, the argument count, the usage text and IsQuery. A new verb
// needs a row here as well as a case in Fill: without the row no script could name it, and InfoOf
// would answer with the first row, "wait".
constexpr VerbInfo kVerbs[] = {
    {Verb::Wait, "wait", 1, 1, "wait S", false},
    {Verb::Frames, "frames", 1, 1, "frames N", false},
    {Verb::Press, "press", 2, 2, "press X Y", false},
    {Verb::Move, "move", 2, 2, "move X Y", false},
    {Verb::Release, "release", 2, 2, "release X Y", false},
    {Verb::Tap, "tap", 2, 2, "tap X Y", false},
    {Verb::Drag, "drag", 4, 5, "drag X1 Y1 X2 Y2 [S]", false},
    {Verb::Click, "click", 1, 1, "click PATH", false},
    {Verb::Call, "call", 2, -1, "call PATH Type.Operation [ARG...]", false},
    {Verb::Set, "set", 3, 3, "set PATH Type.field VALUE", false},
    {Verb::Load, "load", 1, 1, "load NAME", false},
    {Verb::PrefSet, "pref-set", 3, 3, "pref-set KEY int|float|text VALUE", false},
    {Verb::PrefDel, "pref-del", 1, 1, "pref-del KEY", false},
    {Verb::TimeScale, "timescale", 1, 1, "timescale F", false},
    {Verb::Dump, "dump", 0, 1, "dump [PATH]", true},
    {Verb::Find, "find", 1, 1, "find Type", true},
    {Verb::Scene, "scene", 0, 0, "scene", true},
    {Verb::Time, "time", 0, 0, "time", true},
    {Verb::Prefs, "prefs", 0, 0, "prefs", true},
    {Verb::Events, "events", 0, 0, "events", true},
    {Verb::Log, "log", 0, 0, "log", true},
    {Verb::Screenshot, "screenshot", 1, 1, "screenshot FILE.png", true},
    {Verb::Texts, "texts", 0, 0, "texts", true},
    {Verb::Quit, "quit", 0, 0, "quit", false},
};

// The match is exact and case-sensitive, so "Wait" is unknown. The pointer leads into the constant
// table and stays valid.
const VerbInfo* FindVerb(std::string_view name) {
  for (auto& v : kVerbs)
    if (name == v.name) return &v;
  return nullptr;
}
const VerbInfo& InfoOf(Verb verb) {
  for (auto& v : kVerbs)
    if (v.verb == verb) return v;
  return kVerbs[0];
}

bool ParseNumber(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars takes a leading minus but no plus, so a plus is stepped over here; a lone "+" then
  // has nothing left and fails.
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  double v = 0;
  auto r = std::from_chars(b, e, v);
  // Every number ends up in a float somewhere; one that does not fit is a typo.
  if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  out = v;
  return true;
}

bool ParseInteger(const std::string& s, int64_t& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  int64_t v = 0;
  auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

// Fills the command from its words; returns what is wrong, or an empty text.
class Reader {
 public:
  Reader(const VerbInfo& info, const std::vector<std::string>& args) : _info(info), _args(args) {}

  // The caller guarantees that argument i exists. `out` is already written when a negative value
  // is refused, so it counts only if the returned text is empty.
  std::string Number(size_t i, const char* what, double& out, bool nonNegative = false) {
    if (!ParseNumber(_args[i], out)) return Prefix() + what + " '" + _args[i] + "' is not a number";
    if (nonNegative && out < 0) return Prefix() + what + " must not be negative, got " + _args[i];
    return {};
  }
  std::string Point(size_t i, engine::Vec2& out) {
    double x = 0, y = 0;
    if (auto e = Number(i, "X", x); !e.empty()) return e;
    if (auto e = Number(i + 1, "Y", y); !e.empty()) return e;
    out = {float(x), float(y)};
    return {};
  }
  std::string Path(size_t i, std::string& out) {
    if (_args[i].empty()) return Prefix() + "PATH is empty";
    out = _args[i];
    return {};
  }
  // "Type.member", split at the first dot.
  std::string Member(size_t i, const char* what, std::string& type, std::string& member) {
    const std::string& s = _args[i];
    // Only the first dot splits: "Door.Open.x" gives type "Door" and member "Open.x". A dot at
    // either end would leave one half empty and is refused.
    auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
      return Prefix() + "'" + s + "' is not Type." + what;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return {};
  }
  std::string Prefix() const { return std::string(_info.name) + ": "; }

 private:
  const VerbInfo& _info;
  const std::vector<std::string>& _args;
};

// On an error `c` may be half filled; ParseLine then throws it away.
std::string Fill(const VerbInfo& info, const std::vector<std::string>& a, Command& c) {
  Reader r(info, a);
  switch (info.verb) {
    case Verb::Wait:
      return r.Number(0, "S", c.seconds, true);
    case Verb::Frames:
      // Parsing has to reach the end of the word, so "1.5" stops at the dot and is refused rather
      // than cut to 1.
      if (!ParseInteger(a[0], c.frames)) return r.Prefix() + "N '" + a[0] + "' is not a whole number";
      if (c.frames < 0) return r.Prefix() + "N must not be negative, got " + a[0];
      return {};
    case Verb::Press:
    case Verb::Move:
    case Verb::Release:
    case Verb::Tap:
      return r.Point(0, c.from);
    case Verb::Drag: {
      if (auto e = r.Point(0, c.from); !e.empty()) return e;
      if (auto e = r.Point(2, c.to); !e.empty()) return e;
      // The default goes in first, and a fifth argument overwrites it.
      c.seconds = 0.3;
      if (a.size() == 5) return r.Number(4, "S", c.seconds, true);
      return {};
    }
    case Verb::Click:
      return r.Path(0, c.path);
    case Verb::Call:
      if (auto e = r.Path(0, c.path); !e.empty()) return e;
      if (auto e = r.Member(1, "Operation", c.type, c.member); !e.empty()) return e;
      c.args.assign(a.begin() + 2, a.end());
      return {};
    case Verb::Set:
      if (auto e = r.Path(0, c.path); !e.empty()) return e;
      if (auto e = r.Member(1, "field", c.type, c.member); !e.empty()) return e;
      c.value = a[2];
      return {};
    case Verb::Load:
      if (a[0].empty()) return r.Prefix() + "NAME is empty";
      c.name = a[0];
      return {};
    case Verb::PrefSet: {
      if (a[0].empty()) return r.Prefix() + "KEY is empty";
      c.key = a[0];
      // The text is kept for each of the three types; int and float also store the converted
      // number beside it.
      c.value = a[2];
      const std::string& t = a[1];
      if (t == "int") {
        int64_t v = 0;
        c.prefType = PrefType::Int;
        // Parsed as 64 bits and then range-checked, so 2147483648 gives an error instead of
        // wrapping when narrowed to int.
        if (!ParseInteger(a[2], v) || v < INT_MIN || v > INT_MAX)
          return r.Prefix() + "'" + a[2] + "' is not a 32-bit int";
        c.intValue = int(v);
      } else if (t == "float") {
        double v = 0;
        c.prefType = PrefType::Float;
        if (!ParseNumber(a[2], v)) return r.Prefix() + "'" + a[2] + "' is not a float";
        // ParseNumber has already refused magnitudes above FLT_MAX, so this narrowing can't
        // overflow.
        c.floatValue = float(v);
      } else if (t == "text") {
        c.prefType = PrefType::Text;
      } else {
        return r.Prefix() + "type must be int, float or text, not '" + t + "'";
      }
      return {};
    }
    case Verb::PrefDel:
      if (a[0].empty()) return r.Prefix() + "KEY is empty";
      c.key = a[0];
      return {};
    case Verb::TimeScale: {
      double f = 0;
      if (auto e = r.Number(0, "F", f, true); !e.empty()) return e;
      c.timeScale = float(f);
      return {};
    }
    case Verb::Dump:
      // Leaving the argument out is fine, but a quoted empty one is refused by Path.
      if (!a.empty()) return r.Path(0, c.path);
      return {};
    case Verb::Find:
      if (a[0].empty()) return r.Prefix() + "Type is empty";
      c.type = a[0];
      return {};
    case Verb::Screenshot: {
      const std::string& f = a[0];
      // Five characters means at least one before the extension: "a.png" passes and ".png" does
      // not. The comparison is case-sensitive, so "a.PNG" is refused too.
      if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0)
        return r.Prefix() + "'" + f + "' is not a .png file name";
      c.name = f;
      return {};
    }
    case Verb::Scene:
    case Verb::Time:
    case Verb::Prefs:
    case Verb::Events:
    case Verb::Log:
    case Verb::Texts:
    case Verb::Quit:
      return {};
  }
  return {};
}

// Plain comparisons don't depend on the locale, and they cope with UTF-8 bytes that are negative
// as char, which std::isspace must not be given.
bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

}  // namespace

bool Command::IsQuery() const { return InfoOf(verb).query; }
const char* VerbName(Verb v) { return InfoOf(v).name; }

std::string ScriptError(int line, const std::string& what) { return "script line " + std::to_string(line) + ": " + what; }

bool SplitWords(std::string_view text, std::vector<std::string>& words, std::string& err) {
  words.clear();
  size_t i = 0, n = text.size();
  while (i < n) {
    while (i < n && IsSpace(text[i])) ++i;
    if (i == n) break;
    // Tested only where a word begins, so the # in a#b is an ordinary character.
    if (text[i] == '#') break;
    // A word runs to the next space outside quotes; quoted parts may sit next to plain ones.
    std::string word;
    // For example, ab"c d"e becomes the single word "abc de", and a bare pair of quotes becomes an
    // empty word that still counts as an argument.
    while (i < n && !IsSpace(text[i])) {
      if (text[i] != '"') {
        word += text[i++];
        continue;
      }
      ++i;
      bool closed = false;
      while (i < n) {
        char ch = text[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character stays as written, so "a\n" keeps both the
        // backslash and the n. The i < n test stops a backslash at the end of the text from
        // reading past it.
        if (ch == '\\' && i < n && (text[i] == '"' || text[i] == '\\')) ch = text[i++];
        word += ch;
      }
      if (!closed) {
        err = "unterminated quote";
        return false;
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

ParsedLine ParseLine(std::string_view text, int line) {
  ParsedLine out;
  std::vector<std::string> words;
  if (!SplitWords(text, words, out.error)) return out;
  // A blank or comment line yields neither command nor error, so ok() is true and callers must
  // still test `command` before using it.
  if (words.empty()) return out;
  const VerbInfo* info = FindVerb(words[0]);
  if (!info) {
    out.error = "unknown command '" + words[0] + "'";
    return out;
  }
  std::vector<std::string> args(words.begin() + 1, words.end());
  int n = int(args.size());
  // The count leaves out the verb itself, and a negative maxArgs switches the upper limit off.
  // "tap 5" has n = 1 where 2 are needed and reports "tap: expected 'tap X Y', got 1 argument".
  if (n < info->minArgs || (info->maxArgs >= 0 && n > info->maxArgs)) {
    out.error = std::string(info->name) + ": expected '" + info->usage + "', got " + std::to_string(n) +
                (n == 1 ? " argument" : " arguments");
    return out;
  }
  Command c;
  c.verb = info->verb;
  c.line = line;
  out.error = Fill(*info, args, c);
  if (out.error.empty()) out.command = std::move(c);
  return out;
}

}  // namespace platform::script
