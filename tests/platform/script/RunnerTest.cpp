/*
 * Runs scripts through the runner inside the test process, against a real World and a front end
 * that records instead of drawing. Two reflected components and two registered scenes give the
 * scripts something to call, set, dump and find. The fixture loads the first scene before each
 * test; its Run() feeds script text to a new Runner, then splits the output into parsed answers
 * and an error text. World, frame count and prefs carry over between the runs of one test.
 * Separate tests feed the descriptor line reader through a socket pair, with lines cut at awkward
 * places.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "engine/Analytics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "platform/FrontEnd.h"
#include "platform/script/Runner.h"

using namespace engine;
using platform::script::Runner;
using Json = nlohmann::json;

namespace {

class Counter : public Component {
  SP_COMPONENT(Counter)
 public:
  int count = 0;
  float speed = 0.1f;
  std::string label = "none";
  Ref<GameObject> target;
  void Update() override { ++frames; }
  void Add(int n) { count += n; }
  void Rename(std::string s) { label = std::move(s); }
  // The target may be the component's own object, as in the sibling path test; the object is then
  // destroyed while its own operation runs.
  void DropTarget() { Destroy(target.get()); }
  int frames = 0;
};
SP_DEFINE_COMPONENT(Counter, Component)
void Counter::Reflect(TypeBuilder<Counter>& t) {
  // These strings are the names that scripts and dumps use. A renamed string still compiles but
  // breaks the script texts below.
  t.Field("count", &Counter::count).Field("speed", &Counter::speed).Field("label", &Counter::label);
  t.Field("target", &Counter::target);
  t.Op("Add", &Counter::Add).Op("Rename", &Counter::Rename).Op("DropTarget", &Counter::DropTarget);
}

// A subtype, so that find and call see base types too.
class FastCounter : public Counter {
  SP_COMPONENT(FastCounter)
 public:
  bool turbo = true;
};
// The base named here lets a Counter.Rename call reach a FastCounter. The reverse fails, as the
// FastCounter.Add case on Root/Item shows.
SP_DEFINE_COMPONENT(FastCounter, Counter)
void FastCounter::Reflect(TypeBuilder<FastCounter>& t) { t.Field("turbo", &FastCounter::turbo); }

// Screenshots are recorded, not drawn: the real surface is tested through the binary.
struct RecordingFrontEnd : platform::FrontEnd {
  int polls = 0, presents = 0;
  // Number of the poll at which the platform closes. Polls count up from 1, so -1 is not reached.
  int closeAfterPolls = -1;
  std::vector<std::string> shots;
  // Answers false on that one poll only: with 5, the first four polls go on and the fifth ends the
  // run.
  bool PollEvents() override { return ++polls != closeAfterPolls; }
  void Present(World&) override { ++presents; }
  bool Screenshot(World&, const std::string& file, std::string& err) override {
    // A path containing /nowhere/ is how a script makes a screenshot fail, to see the text of err
    // reach the script error.
    if (file.find("/nowhere/") != std::string::npos) {
      err = "cannot write " + file;
      return false;
    }
    shots.push_back(file);
    return true;
  }
};

// The pointer events each frame saw, as the event system gets them.
struct PointerLog : WorldSystem {
  struct Seen {
    int64_t frame;
    Input::Kind kind;
    Vec2 pos;
  };
  std::vector<Seen> seen;
  void PointerPhase() override {
    // The events belong to the current frame, so they are copied out along with its number; from
    // that a test can tell that two events did not share a step.
    for (auto& e : Input::FrameEvents()) seen.push_back({Time::frameCount, e.kind, e.pos});
  }
};

// Initialising this constant registers both scenes before main runs; its value carries nothing.
// The builders run later, when a scene is loaded.
const bool kScene = [] {
  World::RegisterScene("RunnerTestScene", [] {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("Item", root);
    a->AddComponent<Counter>();
    // Two children with the same name give the paths Root/Item and Root/Item[1].
    GameObject* b = GameObject::Create("Item", root);
    b->AddComponent<FastCounter>()->count = 5;
    b->transform().SetLocalPosition({1, 2, 0});
    GameObject* hidden = GameObject::Create("Hidden", root);
    hidden->AddComponent<Counter>();
    // Hidden has a Counter as well, so find leaves it out for being inactive and not for lacking
    // the type.
    hidden->SetActive(false);
    a->GetComponent<Counter>()->target = b;
  });
  World::RegisterScene("RunnerOtherScene", [] { GameObject::Create("Other"); });
  return true;
}();

struct RunnerTest : ::testing::Test {
  void SetUp() override {
    world.LoadSceneNow("RunnerTestScene");
  }
  // Prefs are static and outlive the world; left in place they would show up in the next test's
  // answers.
  void TearDown() override { Prefs::DeleteAll(); }

  // Runs a script; returns the exit code, answers land in `answers`.
  int Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    // A new Runner each time starts the line numbers at 1 again, while world and frontEnd keep
    // their state.
    Runner runner(world, frontEnd, out, 1.0 / 60);
    int code = runner.Run(in, err);
    answers.clear();
    std::istringstream lines(out.str());
    // Each output line has to be one whole JSON value, since parse throws on anything else and so
    // fails the test.
    for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
    error = err.str();
    return code;
  }

  World world;
  RecordingFrontEnd frontEnd;
  std::vector<Json> answers;
  std::string error;
};

}  // namespace

// Under a full-screen ad the game is suspended: `wait` still runs its steps, which move real
// time only, and `time` says so.
TEST_F(RunnerTest, TimeAnswersWhetherTheGameIsSuspended) {
  world.SetSuspended(true);
  ASSERT_EQ(Run("wait 1\ntime\n"), 0) << error;
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["suspended"], true);
  EXPECT_EQ(answers[0]["time"], 0.0);
  EXPECT_NEAR(answers[0]["unscaledTime"].get<double>(), 1, 1e-5);
  // The 60 steps still count as frames although game time stays at 0.
  EXPECT_EQ(answers[0]["frame"], 60);
}

TEST_F(RunnerTest, StepsFollowTheFixedStepAndTimeAnswersWithFrameAndScale) {
  ASSERT_EQ(Run("wait 0.5\nframes 3\ntimescale 0.5\nwait 0.1\ntime\n"), 0) << error;
  ASSERT_EQ(answers.size(), 1u);
  const Json& t = answers[0];
  EXPECT_EQ(t["frame"], 30 + 3 + 6);
  EXPECT_NEAR(t["unscaledTime"].get<double>(), 39 / 60.0, 1e-5);
  // 33 steps at full scale and 6 at half make 33/60 + 3/60 = 0.6 s of game time, against 0.65 s of
  // real time.
  EXPECT_NEAR(t["time"].get<double>(), 33 / 60.0 + 3 / 60.0, 1e-5);
  EXPECT_EQ(t["timeScale"], 0.5);
  EXPECT_EQ(t["suspended"], false);
  EXPECT_EQ(frontEnd.presents, 39);
  EXPECT_EQ(platform::script::StepsFor(0.5, 1.0 / 60), 30);
  // 0.01 s is 0.6 of a step and rounds up, so a short wait does advance; a wait of 0 takes no
  // step.
  EXPECT_EQ(platform::script::StepsFor(0.01, 1.0 / 60), 1);
  EXPECT_EQ(platform::script::StepsFor(0, 1.0 / 60), 0);
}

TEST_F(RunnerTest, PointerCommandsStepThemselvesAndNeverShareAStep) {
  // Nothing else adds PointerLog to the world, so it has to be asked for before the run for the
  // first press to be recorded.
  auto& log = world.Get<PointerLog>();
  using K = Input::Kind;
  ASSERT_EQ(Run("tap 10 20\n"
                "drag 0 0 90 30 0.05\n"
                "press 5 5\nmove 6 7\nrelease 8 9\n"
                "click Root/Item[1]\n"),
            0)
      << error;
  struct Want {
    int64_t frame;
    K kind;
    Vec2 pos;
  };
  // Each step of the drag covers a third of the way, (30, 10). Item[1] stands at (1, 2), which
  // gives 540 + 192 = 732 across and 960 - 2 * 192 = 576 down.
  const Want want[] = {
      {1, K::Press, {10, 20}},  {2, K::Release, {10, 20}},  // tap: press, one step, release
      {3, K::Press, {0, 0}},    {4, K::Move, {30, 10}},     // drag: 0.05 s is three steps of moves
      {5, K::Move, {60, 20}},   {6, K::Move, {90, 30}},     {7, K::Release, {90, 30}},
      {8, K::Press, {5, 5}},    {9, K::Move, {6, 7}},       {10, K::Release, {8, 9}},
      {11, K::Press, {732, 576}}, {12, K::Release, {732, 576}},  // click: the object's screen point
  };
  // A shorter log has to end the test here, because the loop indexes it by the length of want.
  ASSERT_EQ(log.seen.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(log.seen[i].frame, want[i].frame) << i;
    EXPECT_EQ(log.seen[i].kind, want[i].kind) << i;
    EXPECT_NEAR(log.seen[i].pos.x, want[i].pos.x, 1e-3) << i;
    EXPECT_NEAR(log.seen[i].pos.y, want[i].pos.y, 1e-3) << i;
  }
  EXPECT_EQ(Time::frameCount, 12);
}

TEST_F(RunnerTest, CallSetAndDumpWorkOnReflectedComponents) {
  ASSERT_EQ(Run("call Root/Item Counter.Add 4\n"
                "call Root/Item[1] Counter.Rename \"two words\"\n"
                "set Root/Item Counter.speed 2.5\n"
                "set Root/Item[1] FastCounter.turbo false\n"
                "dump Root/Item\n"
                "dump Root/Item[1]\n"),
            0)
      << error;
  ASSERT_EQ(answers.size(), 2u);
  const Json& a = answers[0]["object"];
  EXPECT_EQ(a["name"], "Item");
  EXPECT_EQ(a["path"], "Root/Item");
  EXPECT_EQ(a["active"], true);
  EXPECT_EQ(a["activeInHierarchy"], true);
  EXPECT_EQ(a["tag"], "Untagged");
  EXPECT_EQ(a["layer"], 0);
  EXPECT_EQ(a["components"][0]["type"], "Counter");
  EXPECT_EQ(a["components"][0]["enabled"], true);
  EXPECT_EQ(a["components"][0]["fields"]["count"], 4);
  EXPECT_EQ(a["components"][0]["fields"]["speed"], 2.5);
  EXPECT_EQ(a["components"][0]["fields"]["target"], "Root/Item[1]");  // references by path
  const Json& b = answers[1]["object"];
  EXPECT_EQ(b["path"], "Root/Item[1]");
  EXPECT_EQ(b["local"], Json::parse("[1,2,0]"));
  EXPECT_EQ(b["world"], Json::parse("[1,2,0]"));
  EXPECT_EQ(b["scale"], Json::parse("[1,1,1]"));
  // World (1,2) with the default camera: 192 px per unit from the centre of 1080x1920.
  EXPECT_EQ(b["screen"], Json::parse("[732,576]"));
  const Json& f = b["components"][0]["fields"];
  EXPECT_EQ(b["components"][0]["type"], "FastCounter");
  EXPECT_EQ(f["label"], "two words");
  EXPECT_EQ(f["count"], 5);       // base fields are listed with the type's own
  EXPECT_EQ(f["turbo"], false);
  // The field is a float: widened to a double it would print as 0.10000000149011612 and fail this
  // comparison.
  EXPECT_EQ(f["speed"], 0.1);     // floats print by their shortest spelling
}

TEST_F(RunnerTest, DumpOfTheSceneListsEveryRootWithInactiveChildren) {
  world.Build([] { DontDestroyOnLoad(GameObject::Create("Kept")); });
  ASSERT_EQ(Run("dump\nload RunnerOtherScene\ndump\nscene\n"), 0) << error;
  ASSERT_EQ(answers.size(), 3u);
  const Json& first = answers[0]["objects"];
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["name"], "Root");
  ASSERT_EQ(first[0]["children"].size(), 3u);
  EXPECT_EQ(first[0]["children"][2]["name"], "Hidden");
  EXPECT_EQ(first[0]["children"][2]["active"], false);
  const Json& second = answers[1]["objects"];
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]["name"], "Kept");   // kept across the load
  EXPECT_EQ(second[1]["name"], "Other");
  EXPECT_EQ(answers[2], Json::parse(R"({"scene":"RunnerOtherScene"})"));
}

TEST_F(RunnerTest, PathsStayTrueWhileADestroyedSiblingAwaitsTheFrameEnd) {
  world.Build([&] {
    GameObject* root = world.FindPath("Root");
    // The new child is Root/Item[2] at first. The first Item is then made its own target, so that
    // DropTarget destroys the object it runs on.
    GameObject::Create("Item", root)->AddComponent<Counter>()->label = "third";
    world.FindPath("Root/Item")->GetComponent<Counter>()->target = world.FindPath("Root/Item");
  });
  // The first Item destroys itself; until the next step the others must still be found by
  // the paths the dump gives them.
  ASSERT_EQ(Run("call Root/Item Counter.DropTarget\ndump Root\n"), 0) << error;
  // Copied, not referenced, because each Run() below clears answers.
  const Json kids = answers.at(0)["object"]["children"];
  ASSERT_EQ(kids.size(), 3u);
  for (const Json& k : kids) {
    ASSERT_EQ(Run("dump \"" + k["path"].get<std::string>() + "\"\n"), 0) << error;
    EXPECT_EQ(answers.at(0)["object"], k) << k["path"];
  }
  EXPECT_EQ(kids[0]["path"], "Root/Item");
  // Third in the list but [1] in its path: the index counts only siblings named Item, and Hidden
  // lies between them.
  EXPECT_EQ(kids[2]["path"], "Root/Item[1]");
  EXPECT_EQ(kids[2]["components"][0]["fields"]["label"], "third");
}

TEST_F(RunnerTest, FindListsActiveObjectsOfATypeOrItsSubtypesInListingOrder) {
  ASSERT_EQ(Run("find Counter\nfind FastCounter\nfind Nothing\n"), 0) << error;
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], Json::parse(R"({"find":"Counter","paths":["Root/Item","Root/Item[1]"]})"));
  EXPECT_EQ(answers[1], Json::parse(R"({"find":"FastCounter","paths":["Root/Item[1]"]})"));
  EXPECT_EQ(answers[2], Json::parse(R"({"find":"Nothing","paths":[]})"));
}

TEST_F(RunnerTest, PrefsEventsLogAndScreenshotAnswers) {
  Log::SetEcho(false);
  // Logged before the script takes any step, hence the t of 0 in the answers.
  Log::Debug("hello");
  Log::Error("oops");
  Log::SetEcho(true);
  Analytics::LogEvent("LevelStart");
  ASSERT_EQ(Run("pref-set Coins int 12\npref-set Volume float 0.3\npref-set Name text \"Ann Lee\"\n"
                "pref-set Gone int 1\npref-del Gone\nprefs\nevents\nlog\nscreenshot out/a.png\n"),
            0)
      << error;
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0], Json::parse(R"({"prefs":{"Coins":12,"Name":"Ann Lee","Volume":0.3}})"));
  // JSON equality treats 12 and 12.0 as equal, so the integer type needs its own check.
  EXPECT_TRUE(answers[0]["prefs"]["Coins"].is_number_integer());
  EXPECT_EQ(answers[1], Json::parse(R"({"events":[{"t":0,"event":"LevelStart"}]})"));
  EXPECT_EQ(answers[2], Json::parse(R"({"log":[{"t":0,"level":"debug","text":"hello"},)"
                                    R"({"t":0,"level":"error","text":"oops"}]})"));
  EXPECT_EQ(answers[3], Json::parse(R"({"screenshot":"out/a.png"})"));
  EXPECT_EQ(frontEnd.shots, std::vector<std::string>{"out/a.png"});
  // Read through Prefs itself, to show that the command reached the store and not only the
  // runner's answer.
  EXPECT_EQ(Prefs::GetInt("Coins"), 12);
  EXPECT_FALSE(Prefs::HasKey("Gone"));
}

TEST_F(RunnerTest, FailuresStopTheRunWithTheLineNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"scene\nfly 1\nscene\n", "script line 2: unknown command 'fly'"},
      {"wait 0\n\n# note\ncall Root/Nope Counter.Add 1\n", "script line 4: no object at 'Root/Nope'"},
      {"call Root Counter.Add 1\n", "script line 1: 'Root' has no Counter component"},
      {"call Root/Item Counter.Jump\n", "script line 1: call Counter.Jump: Counter has no operation Jump"},
      {"call Root/Item Counter.Add\n", "script line 1: call Counter.Add: Add takes 1 argument(s), got 0"},
      {"call Root/Item Counter.Add x\n", "script line 1: call Counter.Add: bad argument for Add"},
      {"call Root/Item FastCounter.Add 1\n", "script line 1: 'Root/Item' has no FastCounter component"},
      {"set Root/Item Counter.colour 1\n", "script line 1: Counter has no field 'colour'"},
      {"set Root/Item Counter.count many\n", "script line 1: cannot set Counter.count to 'many'"},
      {"set Root/Item Counter.target Root/Nope\n", "script line 1: cannot set Counter.target to 'Root/Nope'"},
      {"load Nowhere\n", "script line 1: no scene named 'Nowhere'"},
      {"dump Root/Nope\n", "script line 1: no object at 'Root/Nope'"},
      {"click Root/Nope\n", "script line 1: no object at 'Root/Nope'"},
      {"click Root/Hidden\n", "script line 1: 'Root/Hidden' is inactive, nothing there to click"},
      {"screenshot /nowhere/a.png\n", "script line 1: cannot write /nowhere/a.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 2) << c.script;
    EXPECT_EQ(error, std::string(c.error) + "\n") << c.script;
  }
  // Lines before the failure ran and answered; nothing after it did.
  EXPECT_EQ(Run("scene\nframes 2\nfly\nscene\n"), 2);
  EXPECT_EQ(answers.size(), 1u);
  // Frames count from the start of the test. The cases above take no step, "wait 0" included, so
  // these are the two from this script.
  EXPECT_EQ(Time::frameCount, 2);
}

TEST_F(RunnerTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
  // The last escape ends at the s, which is no hex digit; a word starting with a to f would lose
  // that letter to it.
  ASSERT_EQ(Run("\xEF\xBB\xBFscene\n"), 0) << error;
  EXPECT_EQ(answers.size(), 1u);
  // Anywhere else the mark is part of the word, so the second line is an unknown command.
  EXPECT_EQ(Run("scene\n\xEF\xBB\xBFscene\n"), 2);
}

TEST_F(RunnerTest, QuitAndAClosingPlatformEndTheRunCleanly) {
  EXPECT_EQ(Run("scene\nquit\nscene\nfly\n"), 0) << error;
  EXPECT_EQ(answers.size(), 1u);
  // The fifth poll from here reports closing before its step is made, so only four frames are
  // added.
  frontEnd.closeAfterPolls = frontEnd.polls + 5;
  int64_t before = Time::frameCount;
  EXPECT_EQ(Run("wait 10\nscene\n"), 0) << error;
  EXPECT_EQ(Time::frameCount - before, 4);
  EXPECT_TRUE(answers.empty());
}

// A wait or a drag longer than a 64-bit step count holds is a script error; before, the step
// count wrapped and the line advanced nothing and said nothing.
TEST_F(RunnerTest, AWaitTooLongToCountIsAScriptError) {
  struct Case {
    const char* script;
    int code;
    const char* error;
  } cases[] = {
      {"wait 3e38\ntime\n", 2, "script line 1: wait: 3e+38 seconds at a step of 0.0166667 seconds are more steps than can be counted\n"},
      {"wait 1.6e17\ntime\n", 2, "script line 1: wait: 1.6e+17 seconds at a step of 0.0166667 seconds are more steps than can be counted\n"},
      {"time\ndrag 0 0 5 5 3e38\n", 2, "script line 2: drag: 3e+38 seconds at a step of 0.0166667 seconds are more steps than can be counted\n"},
      {"wait 0.05\ntime\n", 0, ""},
  };
  for (const Case& c : cases) {
    Time::Reset();
    EXPECT_EQ(Run(c.script), c.code) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
  EXPECT_EQ(platform::script::StepsFor(3e38, 1.0 / 60), -1);
  // 1.5e17 s at 60 steps a second is 9.0e18 and still fits 64 bits, whose top is about 9.22e18;
  // the 1.6e17 of the cases gives 9.6e18 and does not.
  EXPECT_GT(platform::script::StepsFor(1.5e17, 1.0 / 60), int64_t(8.9e18));
}

namespace {
// Feeds `chunks` into a socket from a thread (so its buffer never blocks the reader's side)
// and collects what the reader makes of it.
std::vector<std::string> ReadAll(const std::vector<std::string>& chunks, size_t maxLine, bool& tooLong) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return {};
  std::thread writer([&] {
    for (auto& c : chunks)
      for (size_t done = 0; done < c.size();) {
        // send may take only part of a chunk, so the loop goes on from done. MSG_NOSIGNAL turns
        // writing to a closed reader into an error return; without it SIGPIPE would kill the test
        // process.
        ssize_t n = ::send(fds[1], c.data() + done, c.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += size_t(n);
      }
    ::close(fds[1]);
  });
  platform::script::FdLineReader reader(fds[0], -1, maxLine);
  std::vector<std::string> lines;
  std::string line;
  tooLong = false;
  for (;;) {
    auto r = reader.Read(line);
    if (r == Runner::Next::Line) lines.push_back(line);
    if (r == Runner::Next::TooLong) tooLong = true;
    if (r != Runner::Next::Line) break;
  }
  ::close(fds[0]);  // a writer still going after TooLong gets EPIPE and ends
  // Joined only after the reading end is closed: a writer blocked on a full buffer would otherwise
  // wait for good. The thread also uses fds and chunks by reference, so it must end before this
  // returns.
  writer.join();
  return lines;
}
}  // namespace

TEST(FdLineReader, SplitsLinesWhereverTheChunksEndAndStopsALineOverTheCap) {
  // One run of 200000 bytes fits the 300000 cap; a second one with no newline between them passes
  // it.
  const std::string big(200000, 'x');
  struct Case {
    std::vector<std::string> chunks;
    size_t maxLine;
    std::vector<std::string> lines;
    bool tooLong;
  } cases[] = {
      {{"scene\ntime\n"}, 100, {"scene", "time"}, false},
      {{"sc", "ene\nti", "me"}, 100, {"scene", "time"}, false},  // the last line without its newline
      {{"\n\n", "a\n"}, 100, {"", "", "a"}, false},
      {{"12345\n"}, 5, {"12345"}, false},                        // exactly the cap
      {{"ok\n123456\nnever\n"}, 5, {"ok"}, true},                // one byte over
      {{"ok\n", "123", "456"}, 5, {"ok"}, true},                 // over before any newline came
      {{big + "\n", "scene\n"}, 300000, {big, "scene"}, false},  // a long line among short ones
      {{big, big, big}, 300000, {}, true},                       // never held past the cap
  };
  for (const Case& c : cases) {
    bool tooLong = false;
    auto lines = ReadAll(c.chunks, c.maxLine, tooLong);
    EXPECT_EQ(lines, c.lines) << c.chunks[0].substr(0, 20);
    EXPECT_EQ(tooLong, c.tooLong) << c.chunks[0].substr(0, 20);
  }
}

// The error line quotes the script; a terminal escape in it reaches the terminal written out.
TEST_F(RunnerTest, AScriptErrorShowsControlCharactersWrittenOut) {
  EXPECT_EQ(Run("click \"\x1b]0;title\x07\"\n"), 2);
  // The doubled backslash makes this the four visible characters \x1b instead of the escape byte.
  EXPECT_EQ(error, "script line 1: no object at '\\x1b]0;title\\x07'\n");
}
