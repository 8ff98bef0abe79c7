/*
 * Checks LevelGenerator against a small level matrix written by hand, so the expected counts can
 * be read off its rows. The fixture seeds Random and draws the millisecond clock from it too,
 * which makes runs repeatable. The tests call GenerateLevel with a level type and an id bucket
 * size, then examine the grid, or the empty result together with lastError.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/levels/LevelGenerator.h"

using namespace engine;
using namespace game;

namespace {
struct GeneratorTest : ::testing::Test {
  World world;
  LevelGenerator* gen = nullptr;
  void SetUp() override {
    Log::SetEcho(false);
    Random::InitState(7);
    App::millisecondSource = [] { return Random::Range(0, 1000); };
    gen = GameObject::Create("Generator")->AddComponent<LevelGenerator>();
    // A row holds the level type, the number of grid rows and the id counts to choose from: EasyC1
    // gives 4 rows with 2 or 3 ids. HardC2 wants 7 ids in 5 rows and EasyC2 wants 55 ids, so both
    // must fail.
    gen->levelMatrix = {{LevelType::EasyC1, 4, {2, 3}}, {LevelType::MediumC1, 9, {9}}, {LevelType::HardC1, 12, {0}},
                        {LevelType::HardC2, 5, {7}}, {LevelType::EasyC2, 60, {55}}, {LevelType::MediumC2, 30, {20}}};
  }
  void TearDown() override {
    // The clock source is static and would otherwise outlive this test.
    App::millisecondSource = nullptr;
    Log::SetEcho(true);
  }
};
}  // namespace

TEST_F(GeneratorTest, EveryIdFillsExactlyOneRowWorthOfCellsAndZerosFillTheRest) {
  struct Case { LevelType type; int boxes; };
  for (auto [type, boxes] : {Case{LevelType::EasyC1, 4}, Case{LevelType::MediumC1, 9}, Case{LevelType::MediumC2, 30}}) {
    for (int seed = 0; seed < 50; ++seed) {
      Random::InitState(uint64_t(seed));
      auto grid = gen->GenerateLevel(type, 50);
      ASSERT_TRUE(grid) << gen->lastError;
      ASSERT_EQ(grid->rows, boxes);
      ASSERT_EQ(grid->columns, 3);
      std::map<int, int> counts;
      for (int v : grid->cells) ++counts[v];
      int distinct = 0;
      for (auto [id, n] : counts) {
        if (id == 0) continue;
        ++distinct;
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 49);
        EXPECT_EQ(n, 3) << "id " << id;
      }
      EXPECT_EQ(distinct, gen->uniqueElementsToFill);
      // With MediumC2, 30 rows and 20 ids leave (30 - 20) * 3 = 30 zeros. MediumC1 leaves none,
      // and counts[0] then inserts and reads 0.
      EXPECT_EQ(counts[0], (boxes - distinct) * 3);
      EXPECT_EQ(gen->maxItemsBucket, 50);
    }
  }
}

TEST_F(GeneratorTest, SingleEntryOfZeroGivesAnEmptyGridAndGridsHandedOutStayUnchanged) {
  auto zeros = gen->GenerateLevel(LevelType::HardC1, 50);
  ASSERT_TRUE(zeros);
  for (int v : zeros->cells) EXPECT_EQ(v, 0);
  auto a = gen->GenerateLevel(LevelType::MediumC1, 50);
  auto copy = *a;
  // The second call must build its own grid; writing into the first one would change *a.
  gen->GenerateLevel(LevelType::MediumC1, 50);
  EXPECT_EQ(*a, copy);
}

TEST_F(GeneratorTest, UnservableRequestsReportAnErrorAndMakeNoGrid) {
  // More than 50 ids: the argument error, before any id is drawn.
  EXPECT_THROW(gen->GenerateUniqueNumbers(51), std::invalid_argument);
  try {
    gen->GenerateUniqueNumbers(51);
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Count cannot be greater than 50 for a 0-49 unique number range.");
  }
  struct Case { LevelType type; int bucket; const char* why; };
  // MediumC1 needs 9 different ids, more than a bucket of 5 can supply.
  for (auto c : {Case{LevelType::EasyC2, 50, "Count cannot be greater than 50"},
                 Case{LevelType::HardC2, 50, "do not fit"}, Case{LevelType::MediumC1, 5, "cannot be drawn"}}) {
    auto g = gen->GenerateLevel(c.type, c.bucket);
    EXPECT_FALSE(g);
    EXPECT_NE(gen->lastError.find(c.why), std::string::npos) << gen->lastError;
  }
  gen->levelMatrix.clear();
  EXPECT_FALSE(gen->GenerateLevel(LevelType::EasyC1, 50));
  EXPECT_NE(gen->lastError.find("no configuration row"), std::string::npos);
}

TEST_F(GeneratorTest, UniqueNumbersAreDistinctAndNeverZero) {
  gen->maxItemsBucket = 50;
  auto ids = gen->GenerateUniqueNumbers(49);
  std::sort(ids.begin(), ids.end());
  // 49 different ids from 1 to 49 leave no gaps once sorted, so this one comparison covers range,
  // zeros and duplicates.
  for (int i = 0; i < 49; ++i) EXPECT_EQ(ids[size_t(i)], i + 1);
}
