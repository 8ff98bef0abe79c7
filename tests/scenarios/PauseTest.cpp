// The goods level's pause: the top bar's button and the back key stop the countdown and show
// the panel; its buttons resume, retry or leave through the level's own exits.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/GameManager.h"
#include "game/gameplay/PauseMenu.h"
#include "game/gameplay/Timer.h"
#include "game/menus/Loading_New.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {

// The goods scene with seed 3 at level 13, which has a countdown. The helpers take paths below
// GamePlayCanvas and look objects up afresh on each call.
struct Paused : GameplayScene {
  Paused() : GameplayScene(3, 13) { Wait(1.5f); }  // past the bars' slide-in
  GameObject* At(const std::string& path) {
    GameObject* g = world.FindPath("GamePlayCanvas/" + path);
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The caller
    // gets null after the failure is recorded.
    EXPECT_TRUE(g) << path;
    return g;
  }
  // A finger tap on the object's centre, as a player gives it.
  void Tap(const std::string& path) {
    GameObject* g = At(path);
    if (!g) return;
    Vec2 p = ScreenOf(g);
    // Press and release go into separate frames, so the game sees the finger down before it lifts.
    // A whole tap takes two frames and 0.4 s.
    Input::Queue(Input::Kind::Press, p);
    Step(1);
    Input::Queue(Input::Kind::Release, p);
    Step(1);
    Wait(0.4f);  // what it opened settles before the next tap
  }
  void Back() {
    Input::QueueBack();
    Step(1);
  }
  GameObject* Panel() { return At("PausePanel"); }
  Timer* T() { return Manager()->CurrentTimer(); }
};

}  // namespace

TEST(PauseMenu, TheButtonStopsTheCountdownAndResumeRunsItOn) {
  Paused sc;
  ASSERT_TRUE(sc.T());
  ASSERT_FALSE(sc.Panel()->activeSelf());
  sc.Tap("TopBar/PauseButton");
  ASSERT_TRUE(sc.Panel()->activeSelf());
  // Read after the tap has settled, so the countdown has already stopped and the value must hold
  // exactly.
  float left = sc.T()->totalTime;
  sc.Wait(3);
  EXPECT_FLOAT_EQ(sc.T()->totalTime, left) << "the countdown waits while paused";
  sc.Tap("PausePanel/Panel/ResumeButton");
  EXPECT_FALSE(sc.Panel()->activeSelf());
  sc.Wait(2);
  // 0.4 s after the resume tap and 2 s of waiting make 2.4 s. The frames of the tap itself, about
  // 0.03 s, fall within the tolerance.
  EXPECT_NEAR(sc.T()->totalTime, left - 2.4f, 0.1f);  // the tap waits 0.4 s
}

TEST(PauseMenu, TheBoardTakesNoDragWhilePaused) {
  Paused sc;
  sc.Tap("TopBar/PauseButton");
  ASSERT_TRUE(sc.Panel()->activeSelf());
  int before = sc.Board()->ItemsLeft();
  // The move is found on the paused board and must exist, so the drags below are ones the board
  // would accept in play. Without that, an unchanged count would prove nothing.
  auto m = game::FindBoardMove(*sc.Board(), 0);
  ASSERT_TRUE(m);
  for (int i = 0; i < 6 && m; ++i) {
    sc.Drag(m->fromScreen, m->toScreen);
    sc.Wait(0.3f);
  }
  EXPECT_EQ(sc.Board()->ItemsLeft(), before);
  EXPECT_TRUE(sc.Panel()->activeSelf());
}

TEST(PauseMenu, TheBackKeyOpensAndClosesItAndClosesTheShopFirst) {
  Paused sc;
  sc.Back();
  ASSERT_TRUE(sc.Panel()->activeSelf());
  float left = sc.T()->totalTime;
  sc.Wait(1);
  EXPECT_FLOAT_EQ(sc.T()->totalTime, left);
  sc.Back();
  EXPECT_FALSE(sc.Panel()->activeSelf());
  EXPECT_FALSE(sc.T()->timesUp);

  sc.Tap("TopBar/StoreButton");
  ASSERT_TRUE(sc.Manager()->StorePopup->activeSelf());
  // One press must do one thing: it closes the shop and does not open the pause panel as well,
  // which the next checks confirm.
  sc.Back();
  EXPECT_FALSE(sc.Manager()->StorePopup->activeSelf()) << "the shop closes first";
  EXPECT_FALSE(sc.Panel()->activeSelf());
  EXPECT_FALSE(sc.T()->timesUp);
}

// Each block builds its own scene, so a held countdown, a won board or a lost level does not reach
// the next one.
TEST(PauseMenu, ItStaysShutWhileTheShopHoldsTheCountdownOrTheLevelIsOver) {
  {
    Paused sc;
    sc.Tap("TopBar/StoreButton");
    // Open() is called directly, so the refusal has to come from the menu itself and not from the
    // shop's panel covering the button.
    sc.world.FindPath("GameplayManager")->GetComponent<PauseMenu>()->Open();
    sc.Step(1);
    EXPECT_FALSE(sc.Panel()->activeSelf());
    sc.Tap("StoreGamePlay/Panel/CloseButton");
    EXPECT_FALSE(sc.T()->timesUp) << "closing the shop still runs the countdown on";
  }
  {
    Paused sc;
    sc.PlayToEmpty();
    ASSERT_EQ(sc.Board()->ItemsLeft(), 0);
    // Both ways in are tried on the emptied board, the back key and then the button.
    sc.Back();
    sc.Tap("TopBar/PauseButton");
    EXPECT_FALSE(sc.Panel()->activeSelf()) << "a won level has nothing to pause";
  }
  {
    Paused sc;
    // Half a second is left and 1.5 s are waited, so the countdown runs out with a second over for
    // the fail panel to show.
    sc.T()->totalTime = 0.5f;
    sc.Wait(1.5f);
    ASSERT_TRUE(sc.Manager()->levelFail->activeSelf());
    sc.world.FindPath("GameplayManager")->GetComponent<PauseMenu>()->Open();
    sc.Step(1);
    EXPECT_FALSE(sc.Panel()->activeSelf());
  }
}

TEST(PauseMenu, RetryAndHomeLeaveThroughTheLevelsOwnExits) {
  struct Case {
    const char* button;
    bool retry;
    const char* scene;
  };
  for (Case c : {Case{"RetryButton", true, "Scenes/GamPlayNew"}, Case{"HomeButton", false, "Scenes/MainMenu"}}) {
    SCOPED_TRACE(c.button);
    Paused sc;
    // Set to false so that the check after Home sees the flag change. The manager may be absent
    // when the scene is started alone, hence the test for it.
    if (GameManager::Instance) GameManager::Instance->showadds = false;
    sc.Tap("TopBar/PauseButton");
    sc.Tap(std::string("PausePanel/Panel/") + c.button);
    // The tap's 0.4 s wait is enough to reach the loading scene, where the requested scene can
    // still be read before it is loaded.
    EXPECT_EQ(sc.world.SceneName(), "LoadingScene");
    EXPECT_EQ(NewGameManager::levelRetry, c.retry);
    EXPECT_EQ(Loading_New::requestedScene, c.scene);
    if (!c.retry && GameManager::Instance) EXPECT_TRUE(GameManager::Instance->showadds);
    // The flag is static and would carry the retry into the next case, where Home expects false.
    NewGameManager::levelRetry = false;
  }
}

TEST(PauseMenu, ItsSwitchesTurnSoundAndMusicOffAndOn) {
  Paused sc;
  sc.Tap("TopBar/PauseButton");
  ASSERT_TRUE(sc.Panel()->activeSelf());
  struct Case {
    const char* button;
    const char* key;
  };
  for (Case c : {Case{"Sound", "Sound"}, Case{"Music", "Music"}}) {
    SCOPED_TRACE(c.button);
    // The state is compared with what it was, not with a fixed on or off value, so the test holds
    // whichever way the switch starts. The second tap must bring the first value back.
    int before = Prefs::GetInt(c.key, 0);
    auto* img = sc.At(std::string("PausePanel/Panel/") + c.button)->GetComponent<Image>();
    auto picture = img->sprite;
    sc.Tap(std::string("PausePanel/Panel/") + c.button);
    EXPECT_NE(Prefs::GetInt(c.key, 0), before);
    EXPECT_NE(img->sprite, picture) << "the switch shows its new state";
    sc.Tap(std::string("PausePanel/Panel/") + c.button);
    EXPECT_EQ(Prefs::GetInt(c.key, 0), before);
  }
}
