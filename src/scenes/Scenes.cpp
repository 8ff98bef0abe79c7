#include "scenes/Scenes.h"

#include "assets/art/ArtKit.h"
#include "platform/sdl/SdlGlyphs.h"
#include "scenes/PanelFile.h"
#include "services/ads/SimAdNetworks.h"

namespace scenes {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::UseSdlGlyphs();  // letters and emoji for the art
  ArtKit::ServeByName();     // scene files name their pictures
  RegisterPanelTypes();
  AddGameDataCheck();
  AddPanelCheck();
  AddPanelReload();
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
