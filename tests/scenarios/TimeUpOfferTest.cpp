// The time-up pop-up shows the balance with its star under the stars-for-time offer, and the
// offer is greyed while the stars do not buy it.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Timer.h"
#include "scenes/SceneKit.h"

namespace {

using testsupport::GameplayScene;

// Runs a level's countdown out after a fifth of a second, then keeps the pop-up open while the
// star total is changed underneath it. Each new total gets one frame before the checks, since the
// pop-up has to pick it up by itself while it is showing. Nothing here buys the offer; only its
// tint and the balance text are read.
TEST(TimeUpOffer, TheOfferIsGreyedUntilTheStarsBuyItAndTheBalanceShowsItsStar) {
  GameplayScene sc(1);
  auto* timer = sc.Board()->GetComponent<game::Timer>();
  ASSERT_NE(timer, nullptr);
  game::GlobalValues::SetTotalStars(300);
  timer->totalTime = 0.2f;
  sc.Wait(1.5f);
  engine::GameObject* pop = sc.world.FindPath("GamePlayCanvas/LevelFail/TimeUpPopup");
  ASSERT_TRUE(pop && pop->activeInHierarchy());
  auto* offer = pop->Find("StarsButton")->GetComponent<engine::Image>();
  engine::GameObject* balance = pop->Find("StarsText");
  ASSERT_NE(balance->Find("Star"), nullptr) << "the balance shows its star";
  EXPECT_EQ(balance->GetComponent<engine::Text>()->text, "300");
  // 800 stays greyed and 801 opens, so the total has to exceed 800, not just reach it. The last
  // row falls from 1500 to 0 and shows an open offer closing again.
  struct Case {
    int stars;
    bool open;
  } cases[] = {{300, false}, {800, false}, {801, true}, {1500, true}, {0, false}};
  for (const Case& c : cases) {
    game::GlobalValues::SetTotalStars(c.stars);
    sc.Step(1);
    EXPECT_EQ(offer->color == scenes::kit::kWhite, c.open) << c.stars << " stars";
    EXPECT_EQ(offer->color == scenes::kit::kOfferGreyed, !c.open) << c.stars << " stars";
    EXPECT_EQ(balance->GetComponent<engine::Text>()->text, std::to_string(c.stars));
  }
}

}  // namespace
