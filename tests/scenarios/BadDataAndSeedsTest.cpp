// Bad board data stops the game before anything is written; every board sets up for many
// seeds without a hang or a broken grid.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../support/TempDir.h"
#include "GameplayFixture.h"

extern char** environ;
using namespace engine;
using namespace game;

namespace {
// Runs the game headless on a data folder and expects it to stop at start with status 2.
void ExpectExitTwo(const std::string& data, const std::string& save, const std::string& errFile) {
  std::string cmd = "SHELFPOP_DATA_DIR='" + data + "' '" + SHELFPOP_BIN + "' --headless --data-dir '" + save +
                    "' 2>'" + errFile + "' </dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}
}  // namespace

TEST(BadData, ABrokenBoardFileNamesTheFieldExitsTwoAndWritesNothing) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  std::ifstream in(std::string(SHELFPOP_SOURCE_DIR) + "/data/gameplay.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto at = text.find("\"uniqueItems\": [2, 3]");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 21, "\"uniqueItems\": [2, 9]");
  std::ofstream(dir / "data/gameplay.json") << text;
  std::string save = dir / "save", errFile = dir / "err.txt";
  ExpectExitTwo(dir / "data", save, errFile);
  std::ifstream e(errFile);
  std::string line;
  std::getline(e, line);
  EXPECT_NE(line.find("gameplay.json: levelMatrix[0].uniqueItems[1]: 9 kinds leave no free box"), std::string::npos)
      << line;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(save) / "prefs.sqlite3"));
}

// A panel file is checked with the other data before the store opens: a designer's typo stops
// the game with the file, the object and the field.
TEST(BadData, ABrokenPanelFileNamesObjectAndFieldExitsTwoAndWritesNothing) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  fs::copy(std::string(SHELFPOP_SOURCE_DIR) + "/data", dir / "data", fs::copy_options::recursive);
  std::string path = dir / "data/panels/won.json";
  std::string text = testsupport::ReadFile(path);
  auto at = text.find("\"sprite\": \"sunburst\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 21, "\"sprite\": \"sunbust\"");
  testsupport::WriteFile(path, text);
  std::string save = dir / "save", errFile = dir / "err.txt";
  ExpectExitTwo(dir / "data", save, errFile);
  std::string err = testsupport::ReadFile(errFile);
  EXPECT_NE(err.find(path + ": LevelComplete/Panel/Sunburst: Image.sprite: bad value \"sunbust\""),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(fs::path(save) / "prefs.sqlite3"));
}

TEST(ManySeeds, EveryBoardOfBothPoolsSetsUpWholeKindsForManySeeds) {
  std::map<std::string, int> boardsSeen;
  for (int level : {1, 8})
    for (uint64_t seed = 1; seed <= 25; ++seed) {
      testsupport::GameplayScene sc(seed, level);
      LevelHolder* board = sc.Board();
      ASSERT_TRUE(board) << "seed " << seed;
      ++boardsSeen[board->gameObject()->name];
      std::map<std::string, int> kinds;
      for (ItemSlot* s : board->gameObject()->GetComponentsInChildren<ItemSlot>())
        if (s->Item()) ++kinds[s->Item()->GetComponent<Drag>()->ItemName()];
      ASSERT_FALSE(kinds.empty()) << board->gameObject()->name << " seed " << seed;
      // A kind can straddle the two layers, but the board as a whole holds whole triples.
      for (auto& [k, n] : kinds) EXPECT_EQ(n % 3, 0) << k << " on " << board->gameObject()->name;
      EXPECT_TRUE(FindBoardMove(*board)) << "no move at the start of " << board->gameObject()->name;
    }
  EXPECT_GE(boardsSeen.size(), 6u);
}

// Every data file follows SHELFPOP_DATA_DIR, and a broken one is told once, not by every
// scene that sets up the run objects (splash, loading and the menu each do).
TEST(BadData, ARedirectedDataFolderServesEveryFileAndABrokenOneIsToldOnce) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    const char* told;
  } cases[] = {
      {"ad-ids.json", "ad-ids.json: not valid JSON ("},
      {"ads-sim.json", "ads-sim.json: not valid JSON"},
      {"goods-emoji.tsv", "goods-emoji.tsv:1: expected a codepoint"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    fs::copy(std::string(SHELFPOP_SOURCE_DIR) + "/data", dir / "data", fs::copy_options::recursive);
    std::ofstream(dir / (std::string("data/") + c.file), std::ios::trunc) << "{ not valid\n";
    std::string save = dir / "save", errFile = dir / "err.txt", script = dir / "s.txt";
    std::ofstream(script) << "wait 9\nscene\nquit\n";
    std::string cmd = "SHELFPOP_DATA_DIR='" + (dir / "data") + "' '" + SHELFPOP_BIN + "' --headless --data-dir '" +
                      save + "' --script '" + script + "' >/dev/null 2>'" + errFile + "' </dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.file;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.file;
    std::ifstream e(errFile);
    std::string line, expected = (dir / "data/") + c.told;
    int told = 0;
    while (std::getline(e, line)) told += line.find(expected) != std::string::npos;
    EXPECT_EQ(told, 1) << expected;
  }
}
