/*
 * Holds the gameplay data loader to two promises: the shipped file loads with enough boards in it,
 * and a faulty text is refused with a message that leads to the fault. Good data goes through
 * LoadGameplayData, which reads a path, and the faulty texts go straight to ParseGameplayData,
 * which takes the text and a name to show in messages. Both give a result that tests false on
 * failure and put the reason in the caller's error string.
 */
#include <gtest/gtest.h>

#include "scenes/data/BoardData.h"

using namespace scenes;

TEST(BoardData, ShippedFileLoadsAndCoversEveryTypeInTheMainPool) {
  std::string err;
  auto d = LoadGameplayData(std::string(SHELFPOP_SOURCE_DIR) + "/data/gameplay.json", err);
  ASSERT_TRUE(d) << err;
  // The difficulty's enum value is the index, so the array needs a slot for each value a board can
  // carry.
  bool covered[6] = {};
  int easy = 0, main = 0;
  for (auto& b : d->boards) {
    (b.easyPool ? easy : main)++;
    // An easy-pool board does not count as cover: a difficulty found only in the easy pool leaves
    // its flag false and fails the loop below.
    if (!b.easyPool) covered[int(b.levelDifficulty)] = true;
  }
  EXPECT_GE(easy, 3);
  EXPECT_GE(main, 6);
  for (bool c : covered) EXPECT_TRUE(c);
}

TEST(BoardData, BadFilesNameTheFieldAndWhatIsWrong) {
  // The three valid pieces the cases are built from. The row asks for 4 boxes and the shelves give
  // 2 + 2, while 2 kinds leave boxes free. A case swaps out one piece, so the fault it plants is
  // the one reported.
  const std::string row = R"({"levelType":"EasyC1","numberOfBoxes":4,"uniqueItems":[2]})";
  const std::string easy = R"({"name":"A","pool":"easy","levelDifficulty":"EasyC1","shelves":[2,2]})";
  const std::string main = R"({"name":"B","pool":"main","levelDifficulty":"EasyC1","shelves":[2,2]})";
  // Both arguments are pasted in as they are, so a caller listing two boards has to put the comma
  // between them.
  auto file = [](std::string rows, std::string boards) {
    return "{\"levelMatrix\":[" + rows + "],\"boards\":[" + boards + "]}";
  };
  struct Case {
    std::string text, expect;
  };
  // The large box counts are picked for what a careless narrowing would make of them. 4294967300
  // is 2^32 + 4 and 9223372036854775812 is 2^63 + 4, so the low 32 bits of both read 4, a valid
  // count; those of -9223372036854775807 read 1. The message must quote the number as written.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"comboDuration": 1e99999})", "not valid JSON"},
      {"[]", "the top level must be an object"},
      {R"({"boards":[]})", "levelMatrix: missing"},
      {file(R"({"levelType":"Easy","numberOfBoxes":4,"uniqueItems":[2]})", easy + "," + main), "levelMatrix[0].levelType: must be one of"},
      {file(R"({"levelType":"EasyC1","numberOfBoxes":4,"uniqueItems":[4]})", easy + "," + main), "levelMatrix[0].uniqueItems[0]: 4 kinds leave no free box"},
      {file(R"({"levelType":"EasyC1","numberOfBoxes":"4","uniqueItems":[2]})", easy + "," + main), "levelMatrix[0].numberOfBoxes: must be a whole number"},
      // Numbers past the signed 64-bit range arrive unsigned; none of them wraps to a small one.
      {file(R"({"levelType":"EasyC1","numberOfBoxes":18446744073709551615,"uniqueItems":[2]})", easy + "," + main),
       "levelMatrix[0].numberOfBoxes: 18446744073709551615 is outside 1..40"},
      {file(R"({"levelType":"EasyC1","numberOfBoxes":9223372036854775812,"uniqueItems":[2]})", easy + "," + main),
       "levelMatrix[0].numberOfBoxes: 9223372036854775812 is outside 1..40"},
      {file(R"({"levelType":"EasyC1","numberOfBoxes":4294967300,"uniqueItems":[2]})", easy + "," + main),
       "levelMatrix[0].numberOfBoxes: 4294967300 is outside 1..40"},
      {file(R"({"levelType":"EasyC1","numberOfBoxes":-9223372036854775807,"uniqueItems":[2]})", easy + "," + main),
       "levelMatrix[0].numberOfBoxes: -9223372036854775807 is outside 1..40"},
      {file(row, easy), "both the easy and the main pool"},
      {file(row, easy + "," + R"({"name":"B","pool":"main","levelDifficulty":"HardC1","shelves":[2,2]})"), "boards[1].levelDifficulty: no levelMatrix row for HardC1"},
      {file(row, easy + "," + R"({"name":"B","pool":"main","levelDifficulty":"EasyC1","shelves":[1,2]})"), "boards[1].shelves: 3 boxes cannot hold"},
      {file(row, R"({"name":"A","pool":"easy","levelDifficulty":"EasyC1","shelves":[3,2]})" "," + main), "boards[0].shelves: a retry replays on \"B\""},
      {file(row, easy + "," + R"({"name":"A","pool":"main","levelDifficulty":"EasyC1","shelves":[2,2]})"), "boards[1].name: \"A\" is used twice"},
      {file(row, easy + "," + R"({"name":"B","pool":"side","levelDifficulty":"EasyC1","shelves":[2,2]})"), "boards[1].pool: must be"},
      {file(row, R"({"name":"A","pool":"easy","levelDifficulty":"EasyC1","shelves":[2,2],"fromLevel":0})" "," + main), "boards[0].fromLevel: 0 is outside 1..100000"},
      {file(row, R"({"name":"A","pool":"easy","levelDifficulty":"EasyC1","shelves":[2,2],"fromLevel":3})" "," + main), "no easy board opens at level 1"},
      // A misspelt key is refused, not silently left at its default.
      {R"({"comboDuraton":3,"levelMatrix":[)" + row + R"(],"boards":[)" + easy + "," + main + "]}", "comboDuraton: unknown field"},
      {file(R"({"levelType":"EasyC1","numberOfBoxes":4,"uniqueItem":[2]})", easy + "," + main), "levelMatrix[0].uniqueItem: unknown field"},
      {file(row, easy + "," + R"({"name":"B","pool":"main","levelDifficulty":"EasyC1","shelves":[2,2],"tme":90})"), "boards[1].tme: unknown field"},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(ParseGameplayData(c.text, "boards.json", err)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message begins with the name handed to the parser.
    EXPECT_EQ(err.rfind("boards.json: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err << "\nwanted: " << c.expect;
  }
  std::string err;
  // A file that cannot be opened is reported under the full path, with the system's own reason in
  // brackets.
  EXPECT_FALSE(LoadGameplayData("/nonexistent/gameplay.json", err));
  EXPECT_EQ(err, "/nonexistent/gameplay.json: cannot be read (No such file or directory)");
}
