// The menus' components in small worlds and in their real scenes, headless at a fixed step.
#include <gtest/gtest.h>

#include "../../support/FakeAds.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/audio/GameManager.h"
#include "game/audio/New_SoundManager.h"
#include "game/audio/SoundManager.h"
#include "game/board/BackItemNudge.h"
#include "game/menus/ChangeScene.h"
#include "game/menus/LoadingImages.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/Loading_New.h"
#include "game/menus/MainMenuControl.h"
#include "game/menus/ParticlesPlay.h"
#include "game/menus/StorePurchasing.h"
#include "game/menus/TextLimits.h"
#include "game/menus/TextPlaying.h"
#include "game/menus/rewardItems.h"
#include "game/progress/GlobalValues.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

// Holds one World for a test and steps it at a fixed rate. A test loads a scene or builds objects
// by hand, then moves time on with Step or Wait, so its checks don't depend on real time.
struct Menus : ::testing::Test {
  World world;
  Menus() {
    Log::SetEcho(false);
    Random::InitState(7);
    // This pending action is static and survives the world that set it. It is cleared before each
    // test, because a leftover would be repeated by the next plain loading screen.
    Loading_New::SceneLoadingCompleted = nullptr;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Adds half a frame before truncating, so the time is rounded to the nearest frame: 0.25 s gives
  // 15 frames and 0.1 s gives 6.
  void Wait(float s) { Step(int(s / kDt + 0.5f)); }
  // A scene's objects by path, or a failure naming the path.
  GameObject* At(const std::string& path) {
    GameObject* g = world.FindPath(path);
    EXPECT_TRUE(g) << path;
    return g;
  }
  // Calls the button's Click directly, without a pointer event, so it doesn't check whether
  // something covers the button. The ASSERTs leave only this helper; the calling test goes on
  // after a failure.
  void Click(const std::string& path) {
    GameObject* g = At(path);
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->GetComponent<Button>()) << path;
    g->GetComponent<Button>()->Click();
  }
};

}  // namespace

// The splash has to hold past 0.25 s and be gone by 0.35 s. The bar is then half full after 0.5 s,
// and the loading screen is still there at 0.9 s and has handed over by 1.1 s, so a full bar takes
// about one second.
TEST_F(Menus, FirstStartWaitsOnTheSplashThenFillsTheBarAtItsSpeed) {
  ASSERT_TRUE(world.LoadSceneNow("Splash"));
  Wait(0.25f);
  EXPECT_EQ(world.SceneName(), "Splash");
  Wait(0.1f);
  EXPECT_EQ(world.SceneName(), "LoadingScene");
  auto* loading = FindObjectOfType<Loading_New>();
  ASSERT_TRUE(loading);
  // No scene was requested in this test, so this is the target a plain start falls back to.
  EXPECT_EQ(loading->sceneNameToLoad, "Scenes/MainMenu");
  Wait(0.5f);
  EXPECT_NEAR(loading->fillBar->fillAmount, 0.5f, 0.05f);
  Wait(0.4f);
  EXPECT_EQ(world.SceneName(), "LoadingScene");
  Wait(0.2f);
  EXPECT_EQ(world.SceneName(), "Scenes/MainMenu");
}

// Both requests come before the world steps. The later one replaces the earlier, and the 1.2 s
// wait outlasts the roughly one second the bar needs.
TEST_F(Menus, OnlyTheLastOfTwoRequestsIsLoadedAndTheActionStaysPending) {
  ASSERT_TRUE(world.LoadSceneNow("Levels"));
  Loading_New::RequestScene("Scenes/MainMenu");
  Loading_New::RequestScene("LevelSelectionScene");
  Step();
  EXPECT_EQ(world.SceneName(), "LoadingScene");
  Wait(1.2f);
  EXPECT_EQ(world.SceneName(), "LevelSelectionScene");
  // The action is not cleared when it runs: the next plain loading screen repeats it.
  EXPECT_TRUE(bool(Loading_New::SceneLoadingCompleted));
}

// A stored Level decides alone, even above a smaller CurrentLevel: with 7 stored and CurrentLevel
// 2, button 7 is pressable and button 8 is not. Without a stored Level the limit is CurrentLevel,
// and without either it is 1. The limit itself is pressable, and so is button 0.
TEST_F(Menus, LevelButtonsArePressableUpToTheLevelReached) {
  struct Case {
    int levelNumber;
    int stored;   // -1: no "Level" stored
    int current;  // -1: no "CurrentLevel" stored (it reads 1)
    bool pressable;
  };
  for (Case c : {Case{1, -1, -1, true}, Case{2, -1, -1, false}, Case{0, -1, -1, true}, Case{5, 5, -1, true},
                 Case{6, 5, -1, false}, Case{1, 1, -1, true}, Case{4, -1, 4, true}, Case{5, -1, 4, false},
                 Case{7, 7, 2, true}, Case{8, 7, 2, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.levelNumber << " stored " << c.stored << " current " << c.current);
    // Each case starts from empty prefs, because the -1 cases rely on the absence of keys that an
    // earlier case may have written.
    Prefs::DeleteAll();
    if (c.stored >= 0) Prefs::SetInt(keys::Level, c.stored);
    if (c.current >= 0) GlobalValues::SetCurrentLevel(c.current);
    GameObject* go = GameObject::CreateUI("LevelButton");
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    // The level number is set before the first step, and interactable is read after it, once the
    // component has had a frame to set the button.
    go->AddComponent<ChangeScene>()->levelNumber = c.levelNumber;
    Step();
    EXPECT_EQ(b->interactable, c.pressable);
    Destroy(go);
    Step();
  }
}

// With no prefs the limit reads 1, so tile 1 has no padlock and tile 2 has one. The click at the
// end shows that the open tile really starts the overlay.
TEST_F(Menus, AFreshInstallOpensTheFirstLevelTileOnly) {
  Prefs::DeleteAll();
  ASSERT_TRUE(world.LoadSceneNow("Levels"));
  Step();
  GameObject* first = At("LevelsCanvas/Grid/Level1");
  EXPECT_TRUE(first->GetComponent<Button>()->interactable);
  EXPECT_FALSE(first->Find("Lock")) << "an open tile shows no padlock";
  GameObject* second = At("LevelsCanvas/Grid/Level2");
  EXPECT_FALSE(second->GetComponent<Button>()->interactable);
  EXPECT_TRUE(second->Find("Lock"));
  Click("LevelsCanvas/Grid/Level1");
  Step();
  EXPECT_TRUE(At("LevelsCanvas/LoadingOverlay")->activeSelf());
}

// Follows one press through the whole wait. Level 3 is stored, so tile 2 is open and tile 4 is
// not. After 7.8 s the scene and CurrentLevel are unchanged; another 0.3 s crosses the
// eight-second mark, and by then CurrentLevel is 2. Whatever reads CurrentLevel while the overlay
// fills still gets the old level.
TEST_F(Menus, ALevelButtonShowsTheOverlayAndOpensTheIntroEightSecondsLater) {
  Prefs::SetInt(keys::Level, 3);
  ASSERT_TRUE(world.LoadSceneNow("Levels"));
  Step();
  EXPECT_FALSE(At("LevelsCanvas/Grid/Level4")->GetComponent<Button>()->interactable);
  Click("LevelsCanvas/Grid/Level2");
  Step();
  EXPECT_TRUE(At("LevelsCanvas/LoadingOverlay")->activeSelf());
  EXPECT_FALSE(At("LevelsCanvas/Grid")->activeSelf());
  Wait(7.8f);
  EXPECT_EQ(world.SceneName(), "Levels");
  EXPECT_EQ(GlobalValues::CurrentLevel(), 1);
  Wait(0.3f);
  EXPECT_EQ(world.SceneName(), "LevelSelectionScene");
  EXPECT_EQ(GlobalValues::CurrentLevel(), 2);
  Step();
  EXPECT_EQ(At("IntroCanvas/Card/TitlePlate/LevelText")->GetComponent<Text>()->text, "Level 2");
}

TEST_F(Menus, ShowingALoadingOverlayTwiceRunsTwoFills) {
  GameObject* next = GameObject::Create("Next");
  next->SetActive(false);
  GameObject* overlay = GameObject::CreateUI("Overlay");
  // The overlay is hidden before LoadingImages is added, so its first showing happens below, with
  // InnerImage and NextLevels already set.
  overlay->SetActive(false);
  Image* bar = GameObject::CreateUI("Bar", overlay)->AddComponent<Image>();
  bar->fillAmount = 0;
  auto* li = overlay->AddComponent<LoadingImages>();
  li->InnerImage = bar;
  li->NextLevels = next;
  auto& tweens = world.Get<TweenSystem>();
  // Other tweens may already be running, so the fills are counted relative to this number.
  size_t before = tweens.ActiveCount();
  overlay->SetActive(true);
  Wait(4);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.02f);
  overlay->SetActive(false);
  overlay->SetActive(true);
  Step();
  // Hiding the overlay doesn't stop its fill, and the second showing starts another beside it;
  // both drive the same bar.
  EXPECT_EQ(tweens.ActiveCount(), before + 2);
  EXPECT_FALSE(next->activeSelf());
  // The first fill ends on time; the second still runs from where it began.
  Wait(4.1f);
  EXPECT_TRUE(next->activeSelf());
  // A fill lasts about 8 s. The second began near 0.5, so 4.1 s later it has covered about half of
  // what was left and stands at roughly 0.75, although the first fill has just finished.
  EXPECT_LT(bar->fillAmount, 0.9f);
  Wait(4);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(tweens.ActiveCount(), before);
}

TEST_F(Menus, TheMenuAsksForAnInterstitialOnlyAfterALevelSetShowadds) {
  for (bool showadds : {false, true}) {
    SCOPED_TRACE(showadds ? "after a level" : "first opening");
    GameObject* ads = GameObject::Create("Ads");
    auto* fake = ads->AddComponent<testsupport::FakeAds>();
    fake->interstitialReady = true;
    // The fake has to outlive the scene loads below. For the same reason it is destroyed by hand
    // at the end of the round, or the next round would have two of them.
    DontDestroyOnLoad(ads);
    ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    // The first load is what provides the GameManager, so that showadds can be set before the
    // second load's menu reads it. No step runs between the two loads, which is why one banner
    // hide is expected and not two.
    ASSERT_TRUE(GameManager::Instance);
    GameManager::Instance->showadds = showadds;
    ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    Step();
    EXPECT_EQ(fake->banner2Hides, 1);
    EXPECT_EQ(fake->interstitialsShown, showadds ? 1 : 0);
    Destroy(ads);
    Step();
  }
}

TEST_F(Menus, NoticeTabsHideThemselvesAndTheHomeTabBringsTheHomePageBack) {
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  Step();
  auto* menu = FindObjectOfType<MainMenuControl>();
  ASSERT_TRUE(menu);
  for (int tab : {1, 3}) {
    SCOPED_TRACE(tab);
    // Tab 3 opens panel 2, so a tab number can't be used as an index into EnableItems.
    GameObject* notice = menu->EnableItems[tab == 1 ? 1 : 2].get();
    menu->BottomBarControll(tab);
    // The notice closes itself between 1.4 s and 1.8 s after its tab was pressed.
    Wait(1.4f);
    EXPECT_TRUE(notice->activeSelf());
    Wait(0.4f);
    EXPECT_FALSE(notice->activeSelf());
  }
  // Argument 0 opens the skins page in place of the home page; argument 2 is the home page and
  // closes every panel in EnableItems.
  menu->BottomBarControll(0);
  EXPECT_FALSE(At("MenuCanvas/Home")->activeSelf());
  EXPECT_TRUE(At("MenuCanvas/SkinsPage")->activeSelf());
  Wait(0.5f);
  EXPECT_NEAR(At("MenuCanvas/SkinsPage")->transform().localScale().x, 1.25f, 1e-3f);
  menu->BottomBarControll(2);
  EXPECT_TRUE(At("MenuCanvas/Home")->activeSelf());
  for (auto& p : menu->EnableItems) EXPECT_FALSE(p->activeSelf());
}

// Every tab, pressed after any other, leaves a page on screen, and the highlight sits on the
// tab whose page shows once a notice or a closed page hands back to the home page.
TEST_F(Menus, EveryTabAfterAnyOtherLeavesAPageAndTheHighlightOnItsTab) {
  const char* tabs[] = {"HomeTab", "TrophyTab", "SkinsTab", "GiftTab", "StoreTab"};
  for (const char* first : tabs)
    for (const char* second : tabs) {
      SCOPED_TRACE(testing::Message() << first << " then " << second);
      // Reloading for every pair starts all 25 combinations from a fresh home page.
      ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
      Step();
      auto* menu = FindObjectOfType<MainMenuControl>();
      Click(std::string("MenuCanvas/TabBar/") + first);
      // 0.3 s is well short of a notice's life, so the second press arrives while the first tab's
      // notice is still up.
      Wait(0.3f);
      Click(std::string("MenuCanvas/TabBar/") + second);
      Wait(2.5f);  // past a notice's own end
      // The pages over the home page, and the tab each belongs to.
      const char* pageTabs[] = {"SkinsTab", "TrophyTab", "GiftTab", "StoreTab"};
      // The expected tab is derived from the panels themselves: an open panel names its own tab
      // through pageTabs, and with none open the home page must be showing.
      std::string expectTab;
      for (size_t i = 0; i < 4; ++i)
        if (menu->EnableItems[i]->activeSelf()) {
          EXPECT_TRUE(expectTab.empty()) << "one page over the home page at most";
          expectTab = pageTabs[i];
        }
      if (expectTab.empty()) {
        EXPECT_TRUE(At("MenuCanvas/Home")->activeSelf()) << "a page shows";
        expectTab = "HomeTab";
      }
      // Trophy and gift show notices that are gone after 2.5 s, so they end on the home tab; the
      // other three tabs keep their own page.
      EXPECT_EQ(expectTab, std::string(second) == "TrophyTab" || std::string(second) == "GiftTab" ? "HomeTab" : second);
      for (const char* t : tabs) {
        bool lit =
            At(std::string("MenuCanvas/TabBar/") + t)->GetComponent<Image>()->sprite == menu->SeletedPanel_Sprite;
        EXPECT_EQ(lit, expectTab == t) << t;
      }
    }
}

// The tab of the page on show is the lit one, however the page was opened (its tab, or the
// home page's cart for the store); closing the page lights the home tab again.
TEST_F(Menus, ClosingTheStoreOrTheSkinsPageLightsTheHomeTabAgain) {
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  Step();
  auto* menu = FindObjectOfType<MainMenuControl>();
  struct Case {
    // The tab expected to light up, which in the second case is not the button that gets pressed.
    const char* tab;
    const char* open;
    const char* close;
  };
  for (Case c : {Case{"StoreTab", "MenuCanvas/TabBar/StoreTab", "MenuCanvas/StoreMenu/Header/CloseButton"},
                 Case{"StoreTab", "MenuCanvas/Home/StoreButton", "MenuCanvas/StoreMenu/Header/CloseButton"},
                 Case{"SkinsTab", "MenuCanvas/TabBar/SkinsTab", "MenuCanvas/SkinsPage/CloseButton"}}) {
    SCOPED_TRACE(c.open);
    GameObject* tab = At(std::string("MenuCanvas/TabBar/") + c.tab);
    Click(c.open);
    Wait(0.5f);
    EXPECT_EQ(tab->GetComponent<Image>()->sprite, menu->SeletedPanel_Sprite);
    EXPECT_EQ(At("MenuCanvas/TabBar/HomeTab")->GetComponent<Image>()->sprite, menu->UnSeletedPanel_Sprite);
    Click(c.close);
    Step();
    EXPECT_TRUE(At("MenuCanvas/Home")->activeSelf());
    EXPECT_EQ(tab->GetComponent<Image>()->sprite, menu->UnSeletedPanel_Sprite);
    EXPECT_EQ(At("MenuCanvas/TabBar/HomeTab")->GetComponent<Image>()->sprite, menu->SeletedPanel_Sprite);
  }
}

// The destination decides when it is a playing scene: RackLevel1 to GamPlayNew shows the goods
// tip. The main menu and Levels belong to neither mode, so going there shows the tip of the scene
// being left, as RackLevel3 to Levels does with the rack tip.
TEST_F(Menus, TheLoadingTipSpeaksOfTheModeEnteredOrLeft) {
  struct Case {
    const char* from;
    const char* to;
    const char* tip;
  };
  const char* goods = "Tip: three of a kind clear a layer";
  const char* racks = "Tip: fill a rack with one kind to clear it";
  for (Case c : {Case{"RackLevel1", "Scenes/MainMenu", racks}, Case{"Scenes/GamPlayNew", "Scenes/MainMenu", goods},
                 Case{"Scenes/MainMenu", "Scenes/GamPlayNew", goods}, Case{"RackLevel2", "RackLevel2", racks},
                 Case{"RackLevel1", "Scenes/GamPlayNew", goods}, Case{"Scenes/GamPlayNew", "Levels", goods},
                 Case{"RackLevel3", "Levels", racks}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    // A case whose starting scene doesn't exist is passed over instead of failing.
    if (!World::SceneExists(c.from)) continue;
    ASSERT_TRUE(world.LoadSceneNow(c.from));
    Step();
    Loading_New::RequestScene(c.to);
    // One step reaches the loading screen. It would leave again after about a second, so the tip
    // is read right away.
    Step();
    ASSERT_EQ(world.SceneName(), "LoadingScene");
    EXPECT_EQ(At("LoadingCanvas/Tip")->GetComponent<Text>()->text, c.tip);
  }
}

// Selecting a new item makes the old selection the previous one. A repeat of the same item must
// skip that move, or prevItem would become the trophy tab and the home tab would be lost. A null
// item changes nothing.
TEST_F(Menus, SelectingTheSameItemTwiceKeepsItAndThePreviousOne) {
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  Step();
  auto* menu = FindObjectOfType<MainMenuControl>();
  GameObject* home = At("MenuCanvas/TabBar/HomeTab");
  GameObject* trophy = At("MenuCanvas/TabBar/TrophyTab");
  menu->Item_ButtonClicked(trophy);
  menu->Item_ButtonClicked(trophy);
  EXPECT_EQ(menu->selectedItem.get(), trophy);
  EXPECT_EQ(menu->prevItem.get(), home);
  EXPECT_EQ(trophy->GetComponent<Image>()->sprite, menu->SeletedPanel_Sprite);
  EXPECT_EQ(home->GetComponent<Image>()->sprite, menu->UnSeletedPanel_Sprite);
  menu->Item_ButtonClicked(nullptr);
  EXPECT_EQ(menu->selectedItem.get(), trophy);
}

// The choice is kept in GameManager as BGID and not in the menu, so the menu created by the next
// load picks it up again. The last check runs straight after that load, before any step.
TEST_F(Menus, ChoosingABackgroundShowsItOnBothPicturesAndKeepsItForTheRun) {
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  Step();
  auto* menu = FindObjectOfType<MainMenuControl>();
  menu->BGChnage(2);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->BGID, 2);
  EXPECT_EQ(menu->mainmenuBG->sprite, GameManager::Instance->BGSprites[2]);
  EXPECT_EQ(menu->SkinBG->sprite, GameManager::Instance->BGSprites[2]);
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  EXPECT_EQ(FindObjectOfType<MainMenuControl>()->mainmenuBG->sprite, GameManager::Instance->BGSprites[2]);
}

// Each bundle adds its number of stars and one shared amount to each of the five other goods. The
// two rounds differ in nothing but the object's name, and that name decides whether the labels are
// rewritten.
TEST_F(Menus, BundlesAddTheirTableAndOnlyTheGameplayStoreRefreshesItsLabels) {
  struct Case {
    const char* op;
    int stars, each;
  };
  const Case cases[] = {{"BasicBudle", 10, 2},
                        {"LimitedPackageBundle", 20, 3},
                        {"PremiumBundle", 100, 8},
                        {"Premium_PremiumBundle", 200, 8}};
  for (const char* panel : {"StoreMenu", "StoreGamePlay"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(panel) + " " + c.op);
      Prefs::DeleteAll();
      // Starting from 5 stars and 1 hammer tells adding from overwriting: BasicBudle must end at
      // 15 stars and 3 hammers.
      GlobalValues::SetTotalStars(5);
      GlobalValues::SetTotalHammers(1);
      GameObject* go = GameObject::CreateUI(panel);
      auto* store = go->AddComponent<StorePurchasing>();
      Text* labels[5];
      for (int i = 0; i < 5; ++i) {
        labels[i] = GameObject::CreateUI("L", go)->AddComponent<Text>();
        // A marker that no bundle writes: if it is still there afterwards, the label was not
        // touched.
        labels[i]->text = "old";
      }
      store->StarText = labels[0], store->HammerText = labels[1], store->ShuffleText = labels[2];
      store->TimeFreezText = labels[3], store->ClockText = labels[4];
      using G = GlobalValues;
      // These four are compared with what they read after the wipe, so the test doesn't depend on
      // their default values.
      const int before[] = {G::TotalShuffles(), G::TotalSpins(), G::TotalTimeFreezes(), G::TotalTime()};
      // CallOp finds the bundle by its text name, so a renamed bundle shows up here as a failed
      // assert and not as a compile error.
      ASSERT_TRUE(store->CallOp(c.op));
      EXPECT_EQ(GlobalValues::TotalStars(), 5 + c.stars);
      EXPECT_EQ(GlobalValues::TotalHammers(), 1 + c.each);
      const int after[] = {G::TotalShuffles(), G::TotalSpins(), G::TotalTimeFreezes(), G::TotalTime()};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k], before[k] + c.each) << k;
      bool refresh = std::string(panel) == "StoreGamePlay";
      EXPECT_EQ(labels[0]->text, refresh ? std::to_string(5 + c.stars) : "old");
      EXPECT_EQ(labels[1]->text, refresh ? std::to_string(1 + c.each) : "old");
      EXPECT_EQ(labels[4]->text, refresh ? std::to_string(GlobalValues::TotalTime()) : "old");
      Destroy(go);
      Step();
    }
  }
}

namespace {
// A reward item laid out as the scenes do: a picture, its lock and its price label.
rewardItems* MakeRewardItem(const std::string& name, int id, bool coins, int* unlocks) {
  GameObject* go = GameObject::CreateUI("Item");
  // Hidden until the caller shows it, so the lock, price label and name are in place before the
  // first showing, which draws the price and adds the button's listener.
  go->SetActive(false);
  go->AddComponent<Image>();
  go->AddComponent<Button>();
  GameObject::CreateUI("Picture", go);
  GameObject* lock = GameObject::CreateUI("Lock", go);
  Text* price = GameObject::CreateUI("Price", go)->AddComponent<Text>();
  auto* r = go->AddComponent<rewardItems>();
  r->locked = lock;
  r->coinPrice = price;
  r->rewardName = name;
  r->ID = id;
  r->coins = coins;
  // The lambda keeps a pointer to the caller's counter, so the counter must outlive any click on
  // the item.
  r->rewardFunctoion = {OpCall::Code([unlocks] { ++*unlocks; })};
  return r;
}
}  // namespace

TEST_F(Menus, RewardItemsUnlockByTheirKeyAndStarPricesArePaidOnce) {
  int unlocks = 0;
  rewardItems* free = MakeRewardItem("Skin", 3, false, &unlocks);
  free->gameObject()->SetActive(true);
  EXPECT_EQ(free->Key(), "Skin3");
  EXPECT_TRUE(free->locked->activeSelf());
  free->GetComponent<Button>()->Click();
  EXPECT_EQ(Prefs::GetInt("Skin3"), 5);
  EXPECT_FALSE(free->locked->activeSelf());
  EXPECT_EQ(unlocks, 1);

  rewardItems* priced = MakeRewardItem("Skin", 4, true, &unlocks);
  priced->gameObject()->SetActive(true);
  priced->gameObject()->SetActive(false);
  priced->gameObject()->SetActive(true);  // two showings: two listeners on the button
  ASSERT_TRUE(priced->coinPrice);
  EXPECT_EQ(priced->coinPrice->text, std::to_string(priced->price));
  // The price is drawn on showing and is at least 250, so 0 and 249 fall short of any price, and
  // price - 1 misses this one by a single star.
  for (int stars : {0, 249, priced->price - 1}) {
    GlobalValues::SetTotalStars(stars);
    int refused = priced->refusals;
    priced->GetComponent<Button>()->Click();
    EXPECT_TRUE(priced->locked->activeSelf()) << stars;
    EXPECT_EQ(GlobalValues::TotalStars(), stars) << "nothing is taken";
    // Compared with greater-than, because two listeners on the button may each count a refusal.
    EXPECT_GT(priced->refusals, refused) << "the tap is answered";
  }
  GlobalValues::SetTotalStars(1500);
  // With no coins stored, the purchase can be paid only from the stars.
  Prefs::SetInt(keys::Coins, 0);
  priced->GetComponent<Button>()->Click();
  EXPECT_FALSE(priced->locked->activeSelf());
  EXPECT_EQ(GlobalValues::TotalStars(), 1500 - priced->price) << "paid once, in stars";
  // One unlock came from the free item and two from this item's listeners. The price is still
  // taken once, because the second listener meets an item that is already unlocked.
  EXPECT_EQ(unlocks, 3) << "each listener runs the unlock's actions";
  priced->GetComponent<Button>()->Click();
  EXPECT_EQ(GlobalValues::TotalStars(), 1500 - priced->price) << "an unlocked item is not paid again";

  // Shown again after a restart: unlocked, price hidden.
  priced->gameObject()->SetActive(false);
  priced->gameObject()->SetActive(true);
  EXPECT_FALSE(priced->locked->activeSelf());
  EXPECT_FALSE(priced->coinPrice->gameObject()->activeSelf());
}

// The skins page as a player with stars meets it: the balance and the prices in stars, a
// theme bought with a tap, and a tap that falls short answered.
TEST_F(Menus, APlayerWithStarsBuysAPricedThemeAndAShortTapIsAnswered) {
  struct Case {
    int stars;
    bool buys;
  };
  // 1500 stars cover any price, as prices end at 399, and 100 stars cover none, as they start at
  // 250.
  for (Case c : {Case{1500, true}, Case{100, false}}) {
    SCOPED_TRACE(c.stars);
    Prefs::DeleteAll();
    GlobalValues::SetTotalStars(c.stars);
    ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    Step();
    Click("MenuCanvas/TabBar/SkinsTab");
    Wait(0.5f);
    EXPECT_EQ(At("MenuCanvas/SkinsPage/StarCounter/Count")->GetComponent<Text>()->text, std::to_string(c.stars));
    GameObject* card = At("MenuCanvas/SkinsPage/Themes/Background2");
    auto* item = card->GetComponent<rewardItems>();
    ASSERT_TRUE(item && item->coins);
    EXPECT_TRUE(card->Find("Picture/PriceTag")->activeInHierarchy()) << "the price shows";
    EXPECT_TRUE(card->Find("Picture/PriceTag/Star")) << "in stars";
    EXPECT_EQ(card->Find("Price")->GetComponent<Text>()->text, std::to_string(item->price));
    // Taken before the tap, as the amount this purchase has to cost.
    int price = item->price;
    // This tap goes through the input queue at the card's place on screen, with press and release
    // in separate frames. Unlike Click, it therefore also shows that the pointer can reach the
    // card.
    Vec2 at = Camera::WorldToScreen(card->transform().WorldCenter());
    Input::Queue(Input::Kind::Press, at);
    Step();
    Input::Queue(Input::Kind::Release, at);
    Step();
    GameObject* notice = At("MenuCanvas/SkinsPage/NotEnoughStars");
    if (c.buys) {
      EXPECT_FALSE(card->Find("Lock")->activeSelf());
      EXPECT_EQ(GlobalValues::TotalStars(), c.stars - price);
      // Buying the theme also puts it to use, without a second tap.
      EXPECT_EQ(GameManager::Instance->BGID, 2);
      EXPECT_FALSE(card->Find("Picture/PriceTag")->activeInHierarchy()) << "a bought theme shows no price";
      EXPECT_FALSE(notice->activeSelf());
      // The counter on the page gets one more frame to show the reduced balance.
      Step();
      EXPECT_EQ(At("MenuCanvas/SkinsPage/StarCounter/Count")->GetComponent<Text>()->text,
                std::to_string(c.stars - price));
    } else {
      EXPECT_TRUE(card->Find("Lock")->activeSelf());
      EXPECT_EQ(GlobalValues::TotalStars(), c.stars);
      EXPECT_TRUE(notice->activeSelf()) << "the short tap says why";
      // The notice takes itself away within 1.7 s.
      Wait(1.7f);
      EXPECT_FALSE(notice->activeSelf());
    }
  }
}

TEST_F(Menus, RewardItemPricesStayInRangeAndEveryShowingAddsAListener) {
  int unlocks = 0;
  rewardItems* r = MakeRewardItem("Hat", 1, true, &unlocks);
  // Both start outside the price range, so the first price replaces them.
  int lo = 1000, hi = 0;
  for (int i = 0; i < 300; ++i) {
    r->gameObject()->SetActive(true);
    lo = std::min(lo, r->price), hi = std::max(hi, r->price);
    r->gameObject()->SetActive(false);
  }
  // Every showing draws a new price from 250 to 399. The last two checks make sure that 300 draws
  // come near both ends of that range, and the fixed seed makes the outcome repeat.
  EXPECT_GE(lo, 250);
  EXPECT_LE(hi, 399);
  EXPECT_LT(lo, 260);
  EXPECT_GT(hi, 390);

  int twice = 0;
  rewardItems* item = MakeRewardItem("Hat", 2, false, &twice);
  item->gameObject()->SetActive(true);
  item->gameObject()->SetActive(false);
  item->gameObject()->SetActive(true);
  item->GetComponent<Button>()->Click();
  EXPECT_EQ(twice, 2);
}

TEST_F(Menus, TheTypewriterAppendsAtItsSpeedAndThenShowsNext) {
  struct Case {
    std::string before, full;
    int steps;  // waits of typingSpeed
  };
  // Waits are counted per 16-bit unit, and text already in the label costs none. "Hi!" takes 3;
  // the apple needs two units, so the last text takes 1 + 2 + 1 = 4.
  for (const Case& c : {Case{"", "", 0}, Case{"> ", "Hi!", 3}, Case{"", "a\U0001F34Eb", 4}}) {
    SCOPED_TRACE(c.full);
    GameObject* next = GameObject::Create("Next");
    next->SetActive(false);
    GameObject* go = GameObject::CreateUI("Typer");
    Text* label = go->AddComponent<Text>();
    label->text = c.before;
    auto* tp = go->AddComponent<TextPlaying>();
    tp->textMeshPro = label;
    tp->fullText = c.full;
    tp->typingSpeed = 0.1f;
    tp->NextBT = next;
    Step();
    tp->fullText = "changed";  // a running typewriter keeps what it took
    if (c.steps > 0) {
      // Looks half a wait before the end and then half a wait after it: for "Hi!" at 0.25 s and at
      // 0.35 s.
      Wait(0.1f * c.steps - 0.05f);
      EXPECT_FALSE(next->activeSelf());
      Wait(0.1f);
    }
    EXPECT_EQ(label->text, c.before + c.full);
    EXPECT_TRUE(next->activeSelf());
    Destroy(go), Destroy(next);
    Step();
  }
}

TEST_F(Menus, TheTextLimitCountsSixteenBitUnitsAndRefusesWholeTexts) {
  GameObject* go = GameObject::CreateUI("Name");
  Text* label = go->AddComponent<Text>();
  label->text = "placeholder";
  auto* tl = go->AddComponent<TextLimits>();
  Step();
  // The text laid out beforehand is cleared when the component starts.
  EXPECT_EQ(label->text, "");
  std::string apple = "\U0001F34E";  // two units
  struct Case {
    std::string text;
    bool shown;
  };
  // The limit is 17 units, and bytes don't matter: 16 letters and a two-byte accented letter make
  // 17 and pass, 16 letters and an apple make 18 and are refused, and two apples and a letter make
  // only 5.
  for (const Case& c : {Case{std::string(17, 'a'), true}, Case{std::string(18, 'b'), false},
                        Case{std::string(16, 'c') + "\xC3\xA9", true}, Case{std::string(16, 'd') + apple, false},
                        Case{apple + apple + "e", true}}) {
    // Read anew for each case, since a refused text is not shortened but leaves the last accepted
    // one in place.
    std::string before = label->text;
    tl->UpdateText(c.text);
    EXPECT_EQ(label->text, c.shown ? c.text : before) << c.text;
  }
}

// Moving from scene to scene must not add second copies of the objects that live for the whole
// run. Splash is in the list twice, so coming back to the first scene is covered too.
TEST_F(Menus, RunObjectsAndTheTapEffectExistOnceInEveryScene) {
  for (const char* scene : {"Splash", "LoadingScene", "Scenes/MainMenu", "Levels", "LevelSelectionScene", "Splash"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(world.LoadSceneNow(scene));
    Step();
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<New_SoundManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<LoadingScene>().size(), 1u);
    ASSERT_EQ(FindObjectsOfType<ParticlesPlay>().size(), 1u);
    ParticlesPlay* tap = ParticlesPlay::Instance.get();
    ASSERT_TRUE(tap);
    // The point moves by 40 with each scene load, so a position left over from the previous scene
    // can't satisfy the checks.
    Vec2 at{200.f + world.SceneLoadCount() * 40, 700};
    Input::Queue(Input::Kind::Press, at);
    Input::Queue(Input::Kind::Release, at);
    Step(2);
    Vec3 w = Camera::ScreenToWorld(at);
    EXPECT_NEAR(tap->MousePos.x, w.x, 1e-4f);
    EXPECT_NEAR(tap->MousePos.y, w.y, 1e-4f);
    EXPECT_NEAR(tap->Particles->transform().position().x, w.x, 1e-4f);
    // The particles are counted one frame after the effect has moved to the tap.
    Step();
    EXPECT_GT(tap->Particles->particleCount(), 0);
  }
}

// Two back presses queued together are still handled one per frame. The first step closes only the
// settings, which were opened over the store, and the second step closes the store and leaves the
// home page.
TEST_F(Menus, TheBackKeyClosesTheTopmostPanelFirst) {
  ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
  Step();
  Click("MenuCanvas/Home/StoreButton");
  Click("MenuCanvas/Home/SettingsButton");
  Step();
  EXPECT_TRUE(At("MenuCanvas/SettingsPanel")->activeSelf());
  EXPECT_TRUE(At("MenuCanvas/StoreMenu")->activeSelf());
  Input::QueueBack();
  Input::QueueBack();
  Step();
  EXPECT_FALSE(At("MenuCanvas/SettingsPanel")->activeSelf());
  EXPECT_TRUE(At("MenuCanvas/StoreMenu")->activeSelf());
  Step();
  EXPECT_FALSE(At("MenuCanvas/StoreMenu")->activeSelf());
  EXPECT_TRUE(At("MenuCanvas/Home")->activeSelf());

  ASSERT_TRUE(world.LoadSceneNow("Levels"));
  Step();
  // On the level page back leaves the scene, and it does so through the loading screen.
  Input::QueueBack();
  Step(2);
  EXPECT_EQ(world.SceneName(), "LoadingScene");
}

// A tap on a locked level tile is answered with a small shake (and the soft tick of a refused
// press) and opens nothing; a tap on an open one is no refusal.
TEST_F(Menus, ATapOnALockedLevelTileShakesItAndOpensNothing) {
  ASSERT_TRUE(world.LoadSceneNow("Levels"));
  Wait(0.5f);
  GameObject* locked = At("LevelsCanvas/Grid/Level2");
  ASSERT_FALSE(locked->GetComponent<Button>()->interactable);
  const Vec3 rest = locked->transform().localPosition();
  const Vec2 at = Camera::WorldToScreen(locked->transform().WorldCenter());
  // The counter is static and keeps its value between tests, so only its increase is compared.
  const int before = BackItemNudge::nudges;
  Input::Queue(Input::Kind::Press, at);
  Step();
  Input::Queue(Input::Kind::Release, at);
  Step();
  EXPECT_EQ(BackItemNudge::nudges, before + 1) << "the tap is answered";
  // A shake passes through the rest position on its way, so the largest offset over ten frames is
  // taken instead of a single sample.
  float moved = 0;
  for (int i = 0; i < 10; ++i) {
    Step();
    moved = std::max(moved, std::abs(locked->transform().localPosition().x - rest.x));
  }
  EXPECT_GT(moved, 1.f) << "it shakes";
  Wait(0.5f);
  // The tile has to end where it started, or repeated taps would push it out of its place in the
  // grid.
  EXPECT_NEAR(locked->transform().localPosition().x, rest.x, 1e-3f);
  EXPECT_FALSE(At("LevelsCanvas/LoadingOverlay")->activeSelf()) << "nothing opens";

  GameObject* open = At("LevelsCanvas/Grid/Level1");
  const Vec2 at1 = Camera::WorldToScreen(open->transform().WorldCenter());
  // The same kind of tap on an open tile must leave the refusal count alone and bring up the
  // overlay.
  Input::Queue(Input::Kind::Press, at1);
  Step();
  Input::Queue(Input::Kind::Release, at1);
  Step();
  EXPECT_EQ(BackItemNudge::nudges, before + 1);
  EXPECT_TRUE(At("LevelsCanvas/LoadingOverlay")->activeSelf());
}
