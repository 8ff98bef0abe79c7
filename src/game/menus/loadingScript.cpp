/*
 * Covers the page with an overlay, then changes scene: LoadScene calls ShowLoadingOverlay at once
 * and schedules LoadLater.
 */
#include "game/menus/loadingScript.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/menus/AdTrigger.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(loadingScript, Component)
void loadingScript::Reflect(TypeBuilder<loadingScript>& t) {
  t.Field("SceneName", &loadingScript::SceneName)
      .Field("loadingScene", &loadingScript::loadingScene)
      .Field("toSetActiveFalse", &loadingScript::toSetActiveFalse);
  // LoadScene schedules its delayed call by the text "LoadLater", so rename the op and that string
  // together.
  t.Op("LoadScene", &loadingScript::LoadScene).Op("LoadLater", &loadingScript::LoadLater);
}

void ShowLoadingOverlay(GameObject* loadingScene, GameObject* toSetActiveFalse) {
  CallAdTrigger("showInt");
  if (toSetActiveFalse) toSetActiveFalse->SetActive(false);
  if (loadingScene) loadingScene->SetActive(true);
}

void loadingScript::LoadScene() {
  ShowLoadingOverlay(loadingScene.get(), toSetActiveFalse.get());
  // A delayed call, not a routine: it must run even when this button was just hidden.
  Invoke("LoadLater", 8);
}

// SceneName is read when the delay ends, so a change made during the wait decides which scene
// loads.
void loadingScript::LoadLater() { World::Current().LoadScene(SceneName); }

}  // namespace game
