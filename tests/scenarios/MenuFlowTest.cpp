// The game started as a player starts it: splash, loading bar, menu, a level won through
// drags, the next level, back to the menu, the level selection and a level's intro.
#include <gtest/gtest.h>

#include "../support/TestReset.h"
#include "GameplayFixture.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/audio/GameManager.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/NewGameManager.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "services/ads/SimAdNetworks.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

// Each run begins from the same state: the statics that outlive a scene are put back by hand, and
// the seed fixes every draw that follows. The world is a member, so it already exists when the
// constructor's body does this.
struct Game {
  World world;
  Game() {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    GlobalValues::ComboCount = 0;
    NewGameManager::levelRetry = false;
    Loading_New::SceneLoadingCompleted = nullptr;
    Random::InitState(3);
    // Drawn from the seeded generator instead of a clock, so the milliseconds repeat from run to
    // run. The hook is static, which is why the destructor takes it out again.
    App::millisecondSource = [] { return Random::Range(0, 1000); };
  }
  ~Game() { App::millisecondSource = nullptr; }
  void Wait(float s) {
    // The added half rounds to the nearest frame: 0.5 s gives 30 steps even if the division comes
    // out at 29.99.
    for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) world.Step(kDt);
  }
  // Waits until the named scene is running, at most `limit` seconds of play. The game stands
  // still under a full-screen ad, which the player watches for its five seconds and closes.
  bool WaitFor(const std::string& scene, float limit) {
    auto& ads = world.Get<services::SimAdNetworks>();
    float watched = 0;
    // The header has no increment because only frames without an ad count towards the limit. A
    // limit of 0.5 is about 30 such frames, however long the ads between them run.
    for (float t = 0; t < limit && world.SceneName() != scene;) {
      world.Step(kDt);
      if (!ads.adShowing()) {
        t += kDt;
        watched = 0;
      } else if ((watched += kDt) > 5.5f) {
        // The watched time is not reset here, so the press repeats each frame until the ad is
        // gone; the branch above then clears it for the next ad.
        ads.PressClose();
      }
    }
    return world.SceneName() == scene;
  }
  // Calls the button's handler directly, without a pointer. A failed ASSERT leaves only this
  // helper, and the test goes on with its next line.
  void Click(const std::string& path) {
    GameObject* g = world.FindPath(path);
    ASSERT_TRUE(g && g->GetComponent<Button>()) << path;
    g->GetComponent<Button>()->Click();
  }
  void PlayBoardToEmpty() {
    LevelHolder* board = LevelHolder::Instance.get();
    ASSERT_TRUE(board);
    testsupport::PlayBoardToEmpty(world);
    EXPECT_EQ(board->ItemsLeft(), 0);
  }
};
}  // namespace

TEST(MenuFlowScenario, FromTheSplashThroughALevelAndBackToALevelIntro) {
  Game g;
  ASSERT_TRUE(g.world.LoadSceneNow("Splash"));
  ASSERT_TRUE(g.WaitFor("LoadingScene", 0.5f));
  ASSERT_TRUE(g.WaitFor("Scenes/MainMenu", 1.3f));
  g.Wait(0.5f);
  // The flag is false on the first visit to the menu and must be true once the player comes back
  // from a level, as checked further down.
  ASSERT_FALSE(GameManager::Instance->showadds);

  g.Click("MenuCanvas/Home/PlayButton");
  ASSERT_TRUE(g.WaitFor("LoadingScene", 0.4f));
  ASSERT_TRUE(g.WaitFor("Scenes/GamPlayNew", 1.3f));
  g.Wait(1);
  EXPECT_EQ(Prefs::GetInt(keys::Level, 0), 1) << "starting level 1 unlocks its button";
  g.PlayBoardToEmpty();
  // The win sequence needs time to play before the level counts as completed.
  g.Wait(9);
  ASSERT_TRUE(NewGameManager::Instance);
  ASSERT_TRUE(NewGameManager::Instance->levelCompleted);

  NewGameManager::Instance->NextLevel();
  ASSERT_TRUE(g.WaitFor("LoadingScene", 0.2f));
  ASSERT_TRUE(g.WaitFor("Scenes/GamPlayNew", 1.3f));
  g.Wait(0.5f);
  EXPECT_EQ(GlobalValues::CurrentLevel(), 2);
  EXPECT_EQ(Prefs::GetInt(keys::Level, 0), 2);

  NewGameManager::Instance->MainMenu();
  ASSERT_TRUE(g.WaitFor("Scenes/MainMenu", 1.5f));
  EXPECT_TRUE(GameManager::Instance->showadds);
  g.Click("MenuCanvas/Home/LevelsButton");
  ASSERT_TRUE(g.WaitFor("Levels", 1.5f));
  g.Wait(0.2f);
  auto* locked = g.world.FindPath("LevelsCanvas/Grid/Level3")->GetComponent<Button>();
  // Only level 2 has been reached, so the button for level 3 must still refuse.
  EXPECT_FALSE(locked->interactable);
  g.Click("LevelsCanvas/Grid/Level2");
  ASSERT_TRUE(g.WaitFor("LevelSelectionScene", 8.2f));
  EXPECT_EQ(GlobalValues::CurrentLevel(), 2);
  g.Wait(0.2f);
  g.Click("IntroCanvas/PlayButton");
  ASSERT_TRUE(g.WaitFor("Scenes/GamPlayNew", 1.5f));
  g.Wait(0.5f);
  ASSERT_TRUE(LevelHolder::Instance);
  EXPECT_GT(LevelHolder::Instance->ItemsLeft(), 0);
}
