// The gameplay manager and its helpers on the real scene: stores, combo, reward piles,
// countdown, boosters and the ways out.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/audio/GameManager.h"
#include "game/audio/MusicONOFF.h"
#include "game/audio/New_SoundManager.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/ComboController.h"
#include "game/gameplay/Timer.h"
#include "game/menus/Loading_New.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

// Each row goes through the same steps on an emptied store: the getter gives the default, 0 is
// written, and the getter must then give 0. That matters most where the default is 2, since a
// used-up stock must not read as a full one.
TEST(Progress, FreshDefaultsKeysAndWrittenZeros) {
  World w;
  Prefs::DeleteAll();
  struct Case {
    int (*get)();
    void (*set)(int);
    // The key in the store can differ from the accessor's name: shuffles are kept under
    // "TotalRockets".
    const char* key;
    int def;
  };
  const Case cases[] = {{GlobalValues::CurrentLevel, GlobalValues::SetCurrentLevel, "CurrentLevel", 1},
                        {GlobalValues::TotalCoins, GlobalValues::SetTotalCoins, "TotalCoins", 0},
                        {GlobalValues::TotalStars, GlobalValues::SetTotalStars, "TotalStars", 0},
                        {GlobalValues::TotalShuffles, GlobalValues::SetTotalShuffles, "TotalRockets", 2},
                        {GlobalValues::TotalTimeFreezes, GlobalValues::SetTotalTimeFreezes, "TotalTimeFreeze", 2},
                        {GlobalValues::TotalHammers, GlobalValues::SetTotalHammers, "TotalHammers", 2},
                        {GlobalValues::TotalSpins, GlobalValues::SetTotalSpins, "TotalSpins", 2},
                        {GlobalValues::TotalTime, GlobalValues::SetTotalTime, "TotalTime", 2}};
  for (auto& c : cases) {
    EXPECT_EQ(c.get(), c.def) << c.key;
    c.set(0);
    EXPECT_EQ(c.get(), 0) << c.key << ": a written 0 is not the default";
    EXPECT_TRUE(Prefs::HasKey(c.key)) << c.key;
  }
  // The loop has written the shuffle stock by now, so this proves that nothing is stored under the
  // accessor's own name.
  EXPECT_FALSE(Prefs::HasKey("TotalShuffles"));
  Prefs::DeleteAll();
}

TEST(GameplayStart, HudShowsLevelAndStocksAndThePoolFollowsTheLevel) {
  struct Case {
    int level;
    bool easy;
    bool banner;
  };
  // Levels 7 and 8 lie on either side of the change: 7 still draws from easyLevels and hides the
  // banner, 8 draws from elsewhere and shows it.
  for (auto c : {Case{7, true, false}, Case{8, false, true}}) {
    GameplayScene sc(3, c.level);
    NewGameManager* gm = sc.Manager();
    EXPECT_EQ(gm->currentLevelTxt->text, "Level." + std::to_string(c.level));
    bool inEasy = false;
    for (auto& b : gm->easyLevels) inEasy |= b.get() == sc.Board();
    EXPECT_EQ(inEasy, c.easy) << "level " << c.level;
    EXPECT_EQ(gm->BottomBarBanner->activeSelf(), c.banner);
    // This relies on the order of LevelType: values up to EasyC2 count as easy, so reordering the
    // enum would change the canvas match expected here.
    bool easyType = sc.Board()->levelDifficulty <= LevelType::EasyC2;
    EXPECT_FLOAT_EQ(gm->gamePlayCanvas->matchWidthOrHeight, easyType ? 0.25f : 0.f);
  }
  Prefs::DeleteAll();
  GlobalValues::SetTotalTimeFreezes(0);
  // A negative stock must read like an empty one. The shuffle stock is left unwritten, so its
  // label shows the default 2.
  GlobalValues::SetTotalHammers(-3);
  GameplayScene sc(3, 1, true);  // keep the stocks written above
  sc.Manager()->SettingUI();
  EXPECT_EQ(sc.Manager()->totalTimeFreezeText->text, "Ad");
  EXPECT_EQ(sc.Manager()->totalHammersText->text, "Ad");
  EXPECT_EQ(sc.Manager()->totalRocketsText->text, "2");
}

TEST(ComboAndPiles, ThreeQuickMatchesPayOneTwoThreeAndTheBarDrainsToZero) {
  GameplayScene sc(3, 1);
  ComboController* combo = ComboController::Instance.get();
  ASSERT_TRUE(combo);
  // UpdateValue is called directly with no frame in between, so the bar cannot drain and the count
  // climbs 1, 2, 3.
  for (int i = 1; i <= 3; ++i) {
    combo->UpdateValue();
    EXPECT_EQ(combo->comboText->text, "Combo x" + std::to_string(i));
  }
  sc.Wait(combo->duration + 0.2f);
  EXPECT_EQ(GlobalValues::ComboCount, 0);
  EXPECT_FALSE(combo->comboText->gameObject()->activeSelf());
  // A lost level freezes the meter in its running look.
  combo->UpdateValue();
  sc.Manager()->LevelFail();
  sc.Wait(combo->duration + 0.2f);
  EXPECT_EQ(GlobalValues::ComboCount, 1);
  EXPECT_TRUE(combo->comboText->gameObject()->activeSelf());

  // Piles: at most eight pieces fly, the whole amount is added; 0 counts as 1.
  for (auto [amount, pieces, adds] : {std::tuple{12, 8, 12}, std::tuple{0, 1, 1}}) {
    // Read afresh in each pass, because the stars of the first pile stay in the store when the
    // second pays.
    int before = GlobalValues::TotalStars();
    GameObject* pile = Instantiate(sc.Board()->stars.get(), sc.Board()->gameObject(), false);
    // The amount is set before the pile is switched on, so that it is in place when the pile
    // starts.
    pile->GetComponent<Collectables>()->coinsAmount = amount;
    pile->SetActive(true);
    sc.Step(2);
    int active = 0;
    for (auto& p : pile->GetChild(0)->children()) active += p->activeSelf();
    EXPECT_EQ(active, pieces);
    sc.Wait(0.7f);
    EXPECT_EQ(GlobalValues::TotalStars(), before + adds);
  }
}

TEST(Countdown, LabelFormatAndTimeUpOneFrameLate) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are cut, not rounded, so 59.99 stays at 00:59. Minutes are not folded into hours: 6000
  // s gives 100:00.
  for (auto c : {Case{75.3f, "01:15"}, Case{59.99f, "00:59"}, Case{0.5f, "00:00"}, Case{6000, "100:00"}})
    EXPECT_EQ(Timer::Format(c.seconds), c.text) << c.seconds;
  GameplayScene sc(3, 1);
  Timer* t = sc.Manager()->CurrentTimer();
  ASSERT_TRUE(t);
  // This is less than one frame of 1/60 s, about 0.0167. The first step takes it to roughly -0.007
  // with timesUp still false; the second finds it below zero, raises the flag and sets the time
  // back to 0.
  t->totalTime = 0.01f;
  sc.Step(1);
  EXPECT_LT(t->totalTime, 0);
  EXPECT_FALSE(t->timesUp);
  sc.Step(1);
  EXPECT_TRUE(t->timesUp);
  EXPECT_EQ(t->totalTime, 0);
  EXPECT_TRUE(sc.Manager()->levelFail->activeSelf());
  sc.Manager()->AddTimer();
  EXPECT_FLOAT_EQ(t->totalTime, 60);
  EXPECT_FALSE(sc.Manager()->levelFail->activeSelf());
  sc.Wait(1);
  EXPECT_LT(t->totalTime, 60);
  // Stars for time: 800 is not enough, 801 is.
  GlobalValues::SetTotalStars(800);
  // The price is 800 stars, but the player must hold more than that: 800 stays untouched, while
  // 801 leaves 1.
  sc.Manager()->GetTime();
  EXPECT_EQ(GlobalValues::TotalStars(), 800);
  GlobalValues::SetTotalStars(801);
  sc.Manager()->GetTime();
  EXPECT_EQ(GlobalValues::TotalStars(), 1);
}

TEST(Boosters, UnlockLevelsPaymentRuleAndTheHammer) {
  {
    // The order of these blocks matters: this scene leaves the "timerBtn" marker in the store, and
    // the next one starts as a retry so that the marker survives.
    GameplayScene sc(3, 3);
    auto* b = sc.Manager()->timerBtn->GetComponent<Button>();
    EXPECT_FALSE(b->interactable);
    sc.Wait(2.1f);
    EXPECT_TRUE(b->interactable) << "opens 2 s after the start of its level";
    EXPECT_TRUE(Prefs::HasKey("timerBtn"));
  }
  {
    GameplayScene sc(3, 4, true);  // keeps the store: the marker opens it at once
    EXPECT_TRUE(sc.Manager()->timerBtn->GetComponent<Button>()->interactable);
    EXPECT_FALSE(sc.Manager()->shuffleButton->GetComponent<Button>()->interactable);
    NewGameManager::levelRetry = false;
  }
  GameplayScene sc(3, 1);
  NewGameManager* gm = sc.Manager();
  GlobalValues::SetTotalTimeFreezes(1);
  gm->TimeFreeze();
  EXPECT_EQ(gm->totalTimeFreezeText->text, "Ad");
  Timer* t = gm->CurrentTimer();
  float frozen = t->totalTime;
  // The two waits bracket the end of the freeze: the time is unchanged after 7.9 s and has fallen
  // by 8.2 s.
  sc.Wait(7.9f);
  EXPECT_FLOAT_EQ(t->totalTime, frozen);
  sc.Wait(0.3f);
  EXPECT_LT(t->totalTime, frozen);
  gm->TimeFreeze();  // empty stock: asks for an ad; without one nothing else happens
  EXPECT_TRUE(Log::Contains("TimeFreeze"));
  EXPECT_EQ(GlobalValues::TotalTimeFreezes(), 0);
  // Adds one freeze to the empty stock and refreshes its label from "Ad" to "1".
  gm->TotalFreezAdd();
  EXPECT_EQ(gm->totalTimeFreezeText->text, "1");

  // Hammer: armed by the booster, the next press on an item smashes up to three of its kind.
  gm->HammerItem();
  ASSERT_TRUE(GlobalValues::HammerSelected);
  GameObject* item = nullptr;
  for (auto& s : sc.Board()->_itemSlots)
    if (!item && s->Item()) item = s->Item();
  std::string kind = item->GetComponent<Drag>()->ItemName();
  int before = sc.Board()->ItemsLeft();
  Input::Queue(Input::Kind::Press, GameplayScene::ScreenOf(item));
  sc.Step(1);
  Input::Queue(Input::Kind::Release, GameplayScene::ScreenOf(item));
  sc.Step(1);
  EXPECT_FALSE(GlobalValues::HammerSelected);
  sc.Wait(0.7f);
  // The hammer takes up to three, so a fall of exactly three also needs the board of this seed to
  // hold at least three of the pressed kind.
  EXPECT_EQ(sc.Board()->ItemsLeft(), before - 3);
}

TEST(LevelEnd, ExitsKeepOrAdvanceTheLevelAndALossAfterAWinIsIgnored) {
  GameplayScene sc(3, 12);
  NewGameManager* gm = sc.Manager();
  // The calls up to the last step run without a frame in between, so gm still belongs to the
  // gameplay scene although Retry and NextLevel have asked to leave it.
  gm->Retry();
  EXPECT_TRUE(NewGameManager::levelRetry);
  EXPECT_EQ(GlobalValues::CurrentLevel(), 12);
  gm->NextLevel();
  EXPECT_FALSE(NewGameManager::levelRetry);
  EXPECT_EQ(GlobalValues::CurrentLevel(), 13) << "stored before the loading screen shows";
  ASSERT_TRUE(Loading_New::SceneLoadingCompleted);
  gm->LevelComplete();
  // The panel is closed by hand first, so that finding it closed afterwards shows LevelFail did
  // not open it.
  gm->levelFail->SetActive(false);
  gm->LevelFail();
  EXPECT_FALSE(gm->levelFail->activeSelf());
  EXPECT_TRUE(gm->levelComplete->activeSelf());
  // The change of scene shows only after a frame, so the checks that go through gm have to come
  // before this step.
  sc.Step(1);
  EXPECT_EQ(sc.world.SceneName(), "LoadingScene");
}

TEST(SoundSettings, ThePanelsTogglesStoreOneForOffAndBothManagersFollowThem) {
  GameplayScene sc(3, 1);
  EXPECT_TRUE(New_SoundManager::Sound());
  EXPECT_TRUE(New_SoundManager::Music());
  ASSERT_TRUE(New_SoundManager::Instance);
  EXPECT_FLOAT_EQ(New_SoundManager::Instance->music->volume, 0.5f);
  // Opening the settings panel writes 0, "on", which the newer manager reads as on too.
  GameObject* panel = GameObject::Create("Settings");
  auto* m = panel->AddComponent<MusicONOFF>();
  sc.Step(1);
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(Prefs::GetInt("Sound", -1), 0);
  EXPECT_EQ(Prefs::GetInt("Vibration", -1), 0);
  EXPECT_TRUE(New_SoundManager::Sound());
  EXPECT_TRUE(GameManager::Instance->vibration);
  m->Sounds();  // off
  EXPECT_EQ(Prefs::GetInt("Sound", -1), 1);
  EXPECT_TRUE(SoundManager::Instance->toolOutput->mute);
  EXPECT_FALSE(New_SoundManager::Sound());
  m->Sounds();  // on again
  EXPECT_FALSE(SoundManager::Instance->toolOutput->mute);
  EXPECT_TRUE(New_SoundManager::Sound());
  m->VibrationOff();
  EXPECT_FALSE(GameManager::Instance->vibration);
  EXPECT_EQ(Prefs::GetInt("Vibration", -1), 1);
  // A missing tool sound names itself in the log, trailing blank kept.
  Prefs::SetInt("Sound", 0);
  // With the dictionary emptied ComboFinish has no clip, so the call logs its name instead of
  // playing.
  New_SoundManager::Instance->toolSoundDict.clear();
  New_SoundManager::Instance->PlayOneShotTool(New_SoundManager::ToolsSound::ComboFinish);
  EXPECT_TRUE(Log::Contains("The ComboFinish is not present in Dictionary. Add from Inspector "));
}

TEST(LevelLost, TimeUpThenContinueThenRetryReplaysTheSameBoard) {
  std::vector<std::string> first;
  {
    GameplayScene sc(11, 2);
    // The names are copied as strings because this board is gone by the time the replayed one is
    // compared with it.
    for (auto& s : sc.Board()->_itemSlots) first.push_back(GameplayScene::NameIn(s.get()));
    Timer* t = sc.Manager()->CurrentTimer();
    t->totalTime = 0.5f;
    // The 0.5 s run out after about 30 frames; waiting 36 leaves room for the flag, which comes a
    // frame late.
    sc.Wait(0.6f);
    ASSERT_TRUE(t->timesUp);
    ASSERT_TRUE(sc.Manager()->levelFail->activeSelf());
    // Continue: 60 s more and the countdown runs again.
    sc.Manager()->AddTimer();
    sc.Wait(1);
    EXPECT_FALSE(t->timesUp);
    EXPECT_NEAR(t->totalTime, 59, 0.1f);
    // Out of time again, then the player retries from the pop-up.
    t->totalTime = 0.2f;
    sc.Wait(0.3f);
    ASSERT_TRUE(sc.Manager()->levelFail->activeSelf());
    GameObject* retry = sc.world.FindPath("GamePlayCanvas/LevelFail/TimeUpPopup/Row/RetryButton");
    ASSERT_TRUE(retry);
    // The retry goes through the button on the panel, not through gm, so its wiring is tested too.
    retry->GetComponent<Button>()->Click();
    EXPECT_TRUE(NewGameManager::levelRetry);
    sc.Wait(2.5f);  // through the loading screen and back
    EXPECT_EQ(sc.world.SceneName(), "Scenes/GamPlayNew");
    std::vector<std::string> again;
    // Board() is asked again because the reload built a new board. Pointers taken before it, such
    // as t, gm-side panels and retry, belong to the old scene and must not be used from here on.
    for (auto& s : sc.Board()->_itemSlots) again.push_back(GameplayScene::NameIn(s.get()));
    EXPECT_EQ(first, again);
    EXPECT_EQ(GlobalValues::CurrentLevel(), 2);
  }
  // levelRetry is static and outlives the scene, so it is reset for whatever runs next.
  NewGameManager::levelRetry = false;
}

// The shop holds the countdown while it is open; a freeze that runs out meanwhile leaves it
// held, and closing the shop lets it run again.
TEST(Countdown, AFreezeEndingWhileTheShopIsOpenKeepsTheCountdownHeld) {
  GameplayScene sc(3, 12);
  NewGameManager* gm = sc.Manager();
  GlobalValues::SetTotalTimeFreezes(1);
  gm->TimeFreeze();
  sc.Wait(2);
  GameObject* shop = sc.world.FindPath("GamePlayCanvas/TopBar/StoreButton");
  ASSERT_TRUE(shop && gm->StorePopup);
  shop->GetComponent<Button>()->Click();
  ASSERT_TRUE(gm->StorePopup->activeInHierarchy());
  Timer* t = gm->CurrentTimer();
  const float held = t->totalTime;
  // The freeze lasts about 8 s and 2 s had passed before the shop opened, so 7 s more go beyond
  // its end by about one second.
  sc.Wait(7);  // the freeze ends behind the shop
  EXPECT_FLOAT_EQ(t->totalTime, held);
  gm->StoreBackBT();
  sc.Wait(1);
  EXPECT_LT(t->totalTime, held);
}

TEST(WinGuards, AFreezeEndingAfterTheWinAndBoostersDuringItChangeNothing) {
  // A single-layer board at level 1 is small enough to be emptied before the freeze of about 8 s
  // is over, which the check on frozenAt confirms.
  GameplayScene sc(GameplayScene::SeedFor(false));
  NewGameManager* gm = sc.Manager();
  gm->TimeFreeze();
  double frozenAt = Time::time;
  sc.PlayToEmpty();
  ASSERT_LT(Time::time - frozenAt, 8) << "the win must come while the freeze still runs";
  Timer* t = gm->CurrentTimer();
  // timesUp does not only mean a loss: the win raises it as well, to stop the countdown.
  ASSERT_TRUE(t->timesUp) << "the win stops the countdown";
  int shuffles = GlobalValues::TotalShuffles();
  // A shuffle asked for after the win must not be paid for, so the stock has to stay as it was.
  gm->ShuffleItems();
  EXPECT_EQ(GlobalValues::TotalShuffles(), shuffles);
  float left = t->totalTime;
  // 9 s is longer than a whole freeze, so its end falls within this wait however long the win
  // took.
  sc.Wait(9);  // the freeze has ended meanwhile
  EXPECT_TRUE(t->timesUp);
  EXPECT_FLOAT_EQ(t->totalTime, left);
  EXPECT_FALSE(gm->levelFail->activeSelf());
  EXPECT_TRUE(gm->levelComplete->activeSelf());
}
