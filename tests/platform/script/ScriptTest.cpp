/*
 * Checks how a script line becomes a Command: first its split into words, then the reading of
 * those words into fields, then the wording of what is refused. No command is run here; the tests
 * look at the parsed fields. Lines that should give words or a command go through the two helpers,
 * which record a failure themselves, while the refusals call SplitWords and ParseLine directly.
 * Messages are compared whole, so rewording one in the parser breaks a test here.
 */
#include <gtest/gtest.h>

#include "platform/script/Script.h"

using namespace platform::script;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a refused line
// the test therefore goes on with whatever words were collected.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> w;
  std::string err;
  EXPECT_TRUE(SplitWords(s, w, err)) << s << ": " << err;
  return w;
}

// A blank or comment line fails here too, since it parses without error but holds no command. The
// fallback to a default Command lets the caller's remaining checks run instead of reading an empty
// optional.
Command Parse(const std::string& s, int line = 7) {
  ParsedLine p = ParseLine(s, line);
  EXPECT_TRUE(p.ok()) << s << ": " << p.error;
  EXPECT_TRUE(p.command.has_value()) << s;
  return p.command.value_or(Command{});
}

}  // namespace

TEST(ScriptWords, QuotingCommentsAndSpaces) {
  using V = std::vector<std::string>;
  // The \t is a real tab, so spaces and tabs both separate words, and those at either end add no
  // empty ones.
  EXPECT_EQ(Words("  tap   10\t20  "), (V{"tap", "10", "20"}));
  EXPECT_EQ(Words("click \"Canvas/Play Button\""), (V{"click", "Canvas/Play Button"}));
  EXPECT_EQ(Words("set A Text.text \"say \\\"hi\\\" \\\\ bye\""), (V{"set", "A", "Text.text", "say \"hi\" \\ bye"}));
  // Empty quotes still count as a word. Were they dropped, this set would have two arguments and
  // be refused, and a script could not give a field an empty text.
  EXPECT_EQ(Words("set A Text.text \"\""), (V{"set", "A", "Text.text", ""}));
  // Quotes may open and close inside a word; the quoted part joins its neighbours.
  EXPECT_EQ(Words("click Canvas/\"Play Button\"/Label"), (V{"click", "Canvas/Play Button/Label"}));
  EXPECT_EQ(Words("wait 1 # then look"), (V{"wait", "1"}));
  EXPECT_EQ(Words("# all comment"), V{});
  EXPECT_EQ(Words("load Item#2"), (V{"load", "Item#2"}));           // # inside a word is a name
  EXPECT_EQ(Words("load \"# not a comment\""), (V{"load", "# not a comment"}));
  EXPECT_EQ(Words("tap 1 2\r"), (V{"tap", "1", "2"}));               // scripts written on Windows
  std::vector<std::string> w;
  std::string err;
  EXPECT_FALSE(SplitWords("click \"Canvas/Play", w, err));
  EXPECT_EQ(err, "unterminated quote");
}

TEST(ScriptParse, BlankLinesAndCommentsGiveNoCommand) {
  for (const char* s : {"", "   ", "\t", "# wait 1", "   # x"}) {
    // No error and no command is a third outcome beside success and refusal, so a caller must
    // check for the command even when ok() is true.
    ParsedLine p = ParseLine(s, 1);
    EXPECT_TRUE(p.ok()) << s;
    EXPECT_FALSE(p.command) << s;
  }
}

TEST(ScriptParse, EveryCommandReadsItsArguments) {
  Command c = Parse("wait 0.25", 3);
  EXPECT_EQ(c.verb, Verb::Wait);
  EXPECT_EQ(c.line, 3);
  EXPECT_DOUBLE_EQ(c.seconds, 0.25);
  EXPECT_EQ(Parse("frames 12").frames, 12);
  // The first entry names std::pair because the list's element type is deduced from it; the bare
  // braces after it then convert to that type.
  for (auto [text, verb] : {std::pair{"press 10 20.5", Verb::Press}, {"move 10 20.5", Verb::Move},
                            {"release 10 20.5", Verb::Release}, {"tap 10 20.5", Verb::Tap}}) {
    c = Parse(text);
    EXPECT_EQ(c.verb, verb) << text;
    EXPECT_EQ(c.from, engine::Vec2(10, 20.5f)) << text;
  }
  c = Parse("drag 1 2 3 4");
  EXPECT_EQ(c.verb, Verb::Drag);
  EXPECT_EQ(c.from, engine::Vec2(1, 2));
  EXPECT_EQ(c.to, engine::Vec2(3, 4));
  // S was left out, so the drag takes its default of 0.3 seconds.
  EXPECT_DOUBLE_EQ(c.seconds, 0.3);
  EXPECT_DOUBLE_EQ(Parse("drag 1 2 3 4 1.5").seconds, 1.5);
  c = Parse("click \"Canvas/Play Button\"");
  EXPECT_EQ(c.verb, Verb::Click);
  EXPECT_EQ(c.path, "Canvas/Play Button");
  // The index stays part of the path, and Probe.Add is split at its dot. Arguments are kept as
  // text: 5 arrives as "5", with no conversion at this stage.
  c = Parse("call Root/Item[2] Probe.Add 5 \"two words\"");
  EXPECT_EQ(c.verb, Verb::Call);
  EXPECT_EQ(c.path, "Root/Item[2]");
  EXPECT_EQ(c.type, "Probe");
  EXPECT_EQ(c.member, "Add");
  EXPECT_EQ(c.args, (std::vector<std::string>{"5", "two words"}));
  EXPECT_TRUE(Parse("call A B.C").args.empty());
  c = Parse("set A/B Text.text \"Hello there\"");
  EXPECT_EQ(c.verb, Verb::Set);
  EXPECT_EQ(c.type, "Text");
  EXPECT_EQ(c.member, "text");
  EXPECT_EQ(c.value, "Hello there");
  EXPECT_EQ(Parse("load Scenes/MainMenu").name, "Scenes/MainMenu");
  c = Parse("pref-set Coins int -42");
  EXPECT_EQ(c.verb, Verb::PrefSet);
  EXPECT_EQ(c.key, "Coins");
  EXPECT_EQ(c.prefType, PrefType::Int);
  EXPECT_EQ(c.intValue, -42);
  c = Parse("pref-set Volume float 0.5");
  EXPECT_EQ(c.prefType, PrefType::Float);
  EXPECT_FLOAT_EQ(c.floatValue, 0.5f);
  c = Parse("pref-set Name text \"Ann Lee\"");
  EXPECT_EQ(c.prefType, PrefType::Text);
  EXPECT_EQ(c.value, "Ann Lee");
  EXPECT_EQ(Parse("pref-del Coins").key, "Coins");
  // Zero is accepted; the refusals below begin with negative values.
  EXPECT_FLOAT_EQ(Parse("timescale 0").timeScale, 0.f);
  // A missing path is legal for dump and reads as empty, whereas click refuses an empty one.
  EXPECT_EQ(Parse("dump").path, "");
  EXPECT_EQ(Parse("dump Canvas/Label").path, "Canvas/Label");
  EXPECT_EQ(Parse("find Button").type, "Button");
  EXPECT_EQ(Parse("screenshot out/shot.png").name, "out/shot.png");
  for (auto [text, verb] : {std::pair{"scene", Verb::Scene}, {"time", Verb::Time}, {"prefs", Verb::Prefs},
                            {"events", Verb::Events}, {"log", Verb::Log}, {"quit", Verb::Quit}})
    EXPECT_EQ(Parse(text).verb, verb) << text;
}

TEST(ScriptParse, QueriesAreTheCommandsThatAnswer) {
  for (const char* q : {"dump", "find A", "scene", "time", "prefs", "events", "log", "screenshot a.png"})
    EXPECT_TRUE(Parse(q).IsQuery()) << q;
  for (const char* c : {"wait 1", "frames 1", "tap 1 1", "click A", "call A B.C", "set A B.c 1", "load A",
                        "pref-set a int 1", "pref-del a", "timescale 1", "quit"})
    EXPECT_FALSE(Parse(c).IsQuery()) << c;
}

TEST(ScriptParse, ErrorsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The counts leave out the verb, so "wait 1 2" has 2 arguments. Verbs are case-sensitive, and a
  // dotted name needs text on both sides of its dot. 1e300 is refused although a double can hold
  // it, and 3000000000 because a 32-bit int ends at 2147483647. An unterminated quote fails while
  // splitting, before a verb is known, so its message has no verb in front.
  const Case cases[] = {
      {"jump 1", "unknown command 'jump'"},
      {"Wait 1", "unknown command 'Wait'"},
      {"wait", "wait: expected 'wait S', got 0 arguments"},
      {"wait 1 2", "wait: expected 'wait S', got 2 arguments"},
      {"wait soon", "wait: S 'soon' is not a number"},
      {"wait -1", "wait: S must not be negative, got -1"},
      {"wait nan", "wait: S 'nan' is not a number"},
      {"wait inf", "wait: S 'inf' is not a number"},
      {"wait 1e300", "wait: S '1e300' is not a number"},
      {"frames 1.5", "frames: N '1.5' is not a whole number"},
      {"frames -3", "frames: N must not be negative, got -3"},
      {"tap 10", "tap: expected 'tap X Y', got 1 argument"},
      {"tap 10 y", "tap: Y 'y' is not a number"},
      {"press x 1", "press: X 'x' is not a number"},
      {"drag 1 2 3", "drag: expected 'drag X1 Y1 X2 Y2 [S]', got 3 arguments"},
      {"drag 1 2 3 4 -1", "drag: S must not be negative, got -1"},
      {"click", "click: expected 'click PATH', got 0 arguments"},
      {"click \"\"", "click: PATH is empty"},
      {"call A", "call: expected 'call PATH Type.Operation [ARG...]', got 1 argument"},
      {"call A Bump", "call: 'Bump' is not Type.Operation"},
      {"call A .Bump", "call: '.Bump' is not Type.Operation"},
      {"call A Probe.", "call: 'Probe.' is not Type.Operation"},
      {"set A Text.text", "set: expected 'set PATH Type.field VALUE', got 2 arguments"},
      {"set A text hi", "set: 'text' is not Type.field"},
      {"pref-set Coins int", "pref-set: expected 'pref-set KEY int|float|text VALUE', got 2 arguments"},
      {"pref-set Coins long 1", "pref-set: type must be int, float or text, not 'long'"},
      {"pref-set Coins int 1.5", "pref-set: '1.5' is not a 32-bit int"},
      {"pref-set Coins int 3000000000", "pref-set: '3000000000' is not a 32-bit int"},
      {"pref-set Volume float loud", "pref-set: 'loud' is not a float"},
      {"pref-del", "pref-del: expected 'pref-del KEY', got 0 arguments"},
      {"timescale -0.5", "timescale: F must not be negative, got -0.5"},
      {"dump A B", "dump: expected 'dump [PATH]', got 2 arguments"},
      {"find", "find: expected 'find Type', got 0 arguments"},
      {"screenshot shot.jpg", "screenshot: 'shot.jpg' is not a .png file name"},
      {"screenshot .png", "screenshot: '.png' is not a .png file name"},
      {"scene now", "scene: expected 'scene', got 1 argument"},
      {"quit now", "quit: expected 'quit', got 1 argument"},
      {"click \"Canvas", "unterminated quote"},
  };
  for (const Case& c : cases) {
    ParsedLine p = ParseLine(c.text, 4);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_FALSE(p.command) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
  }
  // ParseLine's messages carry no line number, even though it is given one; this function puts it
  // in front.
  EXPECT_EQ(ScriptError(12, "unknown command 'jump'"), "script line 12: unknown command 'jump'");
}
