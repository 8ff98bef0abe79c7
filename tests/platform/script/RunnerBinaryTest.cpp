// The runner as QA and the scenario tests use it: the real binary, a script on standard
// input or in a file, one JSON answer per line on standard output.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../support/Process.h"
#include "../../support/RunnerOutcome.h"
#include "../../support/TempDir.h"

using Json = nlohmann::json;
using testsupport::Process;
using testsupport::TempDir;

namespace {

using Outcome = testsupport::RunnerOutcome;

// The data directory belongs to the test, not to one run, so several runs in the same test share
// one store. The tests of saved prefs depend on that.
struct RunnerBinary : ::testing::Test {
  TempDir dir;

  std::vector<std::string> Args(std::vector<std::string> extra) {
    // The fixture scene keeps these checks independent of the game's own start scene.
    std::vector<std::string> a = {SHELFPOP_BIN, "--headless", "--data-dir", dir.path, "--scene", "Fixture"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  // extra replaces the default arguments as a whole: a caller that passes its own must name
  // --script again, or the binary plays its demo instead of reading the script.
  Outcome Run(const std::string& script, std::vector<std::string> extra = {"--script", "-"}) {
    return testsupport::RunBinary(Args(std::move(extra)), script);
  }
};

// Width, height and the pixel at (x, y) of a PNG file, as 0xRRGGBB.
struct Picture {
  // Zero sizes mean the file could not be read or converted, so a caller's size check fails on
  // them.
  int w = 0, h = 0;
  uint32_t rgb = 0;
};
// (x, y) has to lie inside the picture, because the pixel's address is worked out from it
// directly.
Picture ReadPicture(const std::string& path, int x, int y) {
  Picture p;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return p;
  // RGBA32 names the byte order in memory whatever the machine's endianness, so px[0] is red
  // below; the loaded surface itself may have another layout.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return p;
  p.w = c->w;
  p.h = c->h;
  // Rows are pitch bytes apart, which may be more than w * 4 when they are padded.
  const uint8_t* px = static_cast<const uint8_t*>(c->pixels) + y * c->pitch + x * 4;
  // The bytes 96, C8, F5 become 0x96C8F5; alpha is dropped.
  p.rgb = (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
  SDL_FreeSurface(c);
  return p;
}

}  // namespace

TEST_F(RunnerBinary, QueriesAnswerInTheirShapes) {
  Outcome o = Run(
      "# the fixture scene starts\n"
      "scene\n"
      "wait 0.5\n"
      "time\n"
      "pref-set Coins int 7\n"
      "pref-set Volume float 0.25\n"
      "pref-set Name text \"Ann Lee\"\n"
      "prefs\n"
      "events\n"
      "find Text\n"
      "dump Canvas/Label\n"
      "dump\n"
      "log\n");
  ASSERT_EQ(o.code, 0) << o.err;
  // Only queries answer: the comment, wait and pref-set lines print nothing, so index 2 is prefs
  // and index 7 is log.
  ASSERT_EQ(o.answers.size(), 8u);
  EXPECT_EQ(o.answers[0], Json::parse(R"({"scene":"Fixture"})"));
  const Json& t = o.answers[1];
  // Half a second at 60 steps a second, counted from the first frame.
  EXPECT_EQ(t["frame"], 30);
  EXPECT_NEAR(t["time"].get<double>(), 0.5, 1e-5);
  EXPECT_NEAR(t["unscaledTime"].get<double>(), 0.5, 1e-5);
  EXPECT_EQ(t["timeScale"], 1.0);
  // 0.25 is exact in binary, so the float can be compared without a tolerance.
  EXPECT_EQ(o.answers[2], Json::parse(R"({"prefs":{"Coins":7,"Name":"Ann Lee","Volume":0.25}})"));
  EXPECT_TRUE(o.answers[3]["events"].is_array());
  EXPECT_EQ(o.answers[4]["find"], "Text");
  EXPECT_NE(std::find(o.answers[4]["paths"].begin(), o.answers[4]["paths"].end(), "Canvas/Label"),
            o.answers[4]["paths"].end());
  const Json& label = o.answers[5]["object"];
  for (const char* key : {"name", "path", "active", "activeInHierarchy", "tag", "layer", "world", "local", "scale",
                          "screen", "components", "children"})
    EXPECT_TRUE(label.contains(key)) << key;
  EXPECT_EQ(label["path"], "Canvas/Label");
  EXPECT_EQ(label["components"][0]["type"], "Text");
  EXPECT_EQ(label["components"][0]["fields"]["text"], "Not clicked");
  EXPECT_EQ(label["screen"].size(), 2u);
  bool sawCanvas = false;
  for (auto& root : o.answers[6]["objects"]) sawCanvas |= root["name"] == "Canvas";
  EXPECT_TRUE(sawCanvas);
  EXPECT_TRUE(o.answers[7]["log"].is_array());
}

TEST_F(RunnerBinary, ClickingTheFixtureButtonChangesTheLabel) {
  Outcome o = Run("dump Canvas/Label\n"
                  "click Canvas/Button\n"
                  "dump Canvas/Label\n"
                  "events\n"
                  "log\n"
                  "call Canvas/Button Button.Click\n"
                  "dump Canvas/Label\n"
                  // A drag that starts on the button and leaves it is not a click.
                  "drag 540 1260 540 1700\n"
                  "dump Canvas/Label\n");
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.answers.size(), 6u);
  auto labelText = [](const Json& a) { return a["object"]["components"][0]["fields"]["text"]; };
  EXPECT_EQ(labelText(o.answers[0]), "Not clicked");
  EXPECT_EQ(labelText(o.answers[1]), "Clicked");
  const Json& events = o.answers[2]["events"];
  // The events were asked for before the direct call and the drag, so they hold the one pointer
  // click.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "FixtureClicked");
  // The press takes the first step and the release the second, and the dump before them takes
  // none.
  EXPECT_NEAR(events[0]["t"].get<double>(), 2 / 60.0, 1e-5);  // on the release step
  // The log may hold other lines too, so the wanted one is searched for rather than expected at an
  // index.
  bool logged = false;
  for (auto& l : o.answers[3]["log"])
    if (l["text"] == "Fixture: button clicked") {
      logged = true;
      EXPECT_EQ(l["level"], "debug");
      EXPECT_TRUE(l["t"].is_number());
    }
  EXPECT_TRUE(logged) << o.answers[3];
  // The operation called directly has the same effect as the pointer click and counts on from it.
  EXPECT_EQ(labelText(o.answers[4]), "Clicked 2 times");
  EXPECT_EQ(labelText(o.answers[5]), "Clicked 2 times");
}

TEST_F(RunnerBinary, ScriptErrorsExitTwoWithTheLine) {
  struct Case {
    const char* script;
    const char* error;
    size_t answersBefore;
  };
  const Case cases[] = {
      {"scene\n\nhop 3\nscene\n", "script line 3: unknown command 'hop'\n", 1},
      {"wait x\n", "script line 1: wait: S 'x' is not a number\n", 0},
      {"scene\ncall Canvas/Nope Text.Clear\n", "script line 2: no object at 'Canvas/Nope'\n", 1},
      {"call Canvas/Label Text.Explode\n", "script line 1: call Text.Explode: Text has no operation Explode\n", 0},
      {"set Canvas/Label Text.fontSize big\n", "script line 1: cannot set Text.fontSize to 'big'\n", 0},
      {"set Canvas/Label Text.nothing 1\n", "script line 1: Text has no field 'nothing'\n", 0},
      {"load Elsewhere\n", "script line 1: no scene named 'Elsewhere'\n", 0},
  };
  for (const Case& c : cases) {
    Outcome o = Run(c.script);
    EXPECT_EQ(o.code, 2) << c.script;
    // Standard error may hold more than the message, so it is searched rather than compared whole.
    EXPECT_NE(o.err.find(c.error), std::string::npos) << c.script << " gave: " << o.err;
    EXPECT_EQ(o.answers.size(), c.answersBefore) << c.script;
  }
}

// A long line is read as fast per byte as short ones and answered; one past the cap is a
// script error on standard input and from a file alike, and is never held whole.
TEST_F(RunnerBinary, ALongLineIsAnsweredAndOnePastTheCapIsAScriptError) {
  const size_t cap = 1u << 20;
  // The cap counts the line without its newline: "# " and cap - 2 more bytes are exactly 1048576,
  // which is still allowed.
  const std::string longComment = "# " + std::string(cap - 2, 'x') + "\n";
  // The 27 characters of the command plus cap - 30 come to three bytes under the cap.
  const std::string longValue = "set Canvas/Label Text.text " + std::string(cap - 30, 'y') + "\n";
  const std::string over = std::string(cap + 1, 'z') + "\n";
  struct Case {
    std::string script;
    // A file may hold more than the runner reads before it stops, where a pipe would be closed on
    // its writer.
    bool fromFile;
    int code;
    size_t answers;
    std::string error;
  } cases[] = {
      {"scene\n" + longComment + "scene\n", false, 0, 2, ""},
      {longValue + "dump Canvas/Label\n", false, 0, 1, ""},
      // Exactly the bytes the runner reads before it gives up, so the writer never meets a closed pipe.
      {"scene\n" + over, false, 2, 1, "script line 2: line longer than 1 MiB\n"},
      {"scene\n" + over + "scene\n", true, 2, 1, "script line 2: line longer than 1 MiB\n"},
      {"scene\n" + std::string(3 * cap, 'w'), true, 2, 1, "script line 2: line longer than 1 MiB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    Outcome o;
    if (c.fromFile) {
      testsupport::WriteFile(dir / "long.txt", c.script);
      o = Run("", {"--script", dir / "long.txt"});
    } else {
      o = Run(c.script);
    }
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_EQ(o.answers.size(), c.answers);
    if (!c.error.empty()) {
      EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err.substr(0, 200);
    }
  }
}

TEST_F(RunnerBinary, SetAndScreenshotFromAScriptFile) {
  std::string script = dir / "look.txt";
  std::string shot = dir / "shot.png";
  testsupport::WriteFile(script, "set Canvas/Label Text.text \"Hello there\"\n"
                                 "dump Canvas/Label\n"
                                 "screenshot " + shot + "\nquit\nscene\n");
  // Standard input is empty here, so the answers can only come from the file.
  Outcome o = Run("", {"--script", script, "--screen", "540x960"});
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.answers.size(), 2u);  // nothing after quit
  EXPECT_EQ(o.answers[0]["object"]["components"][0]["fields"]["text"], "Hello there");
  // nlohmann reads a braced list of pairs that begin with a string as an object, so this is
  // {"screenshot": path}.
  EXPECT_EQ(o.answers[1], Json({{"screenshot", shot}}));
  // The fixture's camera clears to sky blue; the corner shows it.
  Picture p = ReadPicture(shot, 2, 2);
  // The picture has the size given by --screen, not the 1080x1920 of the demo run below.
  EXPECT_EQ(p.w, 540);
  EXPECT_EQ(p.h, 960);
  EXPECT_EQ(p.rgb, 0x96C8F5u);
}

TEST_F(RunnerBinary, APipeSessionAnswersEachCommandBeforeTheNextIsSent) {
  // Each answer is read before more input is written, so the runner has to act on a line and flush
  // its answer without waiting for the end of input.
  Process p(Args({"--script", "-"}));
  ASSERT_TRUE(p.started());
  std::string line;
  p.Write("scene\n");
  ASSERT_TRUE(p.ReadLine(line));
  EXPECT_EQ(Json::parse(line), Json::parse(R"({"scene":"Fixture"})"));
  p.Write("frames 12\ntime\n");
  ASSERT_TRUE(p.ReadLine(line));
  // Waiting for input takes no step, so the frame count is just the 12 asked for.
  EXPECT_EQ(Json::parse(line)["frame"], 12);
  p.Write("pref-set Turn int 3\nprefs\n");
  ASSERT_TRUE(p.ReadLine(line));
  EXPECT_EQ(Json::parse(line)["prefs"]["Turn"], 3);
  p.Write("quit\n");
  EXPECT_FALSE(p.ReadLine(line));  // the answer stream ends with the run
  EXPECT_EQ(p.Wait(), 0) << p.err();
}

TEST_F(RunnerBinary, SigtermEndsALongWaitCleanly) {
  Process p(Args({"--script", "-"}));
  ASSERT_TRUE(p.started());
  std::string line;
  // The answer shows the runner is up, so the signal meets its handler, not the default one.
  p.Write("pref-set Saved int 9\nscene\n");
  ASSERT_TRUE(p.ReadLine(line));
  // At 60 steps a second this is sixty million steps, with a query after it that must not answer.
  p.Write("wait 1000000\nscene\n");
  p.Signal(SIGTERM);
  EXPECT_EQ(p.Wait(), 0) << p.err();
  EXPECT_EQ(p.out(), "");  // stopped inside the wait: the query after it never ran
  // A new process on the same directory shows that the signal did not cost the stored value.
  EXPECT_EQ(Run("prefs\n").answers.at(0), Json::parse(R"({"prefs":{"Saved":9}})"));
}

TEST_F(RunnerBinary, SigtermEndsARunnerWaitingForItsNextCommand) {
  Process p(Args({"--script", "-"}));
  ASSERT_TRUE(p.started());
  std::string line;
  p.Write("pref-set Saved int 5\nscene\n");
  ASSERT_TRUE(p.ReadLine(line));
  p.Signal(SIGTERM);
  // With the input left open, its end cannot be what stops the run; only the signal can.
  EXPECT_EQ(p.Wait(/*closeInput=*/false), 0) << p.err();
  EXPECT_EQ(Run("prefs\n").answers.at(0), Json::parse(R"({"prefs":{"Saved":5}})"));
}

TEST_F(RunnerBinary, TheStoreLastsFromOneRunToTheNext) {
  ASSERT_EQ(Run("pref-set Level int 4\npref-set Gone text x\n").code, 0);
  Outcome o = Run("pref-del Gone\nprefs\n");
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.answers.size(), 1u);
  EXPECT_EQ(o.answers[0], Json::parse(R"({"prefs":{"Level":4}})"));
  // A third run shows that the deletion was stored too, not just applied in the run that made it.
  o = Run("prefs\n");
  EXPECT_EQ(o.answers.at(0), Json::parse(R"({"prefs":{"Level":4}})"));
}

TEST_F(RunnerBinary, TheDemoPlaysThroughAndWritesScreenshots) {
  Process p(Args({}));
  ASSERT_TRUE(p.started());
  int code = p.Wait();
  ASSERT_EQ(code, 0) << p.err();
  // rfind with position 0 matches only at the start, so this is a "starts with" check.
  EXPECT_EQ(p.out().rfind("scene: Fixture\n", 0), 0u) << p.out();
  Picture shot = ReadPicture(dir / "demo-01-Fixture.png", 0, 0);
  EXPECT_EQ(shot.w, 1080);
  EXPECT_EQ(shot.h, 1920);
}

TEST_F(RunnerBinary, FlagsExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;  // on stdout for 0, stderr otherwise
  };
  const Case cases[] = {
      {{"--version"}, 0, "shelfpop " SHELFPOP_VERSION "\n"},
      {{"--help"}, 0, "--script"},
      {{"--no-such-flag"}, 2, "--no-such-flag"},
      {{"--headless", "--screen", "12x"}, 2, "--screen"},
      {{"--headless", "--dt", "-1"}, 2, "--dt"},
      {{"--headless", "--script", "/no/such/file"}, 2, "--script"},
      {{"--headless", "--scene", "Nowhere"}, 2, "--scene"},
  };
  for (const Case& c : cases) {
    // Args() is not used here, so that each set of flags is judged without the fixture's data
    // directory and scene.
    std::vector<std::string> a = {SHELFPOP_BIN};
    a.insert(a.end(), c.args.begin(), c.args.end());
    Process p(a);
    int code = p.Wait();
    EXPECT_EQ(code, c.code) << c.args[0];
    const std::string& text = c.code == 0 ? p.out() : p.err();
    EXPECT_NE(text.find(c.says), std::string::npos) << c.args[0] << ": " << text;
  }
}
