#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/menus/MainMenuControl.h"

using namespace engine;
using namespace game;

// The game reaches the parts of its objects through the references the scene set up, not by
// where they sit among their siblings: a part put in front (an unlock burst, a badge) leaves
// every one of them found.
TEST(NamedParts, APartPutInFrontLeavesEveryReferencedPartFound) {
  testsupport::GameplayScene sc(3);
  NewGameManager* gm = NewGameManager::Instance.get();
  ASSERT_TRUE(gm && gm->timeUpPop2 && gm->notEnoughStars);
  SoundManager* sm = SoundManager::Instance.get();
  ASSERT_TRUE(sm && sm->toolOutput && sm->musicOutput);
  std::vector<GameObject*> extras;
  sc.world.Build([&] {
    for (GameObject* parent : {gm->timeUpPop2.get(), sm->gameObject()}) {
      GameObject* extra = GameObject::CreateUI("InFront", parent);
      extra->SetAsFirstSibling();
      extra->AddComponent<AudioSource>();
      extras.push_back(extra);
    }
  });
  sc.Step(1);

  // The time-up offer's note when 800 stars fall short shows, and nothing else does.
  GlobalValues::SetTotalStars(100);
  gm->GetTime();
  EXPECT_TRUE(gm->notEnoughStars->activeSelf());
  EXPECT_EQ(gm->notEnoughStars->name, "NotEnoughStars");
  sc.Wait(0.2f);
  EXPECT_TRUE(extras[0]->activeSelf());
  EXPECT_EQ(extras[0]->transform().localScale().x, 1.f) << "the note's tween went to the part in front";

  // The effects switch mutes the effect outputs and leaves the music and the part in front.
  sm->MuteEffects(true);
  EXPECT_TRUE(sm->toolOutput->mute);
  EXPECT_TRUE(sm->winLoop->mute);
  EXPECT_FALSE(sm->musicOutput->mute);
  EXPECT_FALSE(extras[1]->GetComponent<AudioSource>()->mute);
  sm->MuteEffects(false);
}

// A tab button's icon is found by its name wherever it sits.
TEST(NamedParts, TabIconsAreFoundByName) {
  World world;
  GameObject* tab = nullptr;
  GameObject* icon = nullptr;
  world.Build([&] {
    tab = GameObject::CreateUI("Tab");
    GameObject::CreateUI("Badge", tab);
    icon = GameObject::CreateUI("Icon", tab);
  });
  EXPECT_EQ(TabIcon(tab), icon);
  EXPECT_EQ(TabIcon(nullptr), nullptr);
}
