// The hammer's aiming state as the player meets it: armed after the button, cancelled by its
// hint, and a smash that is seen and heard.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "assets/sounds/SoundKit.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/HammerAim.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {

// Builds level 12 from seed 3. The comma expression runs MakeAll before the base constructor gets
// its first argument, so the sounds exist by the time the scene is made. The 2.5 s wait leaves
// half a second over the button's opening.
struct Hammer : GameplayScene {
  // The sounds are made as at start-up; the hammer button opens 2 s into level 12.
  Hammer() : GameplayScene((scenes::SoundKit::MakeAll(), 3), 12) { Wait(2.5f); }
  // A fatal ASSERT can't be used in a function that returns a value, so a missing path is recorded
  // as a failure and null is returned, which Tap checks for.
  GameObject* At(const std::string& path) {
    GameObject* g = world.FindPath(path);
    EXPECT_TRUE(g) << path;
    return g;
  }
  // Press and release go in separate steps, so the finger is down for one step before it lifts. No
  // wait follows, which lets a caller look at the state right after the release.
  void TapAt(Vec2 p) {
    Input::Queue(Input::Kind::Press, p);
    Step(1);
    Input::Queue(Input::Kind::Release, p);
    Step(1);
  }
  void Tap(const std::string& path) {
    if (GameObject* g = At(path)) TapAt(ScreenOf(g));
    Wait(0.3f);
  }
  HammerAim* Aim() { return At("GameplayManager/HammerAim")->GetComponent<HammerAim>(); }
  GameObject* Hint() { return At("GamePlayCanvas/HammerHint"); }
  GameObject* Glow() { return At("GamePlayCanvas/BottomBar/HammerGlow"); }
  // Takes the first filled slot in slot order, or null once the board is empty.
  GameObject* AnyItem() {
    for (auto& s : Board()->_itemSlots)
      if (s->Item()) return s->Item();
    return nullptr;
  }
};

}  // namespace

TEST(HammerAim, TheButtonArmsItAndCancelPutsTheHammerBack) {
  Hammer sc;
  ASSERT_TRUE(sc.Manager()->hammerBtn->GetComponent<Button>()->interactable);
  int stock = GlobalValues::TotalHammers();
  EXPECT_FALSE(sc.Hint()->activeSelf());
  EXPECT_FALSE(sc.Glow()->activeSelf());
  sc.Tap("GamePlayCanvas/BottomBar/HammerButton");
  ASSERT_TRUE(GlobalValues::HammerSelected);
  EXPECT_TRUE(sc.Hint()->activeSelf()) << "the board says the hammer is armed";
  EXPECT_TRUE(sc.Glow()->activeSelf());
  // Arming already takes the hammer from stock, before anything is smashed, which is why
  // cancelling has to give it back.
  EXPECT_EQ(GlobalValues::TotalHammers(), stock - 1);

  sc.Tap("GamePlayCanvas/HammerHint/CancelButton");
  EXPECT_FALSE(GlobalValues::HammerSelected);
  EXPECT_FALSE(sc.Hint()->activeSelf());
  EXPECT_FALSE(sc.Glow()->activeSelf());
  EXPECT_EQ(GlobalValues::TotalHammers(), stock) << "a cancelled hammer goes back to stock";
  EXPECT_EQ(sc.Manager()->totalHammersText->text, std::to_string(stock));
  EXPECT_EQ(sc.Aim()->smashes, 0);
  int items = sc.Board()->ItemsLeft();
  // A smash that was only delayed by the cancel would lower the count within this second.
  sc.Wait(1);
  EXPECT_EQ(sc.Board()->ItemsLeft(), items) << "nothing was smashed";

  sc.Tap("GamePlayCanvas/BottomBar/HammerButton");
  EXPECT_TRUE(GlobalValues::HammerSelected) << "the button takes touches again";
  // The flag is static and outlives the scene, so the armed state is cleared here.
  GlobalValues::HammerSelected = false;
}

TEST(HammerAim, ASmashSwingsTheHammerWhereTheFingerIsAndSounds) {
  Hammer sc;
  sc.Tap("GamePlayCanvas/BottomBar/HammerButton");
  ASSERT_TRUE(GlobalValues::HammerSelected);
  HammerAim* aim = sc.Aim();
  ASSERT_TRUE(aim->smashSound && aim->smashSound->clip);
  EXPECT_FALSE(aim->smashSound->isPlaying());
  GameObject* item = sc.AnyItem();
  ASSERT_TRUE(item);
  // Read before the tap, because the smash may remove the item.
  Vec3 where = item->transform().WorldCenter();
  int before = sc.Board()->ItemsLeft();
  // TapAt rather than Tap: the extra 0.3 s would let the swing and its sound run on before they
  // are checked.
  sc.TapAt(GameplayScene::ScreenOf(item));
  EXPECT_FALSE(GlobalValues::HammerSelected);
  EXPECT_EQ(aim->smashes, 1);
  EXPECT_TRUE(aim->smashSound->isPlaying()) << "the smash is heard";
  EXPECT_EQ(aim->smashSound->clip->name, "hammer");
  GameObject* swing = aim->swing.get();
  ASSERT_TRUE(swing->activeInHierarchy()) << "the smash is seen";
  Vec3 at = swing->transform().position();
  EXPECT_LT(std::abs(at.x - where.x), 1.f);
  EXPECT_LT(std::abs(at.y - where.y), 1.f);
  EXPECT_FALSE(sc.Hint()->activeSelf());
  sc.Wait(0.8f);
  EXPECT_FALSE(swing->activeSelf()) << "the hammer goes once it has struck";
  // One tapped item costs the board three, so a count of 30 would become 27.
  EXPECT_EQ(sc.Board()->ItemsLeft(), before - 3);
}

TEST(HammerAim, AHammerCarriedIntoTheNextLevelShowsArmedAtOnce) {
  GameplayScene sc(3, 13, true);
  // No button is tapped here, so the hint has to follow the flag itself within one step.
  GlobalValues::HammerSelected = true;  // taken on the level before and not used
  sc.Step(1);
  EXPECT_TRUE(sc.world.FindPath("GamePlayCanvas/HammerHint")->activeSelf());
  GlobalValues::HammerSelected = false;
  sc.Step(1);
  NewGameManager::levelRetry = false;
}

TEST(HammerAim, TheSmashFollowsTheSoundSwitch) {
  Prefs::DeleteAll();
  for (int off : {0, 1}) {
    SCOPED_TRACE(off);
    Hammer sc;
    // Set after the scene is built, so the smash has to use the current value. The key works as an
    // off switch: 0 leaves the sound on, 1 mutes it.
    Prefs::SetInt("Sound", off);
    sc.Tap("GamePlayCanvas/BottomBar/HammerButton");
    sc.TapAt(GameplayScene::ScreenOf(sc.AnyItem()));
    EXPECT_EQ(sc.Aim()->smashSound->mute, off == 1);
  }
}
