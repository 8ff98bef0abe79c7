// Both stores as the player reads them: every offer says what it costs, the names read well,
// and a bundle taken is confirmed with what it added.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "GameplayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/PurchaseToast.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A name reads badly when a word follows itself ("Premium premium").
bool RepeatsAWord(const std::string& name) {
  std::istringstream in(Lower(name));
  std::string prev, w;
  while (in >> w) {
    if (w == prev) return true;
    prev = w;
  }
  return false;
}

std::string TextUnder(GameObject* g) {
  std::string out;
  for (Text* t : g->GetComponentsInChildren<Text>()) out += t->text + " ";
  return out;
}

// Checks the four cards under `content`, then takes bundle 1 and watches the confirmation.
void CheckStore(World& world, const std::function<void(float)>& wait, const std::string& content,
                const std::string& toastPath) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    GameObject* card = world.FindPath(content + "/Bundle" + std::to_string(i));
    ASSERT_TRUE(card);
    GameObject* name = card->Find("Name");
    ASSERT_TRUE(name);
    EXPECT_FALSE(RepeatsAWord(name->GetComponent<Text>()->text)) << name->GetComponent<Text>()->text;
    GameObject* buy = card->Find("Buy");
    ASSERT_TRUE(buy);
    std::string price = Lower(TextUnder(buy));
    EXPECT_TRUE(price.find("free") != std::string::npos || price.find_first_of("0123456789") != std::string::npos)
        << "the offer shows its price or says it is free: " << price;
  }
  GameObject* toast = world.FindPath(toastPath);
  ASSERT_TRUE(toast);
  EXPECT_FALSE(toast->activeSelf());
  int stars = GlobalValues::TotalStars(), hammers = GlobalValues::TotalHammers();
  world.FindPath(content + "/Bundle1/Buy")->GetComponent<Button>()->Click();
  wait(0.4f);
  EXPECT_EQ(GlobalValues::TotalStars(), stars + 20);
  EXPECT_EQ(GlobalValues::TotalHammers(), hammers + 3);
  ASSERT_TRUE(toast->activeSelf()) << "the purchase is confirmed";
  EXPECT_NEAR(toast->transform().localScale().x, 1.f, 0.05f);
  EXPECT_EQ(toast->Find("Text")->GetComponent<Text>()->text, "+20 stars and 3 of every booster");
  wait(1.6f);
  EXPECT_FALSE(toast->activeSelf()) << "and goes by itself";
}

}  // namespace

TEST(StoreOffers, TheMenuStoreShowsPricesReadsWellAndConfirmsAPurchase) {
  World world;
  Log::SetEcho(false);
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  auto wait = [&](float s) { testsupport::StepFor(world, s); };
  wait(0.2f);
  world.FindPath("MenuCanvas/TabBar/StoreTab")->GetComponent<Button>()->Click();
  wait(2.2f);  // past the list's peek
  CheckStore(world, wait, "MenuCanvas/StoreMenu/Content", "MenuCanvas/StoreMenu/PurchaseToast");
}

TEST(StoreOffers, TheLevelsShopShowsPricesReadsWellAndConfirmsAPurchase) {
  GameplayScene sc(3, 13);
  sc.world.FindPath("GamePlayCanvas/TopBar/StoreButton")->GetComponent<Button>()->Click();
  sc.Wait(2.2f);
  CheckStore(
      sc.world, [&](float s) { sc.Wait(s); }, "GamePlayCanvas/StoreGamePlay/Panel/Content",
      "GamePlayCanvas/StoreGamePlay/PurchaseToast");
}

TEST(StoreOffers, TheConfirmationSaysWhatEachBundleAdds) {
  struct Case {
    int stars, each;
    const char* text;
  };
  for (Case c : {Case{10, 2, "+10 stars and 2 of every booster"}, Case{200, 8, "+200 stars and 8 of every booster"}})
    EXPECT_EQ(PurchaseToast::Describe(c.stars, c.each), c.text);
}

// The list peeks down and back each time the shop opens; a shop closed halfway down opens
// again with the list at its top rather than left where the peek stopped.
TEST(StoreOffers, AShopClosedDuringItsPeekOpensAgainAtTheTopOfItsList) {
  GameplayScene sc(3, 13);
  Button* cart = sc.world.FindPath("GamePlayCanvas/TopBar/StoreButton")->GetComponent<Button>();
  Button* close = sc.world.FindPath("GamePlayCanvas/StoreGamePlay/Panel/CloseButton")->GetComponent<Button>();
  GameObject* list = sc.world.FindPath("GamePlayCanvas/StoreGamePlay/Panel/Content");
  ASSERT_TRUE(cart && close && list);
  cart->Click();
  sc.Wait(0.6f);
  EXPECT_GT(list->transform().anchoredPosition.y, 100.f) << "the list is on its way down";
  close->Click();
  sc.Wait(2.f);
  cart->Click();
  EXPECT_EQ(list->transform().anchoredPosition.y, 0.f) << "opened again at the top";
  sc.Wait(0.6f);
  EXPECT_GT(list->transform().anchoredPosition.y, 100.f) << "and peeks again";
  sc.Wait(1.6f);
  EXPECT_NEAR(list->transform().anchoredPosition.y, 0.f, 0.01f) << "and comes back";
}
