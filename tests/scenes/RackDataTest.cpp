/*
 * Checks the rack levels as data and as puzzles. LoadRackLevels supplies the shipped levels,
 * PuzzleOf turns a level into a position, and SolveRacks finds the moves that win it, which are
 * then measured against the countdown and replayed one by one. SameRacks, the comparison of two
 * positions, is tried on small changes to a hand-made one. The last test hands faulty texts to
 * ParseRackLevels and looks for the field and the reason in the message.
 */
#include <gtest/gtest.h>

#include "automation/RackSolver.h"
#include "scenes/data/RackData.h"

using namespace scenes;

namespace {
// A failed load is recorded with EXPECT, because ASSERT cannot be used in a function that returns
// a value. The caller then gets an empty list, so a test that only loops over the levels would
// check nothing further.
std::vector<RackLevel> Shipped() {
  std::string err;
  auto l = LoadRackLevels(std::string(SHELFPOP_SOURCE_DIR) + "/data/rack-levels.json", err);
  EXPECT_TRUE(l) << err;
  return l ? *l : std::vector<RackLevel>{};
}
}  // namespace

TEST(RackData, ShippedLevelsAreNumberedUseEveryVersionAndEverySetPiece) {
  auto levels = Shipped();
  ASSERT_GE(levels.size(), 12u);
  // The dragging, rack version and shuffle counts go up once per level, but spare, match and locks
  // go up once per rack: a single level with two spare racks already meets the minimum of 2.
  int olderDrag = 0, newerDrag = 0, olderRacks = 0, spare = 0, match = 0, locks = 0, shuffle = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    auto& l = levels[i];
    // Names count from 1 and follow the order in the file, so inserting or moving a level means
    // renumbering those after it.
    EXPECT_EQ(l.name, "RackLevel" + std::to_string(i + 1));
    (l.newerDragging ? newerDrag : olderDrag)++;
    olderRacks += l.newerRacks ? 0 : 1;
    // A negative shuffleRack stands for a level without a shuffle; rack 0 is a valid choice and
    // counts.
    shuffle += l.shuffleRack >= 0;
    for (auto& r : l.racks) {
      spare += r.spare;
      match += !r.match.empty();
      locks += !r.locked.empty();
    }
  }
  // Most levels play with the reporting controller and the newer racks.
  EXPECT_GT(olderDrag, int(levels.size()) / 2);
  EXPECT_GE(newerDrag, 1);
  EXPECT_GE(olderRacks, 1);
  EXPECT_GE(spare, 2);
  EXPECT_GE(match, 2);
  EXPECT_GE(locks, 2);
  EXPECT_GE(shuffle, 2);
}

// Every level can be won in its countdown at a calm four seconds a move, and the countdown
// stays tight.
TEST(RackData, EveryShippedLevelIsSolvableInItsTime) {
  int lastMoves = 0;
  for (auto& l : Shipped()) {
    SCOPED_TRACE(l.name);
    auto moves = SolveRacks(PuzzleOf(l));
    ASSERT_TRUE(moves);
    // Together the two bounds give a window. A level solved in 10 moves needs a countdown of 40 to
    // 90 seconds: 10 * 4 at the least, 10 * 6 + 30 at the most. Changing a level's racks can
    // change its move count and so shift both ends.
    EXPECT_LE(float(moves->size()) * 4.f, l.time) << moves->size() << " moves";
    EXPECT_LE(l.time, float(moves->size()) * 6.f + 30) << "countdown too loose for " << moves->size() << " moves";
    lastMoves = int(moves->size());
  }
  // After the loop this holds the move count of the last level, which must need at least 9. It is
  // still 0 if no level was loaded, and fails then too.
  EXPECT_GT(lastMoves, 8);
}

// The autoplayer keeps to its plan while the racks read the same as the plan's next position;
// order inside a rack is no difference, anything the rules see is.
TEST(RackData, SamePositionIgnoresOnlyTheOrderInsideARack) {
  RackPuzzle base;
  base.racks = {{{0, 1, -1}, {false, true, false}}, {{1, 0, 0}, {false, false, false}}};
  base.clearsNeeded = 2;
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(RackPuzzle&);
    bool same;
  };
  // The reordering turns the second rack from 1, 0, 0 into 0, 1, 0, with the same contents. The
  // swap exchanges the first slots of both racks, leaving 1, 1, -1 and 0, 0, 0, so the contents of
  // each rack differ.
  const Case cases[] = {
      {"reordered inside a rack", [](RackPuzzle& p) { p.racks[1].slots = {0, 1, 0}; }, true},
      {"a bottle in another rack", [](RackPuzzle& p) { std::swap(p.racks[0].slots[0], p.racks[1].slots[0]); }, false},
      {"one more lock", [](RackPuzzle& p) { p.racks[0].locked[0] = true; }, false},
      {"a rack closed", [](RackPuzzle& p) { p.racks[1].closed = true; }, false},
      {"a clear counted", [](RackPuzzle& p) { p.clearsNeeded = 1; }, false},
  };
  for (const Case& c : cases) {
    // Each change is made to a fresh copy, so the cases do not build on one another.
    RackPuzzle p = base;
    c.change(p);
    EXPECT_EQ(SameRacks(base, p), c.same) << c.what;
  }
  // A plan played move by move on the puzzle ends with every clear made.
  for (auto& l : Shipped()) {
    // The position is solved and then played from the same start. Each move has to be legal in the
    // position left by the moves before it, not just in the opening one.
    RackPuzzle p = PuzzleOf(l);
    auto moves = SolveRacks(p);
    ASSERT_TRUE(moves) << l.name;
    for (auto& m : *moves) {
      ASSERT_TRUE(p.Legal(m)) << l.name;
      p.Apply(m);
    }
    // Clears are counted down towards 0, and a plan that makes more than were asked for may end
    // below it.
    EXPECT_LE(p.clearsNeeded, 0) << l.name;
  }
}

TEST(RackData, BadFilesNameTheFieldAndWhatIsWrong) {
  // The extra fields land between wincount and racks, so they must bring their own trailing comma.
  // The cases that replace 12 characters at offset 19 rely on this exact text: the quoted name
  // "RackLevel1" starts there and is 12 characters long. Altering anything before the name breaks
  // them.
  auto level = [](std::string racks, std::string extra = "") {
    return R"({"levels":[{"name":"RackLevel1","time":60,"wincount":1,)" + extra + R"("racks":[)" + racks + "]}]}";
  };
  // Three bottles of one kind on two racks of 3 slots: just enough to fill one rack, which matches
  // the wincount of 1.
  const std::string two = R"({"slots":["tall_red","tall_red",""]},{"slots":["tall_red","",""]})";
  struct Case {
    std::string text, expect;
  };
  const Case cases[] = {
      {"{", "f.json: not valid JSON"},
      {R"({"levels": 1e99999})", "f.json: not valid JSON"},
      {R"({"levels":[]})", "f.json: levels: must be a non-empty list"},
      {R"({"levels":[{"name":"Rack1","time":60,"wincount":1,"racks":[]}]})", "levels[0].name: \"Rack1\" must be RackLevel followed by its number"},
      // The name is the scene's: each of these would be a second name for one level.
      {level(two).replace(19, 12, "\"RackLevel 1\""), "levels[0].name: \"RackLevel 1\" must be RackLevel followed by"},
      {level(two).replace(19, 12, "\"RackLevel+1\""), "levels[0].name: \"RackLevel+1\" must be"},
      {level(two).replace(19, 12, "\"RackLevel01\""), "levels[0].name: \"RackLevel01\" must be"},
      {level(two).replace(19, 12, "\"RackLevel0\""), "levels[0].name: \"RackLevel0\" must be"},
      {level(two).replace(19, 12, "\"RackLevel1x\""), "levels[0].name: \"RackLevel1x\" must be"},
      {level(two).replace(19, 12, "\"RackLevel99999999999\""), "levels[0].name: \"RackLevel99999999999\" must be"},
      {level(two).replace(19, 12, "\"RackLevel\""), "levels[0].name: \"RackLevel\" must be"},
      {R"({"levels":[)" + [] {
         // The 49 entries carry nothing but a name, yet the error expected is the one about their
         // number, so the length of the list has to be judged before the fields missing from each
         // entry.
         std::string many;
         for (int i = 1; i <= 49; ++i) many += std::string(i > 1 ? "," : "") + R"({"name":"RackLevel)" + std::to_string(i) + "\"}";
         return many;
       }() + "]}",
       "f.json: levels: 49 levels, at most 48"},
      {level(R"({"slots":["tall_red","tall_red"]},{"slots":["tall_red","",""]})"), "levels[0].racks[0].slots: must list 3 slots"},
      {level(R"({"slots":["tall_red","tall_red","gold_bar"]},{"slots":["tall_red","",""]})"), "levels[0].racks[0].slots[2]: \"gold_bar\" is no bottle kind"},
      {level(R"({"slots":["tall_red","tall_red",""]},{"slots":["","",""]})"), "levels[0].racks: 2 bottles of tall_red do not fill whole racks"},
      {level(two, R"("dragging":"Mouse",)"), "levels[0].dragging: must be \"DraggedBottles\" or \"DraggedBottles2\""},
      {level(R"({"slots":["tall_red","tall_red",""],"locked":[2],"unlockBy":1},{"slots":["tall_red","",""]})"),
       "levels[0].racks[0].locked[0]: slot 2 holds no bottle to lock"},
      {level(R"({"slots":["tall_red","tall_red",""],"locked":[0],"unlockBy":0},{"slots":["tall_red","",""]})"),
       "levels[0].racks[0].unlockBy: a rack cannot wait for its own slots"},
      {level(R"({"slots":["tall_red","tall_red",""],"match":"jar_green"},{"slots":["tall_red","",""]})"),
       "levels[0].racks[0].match: too few jar_green bottles"},
      {level(R"({"slots":["tall_red","tall_red",""],"spare":true},{"slots":["tall_red","",""],"spare":true})"),
       "levels[0].wincount: 1 clears asked, but only 0 racks can clear"},
      {level(two + R"(,{"slots":["","",""]})", R"("shuffle":{"rack":1,"with":[0,2]},)"),
       "levels[0].shuffle.with[0]: the rotated racks must come after shuffle.rack"},
      {level(two, R"("rackVersion":"RackManager","shuffle":{"rack":0,"with":[1,1]},)"),
       "levels[0].shuffle.with[1]: the same rack twice"},
      {R"({"levels":[{"name":"RackLevel1","time":5,"wincount":1,"racks":[]}]})", "levels[0].time: must be 10 to 600 seconds"},
      // A misspelt key is refused, not silently left at its default.
      {R"({"level":[],"levels":[]})", "f.json: level: unknown field"},
      {level(two, R"("wincont":2,)"), "f.json: levels[0].wincont: unknown field"},
      {level(R"({"slots":["tall_red","tall_red",""],"spar":true},{"slots":["tall_red","",""]})"), "f.json: levels[0].racks[0].spar: unknown field"},
      {level(two + R"(,{"slots":["","",""]})", R"("shuffle":{"rack":0,"whith":[1,2]},)"), "f.json: levels[0].shuffle.whith: unknown field"},
  };
  for (auto& c : cases) {
    std::string err;
    auto r = ParseRackLevels(c.text, "f.json", err);
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(r);
    // The expected words may stand anywhere in the message, which is why some rows leave out the
    // file name and others include it.
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
  // A level asking for more clears than its racks can give is refused at load time.
  std::string err;
  // There are two racks, but three bottles can fill only one of them, so the limit comes from the
  // bottles and not from the number of racks.
  std::string text = R"({"levels":[{"name":"RackLevel1","time":60,"wincount":3,"racks":[)" + two + "]}]}";
  EXPECT_FALSE(ParseRackLevels(text, "f.json", err));
  EXPECT_EQ(err, "f.json: levels[0].wincount: 3 clears asked, but only 1 racks can clear");
}
