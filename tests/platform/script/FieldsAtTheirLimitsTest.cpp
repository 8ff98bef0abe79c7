// Fields and stored counters pushed to their limits through the runner, the way a QA script
// reaches them: the game must neither crash nor wrap a counter round, and the saved values
// must stay what a player could have earned.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../../support/RunnerOutcome.h"
#include "../../support/TempDir.h"

using Json = nlohmann::json;
using testsupport::RunnerOutcome;
using testsupport::TempDir;

namespace {

// Starts a new process of the real binary for each call and feeds it the script on standard input,
// so only dataDir can carry state from one call to the next. The tests below pass a new TempDir
// for each run, so each starts on a store of its own.
RunnerOutcome RunScript(const std::string& dataDir, const std::string& scene, const std::string& script) {
  return testsupport::RunBinary({SHELFPOP_BIN, "--headless", "--data-dir", dataDir, "--scene", scene, "--script", "-"}, script);
}

// The fields of the first component of that type in a dumped object.
Json Fields(const Json& answer, const std::string& type) {
  // The answer must come from a dump with a path, since that is the one with "object": operator[]
  // on a const Json does not add a missing key but requires it to exist.
  for (auto& c : answer["object"]["components"])
    if (c["type"] == type) return c["fields"];
  // A null Json makes a missing component fail the test instead of passing it: null compares
  // unequal to INT_MAX, and get<int>() on it throws.
  return Json();
}

// Scripts are text, so the limit is spliced in as digits, 2147483647. One plain increment beyond
// it would overflow a signed int.
const std::string kMax = std::to_string(INT_MAX);

}  // namespace

TEST(FieldsAtTheirLimits, RoutinesAutoplayersAndParticlesSurviveThem) {
  struct Case {
    const char* name;
    const char* scene;
    std::string script;
    // Gets only the lines that query commands printed. set, wait, call and tap print none, so
    // a.back() is the last dump or scene of the script.
    std::function<void(const std::vector<Json>&)> check;  // the answers after the run
  };
  const Case cases[] = {
      {"the loading dots' list replaced, emptied and shortened while their routine waits", "LoadingScene",
       "set Loading Loading_New.speed 0\n"
       "wait 0.3\n"
       "set Loading Loading_New.Dots \"[]\"\n"
       "wait 0.6\n"
       "set Loading Loading_New.Dots LoadingCanvas/Dots/Dot0,LoadingCanvas/Dots/Dot1,LoadingCanvas/Dots/Dot2\n"
       "wait 0.5\n"
       "set Loading Loading_New.Dots LoadingCanvas/Dots/Dot0\n"
       "wait 1\n"
       "scene\n",
       [](const std::vector<Json>& a) { EXPECT_EQ(a.back(), Json::parse(R"({"scene":"LoadingScene"})")); }},
      {"a rack without slots, then the rack autoplayer", "RackLevel1",
       "wait 0.3\n"
       "set RackCanvas/RackParent/Rack0 RackCore.emptySlots \"[]\"\n"
       "set RackCanvas/LevelController RackAutoPlayer.playing true\n"
       "wait 2\n"
       "scene\n",
       [](const std::vector<Json>& a) { EXPECT_EQ(a.back(), Json::parse(R"({"scene":"RackLevel1"})")); }},
      {"a particle system allowed INT_MAX particles, bursting INT_MAX at a rate of 1e30", "Scenes/GamPlayNew",
       "wait 0.3\n"
       "set TapEffect/Particles ParticleSystem.maxParticles " + kMax + "\n"
       "set TapEffect/Particles ParticleSystem.burstCount " + kMax + "\n"
       "set TapEffect/Particles ParticleSystem.emissionRate 1e30\n"
       "tap 540 300\n"
       "frames 2\n"
       "dump TapEffect/Particles\n",
       [](const std::vector<Json>& a) {
         Json f = Fields(a.back(), "ParticleSystem");
         EXPECT_EQ(f["maxParticles"], INT_MAX) << "the field keeps what was set";
         // Without this lower bound the next check would also pass for a system that emitted
         // nothing.
         EXPECT_GT(f["particleCount"].get<int>(), 0);
         // The live count has to stay far below the 2147483647 the field allows, so a huge setting
         // does not cost the memory it asks for.
         EXPECT_LE(f["particleCount"].get<int>(), 20000);
       }},
      {"the combo at INT_MAX, then one more match", "Scenes/GamPlayNew",
       "set GamePlayCanvas/LevelBar/ComboMeter ComboController.ComboCount " + kMax + "\n"
       "call GamePlayCanvas/LevelBar/ComboMeter ComboController.UpdateValue\n"
       "dump GamePlayCanvas/LevelBar/ComboMeter\n"
       "dump GamePlayCanvas/LevelBar/ComboText\n",
       [](const std::vector<Json>& a) {
         // a[0] is the dump of the meter and a[1] that of the text, in script order. A wrapped
         // count would show as "Combo x-2147483648".
         EXPECT_EQ(Fields(a[0], "ComboController")["ComboCount"], INT_MAX);
         EXPECT_EQ(Fields(a[1], "Text")["text"], "Combo x" + kMax);
       }},
      {"the goods autoplayer's counters at INT_MAX", "Scenes/GamPlayNew",
       "set GameplayManager AutoPlayer.idleFrames " + kMax + "\n"
       "set GameplayManager AutoPlayer.movesMade " + kMax + "\n"
       "set GameplayManager AutoPlayer.playing true\n"
       "wait 4\n"
       "dump GameplayManager\n",
       [](const std::vector<Json>& a) {
         Json f = Fields(a.back(), "AutoPlayer");
         // Equality turns down a wrapped counter and one reset to zero alike, after four seconds
         // of play.
         EXPECT_EQ(f["idleFrames"], INT_MAX);
         EXPECT_EQ(f["movesMade"], INT_MAX);
       }},
      {"the rack autoplayer's counters at INT_MAX", "RackLevel1",
       "set RackCanvas/LevelController RackAutoPlayer.idleFrames " + kMax + "\n"
       "set RackCanvas/LevelController RackAutoPlayer.movesMade " + kMax + "\n"
       "set RackCanvas/LevelController RackAutoPlayer.playing true\n"
       "wait 4\n"
       "dump RackCanvas/LevelController\n",
       [](const std::vector<Json>& a) {
         Json f = Fields(a.back(), "RackAutoPlayer");
         EXPECT_EQ(f["idleFrames"], INT_MAX);
         EXPECT_EQ(f["movesMade"], INT_MAX);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RunnerOutcome o = RunScript(dir.path, c.scene, c.script);
    ASSERT_EQ(o.code, 0) << o.err.substr(0, 4000);
    // The checks call back() or index the answers, which is undefined on an empty vector, so an
    // empty one has to end the test first.
    ASSERT_FALSE(o.answers.empty());
    c.check(o.answers);
  }
}

// A child index that is no index is no child: the path names no object, and the run says so.
TEST(FieldsAtTheirLimits, ANegativeChildIndexNamesNoObject) {
  // INT_MIN is here beside -1 because its negation does not fit an int, and the last path puts the
  // index on a child instead of a root.
  for (const char* path : {"Canvas[-2147483648]", "Canvas[-1]", "Canvas/Label[-2147483648]"}) {
    SCOPED_TRACE(path);
    TempDir dir;
    RunnerOutcome o = RunScript(dir.path, "Fixture", std::string("dump \"") + path + "\"\n");
    EXPECT_EQ(o.code, 2) << o.err.substr(0, 4000);
    EXPECT_NE(o.err.find(std::string("script line 1: no object at '") + path + "'"), std::string::npos) << o.err;
  }
}

// Every stored counter the game adds to stops at INT_MAX instead of turning negative.
TEST(FieldsAtTheirLimits, StoredCountersStopAtTheirTop) {
  struct Case {
    const char* name;
    const char* scene;
    std::vector<std::string> keys;  // set to INT_MAX first; must read INT_MAX afterwards
    std::string commands;
  };
  const Case cases[] = {
      {"a bundle bought with every stock full", "Scenes/GamPlayNew",
       {"TotalStars", "TotalHammers", "TotalRockets", "TotalSpins", "TotalTimeFreeze", "TotalTime"},
       "call GamePlayCanvas/StoreGamePlay StorePurchasing.PremiumBundle\n"},
      {"Next after the last level there can be", "Scenes/GamPlayNew", {"CurrentLevel"},
       "call GameplayManager NewGameManager.NextLevel\n"},
      {"boosters paid by a watched ad", "Scenes/GamPlayNew", {"TotalHammers", "TotalRockets", "TotalTimeFreeze", "TotalTime"},
       "call GameplayManager NewGameManager.TotalHammerAdd\n"
       "call GameplayManager NewGameManager.TotalShuffleAdd\n"
       "call GameplayManager NewGameManager.TotalFreezAdd\n"
       "call GameplayManager NewGameManager.TotaltimeAdd\n"},
      {"a rack win's bonus", "RackLevel1", {"TotalStars"},
       "set RackCanvas/LevelController GamePlayHandler.StarsReward 500\n"
       "call RackCanvas/LevelController GamePlayHandler.GiveStars\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // For the level case the script becomes: wait 0.3, pref-set CurrentLevel int 2147483647, the
    // NextLevel call, prefs. The values are stored after the wait, so what the scene does while
    // starting cannot change them before the commands run.
    std::string script = "wait 0.3\n";
    for (auto& k : c.keys) script += "pref-set " + k + " int " + kMax + "\n";
    script += c.commands + "prefs\n";
    RunnerOutcome o = RunScript(dir.path, c.scene, script);
    ASSERT_EQ(o.code, 0) << o.err.substr(0, 4000);
    ASSERT_FALSE(o.answers.empty());
    const Json& prefs = o.answers.back()["prefs"];
    // Exact equality refuses a wrapped value as well as one cut back to some lower top.
    for (auto& k : c.keys) EXPECT_EQ(prefs[k], INT_MAX) << k;
  }
}

// A negative rack time stock (a damaged or edited store) is an empty one: it grants no time.
TEST(FieldsAtTheirLimits, ANegativeRackTimeStockGrantsNothing) {
  // -1 is the value next to empty, and INT_MIN the one that overflows when code subtracts from it
  // or negates it.
  for (int stock : {-1, INT_MIN}) {
    SCOPED_TRACE(stock);
    TempDir dir;
    // The run starts in Splash so that the stock is in the store before the rack scene loads.
    RunnerOutcome o = RunScript(dir.path, "Splash",
                          "pref-set Timebottom int " + std::to_string(stock) +
                              "\n"
                              "load RackLevel1\n"
                              "wait 0.2\n"
                              "set RackCanvas/TopBar/TimerPill/TimerText TimmerScript.totalTime 30\n"
                              "call RackCanvas/LevelController GamePlayHandler.timeIncreaseByBar\n"
                              "dump RackCanvas/TopBar/TimerPill/TimerText\n"
                              "prefs\n");
    ASSERT_EQ(o.code, 0) << o.err.substr(0, 4000);
    ASSERT_EQ(o.answers.size(), 2u);
    // An added minute would read as 90. An upper bound is enough because a running clock may lower
    // the value but must not raise it.
    EXPECT_LE(Fields(o.answers[0], "TimmerScript")["totalTime"].get<double>(), 30.0) << "no minute was added";
    // The stock is neither spent, which would turn -1 into -2, nor rewritten to 0.
    EXPECT_EQ(o.answers[1]["prefs"]["Timebottom"], stock);
  }
}
