#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/anim/ParticleSystem.h"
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

// The goods win tiles burst when they have lined up, each through the part named for it, even
// with another part put in front of it.
TEST(NamedParts, TheWinTilesBurstWithAPartPutInFront) {
  testsupport::GameplayScene sc(3, 1);
  NewGameManager* gm = sc.Manager();
  ASSERT_TRUE(gm && gm->boxes.size() == 4 && gm->levelComplete);
  sc.world.Build([&] {
    for (auto& tile : gm->boxes) GameObject::CreateUI("InFront", tile.get())->SetAsFirstSibling();
  });
  std::vector<ParticleSystem*> bursts;
  for (auto& tile : gm->boxes) {
    GameObject* burst = tile->Find("Burst");
    ASSERT_TRUE(burst) << tile->name;
    bursts.push_back(burst->GetComponent<ParticleSystem>());
    ASSERT_TRUE(bursts.back()) << tile->name;
  }
  sc.PlayToEmpty();
  std::vector<bool> played(bursts.size(), false);
  for (int f = 0; f < 60 * 15 && !gm->levelComplete->activeInHierarchy(); ++f) {
    sc.Step(1);
    for (size_t i = 0; i < bursts.size(); ++i) played[i] = played[i] || bursts[i]->particleCount() > 0;
  }
  ASSERT_TRUE(gm->levelComplete->activeInHierarchy());
  for (size_t i = 0; i < bursts.size(); ++i) EXPECT_TRUE(played[i]) << gm->boxes[i]->name << "'s burst never played";
}
