#include "scenes/Scenes.h"

#include "services/ads/SimAdNetworks.h"

namespace scenes {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  AddGameDataCheck();
  AddSoundArrival();
  services::SimAdNetworks::Install();  // the game finds these networks from its first frame on
  RegisterSplashScene();
  RegisterLoadingScene();
  RegisterMainMenuScene();
  RegisterLevelSelectionScene();
  RegisterLevelsScene();
  RegisterGameplayScene();
  RegisterRackLevelScenes();
  RegisterFixtureScene();
}

}  // namespace scenes
