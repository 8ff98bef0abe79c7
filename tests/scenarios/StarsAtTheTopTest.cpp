// The star and coin totals at the top of their range: a win or a pile pays nothing more, and
// never turns the total negative.
#include <gtest/gtest.h>

#include <climits>

#include "GameplayFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Collectables.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

TEST(StarsAtTheTop, PilesAndAWonLevelStopAtTheTopOfTheTotal) {
  GameplayScene sc(3, 1);
  struct Case {
    Collectables::Type type;
    int before, amount;
  } cases[] = {{Collectables::Type::Stars, INT_MAX - 5, 12}, {Collectables::Type::Stars, INT_MAX, 1},
               {Collectables::Type::Coins, INT_MAX, 12}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.before);
    const bool stars = c.type == Collectables::Type::Stars;
    stars ? GlobalValues::SetTotalStars(c.before) : GlobalValues::SetTotalCoins(c.before);
    GameObject* pile = Instantiate(sc.Board()->stars.get(), sc.Board()->gameObject(), false);
    auto* col = pile->GetComponent<Collectables>();
    col->coinsAmount = c.amount;
    col->collectableType = c.type;
    pile->SetActive(true);
    sc.Wait(0.8f);
    EXPECT_EQ(stars ? GlobalValues::TotalStars() : GlobalValues::TotalCoins(), INT_MAX);
    if (col->counter) {
      EXPECT_EQ(col->counter->text, std::to_string(INT_MAX));
    }
  }
  // A whole level played to its win, every combo's pile paid, with the total at the top.
  GlobalValues::SetTotalStars(INT_MAX - 1);
  EXPECT_GT(sc.PlayToEmpty(), 0);
  EXPECT_EQ(sc.Board()->ItemsLeft(), 0);
  EXPECT_EQ(GlobalValues::TotalStars(), INT_MAX);
}

// The win's flag and title take their time before the boxes fly in: a boxes list emptied
// meanwhile (an inspector or a script) leaves the win to end without them, and no crash.
TEST(FieldsChangedMidWay, TheWinsBoxesListEmptiedWhileTheFlagRises) {
  GameplayScene sc(3, 1);
  EXPECT_GT(sc.PlayToEmpty(), 0);
  GameObject* flag = sc.Manager()->flag.get();
  ASSERT_TRUE(flag);
  for (int i = 0; i < 600 && flag->transform().localScale().x == 0; ++i) sc.Step(1);
  ASSERT_GT(flag->transform().localScale().x, 0) << "the win's flag never rose";
  ASSERT_GE(sc.Manager()->boxes.size(), 4u);
  // Replaced, as a script's set does, so that the old list's storage is gone.
  sc.Manager()->boxes = std::vector<Ref<GameObject>>();
  sc.Wait(1.f);
  EXPECT_EQ(flag->transform().localScale().x, 1) << "the flag and title still finish";
}
