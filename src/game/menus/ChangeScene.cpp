/*
 * Locks or opens a level button and, on a press, shows the loading overlay before moving on to the
 * level selection scene. LoadScene starts the wait and LoadLater, invoked by name, finishes it.
 */
#include "game/menus/ChangeScene.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/board/BackItemNudge.h"
#include "game/menus/loadingScript.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(ChangeScene, Component)
void ChangeScene::Reflect(TypeBuilder<ChangeScene>& t) {
  t.Field("loadingScene", &ChangeScene::loadingScene)
      .Field("toSetActiveFalse", &ChangeScene::toSetActiveFalse)
      .Field("levelNumber", &ChangeScene::levelNumber);
  t.Op("LoadScene", &ChangeScene::LoadScene).Op("LoadLater", &ChangeScene::LoadLater);
}

// With a stored level of 3 and a current level of 5, buttons up to 5 are open.
int ChangeScene::HighestOpenLevel() {
  return std::max(Prefs::GetInt(keys::Level, 0), GlobalValues::CurrentLevel());
}

void ChangeScene::Start() {
  // Decided once here, so progress made later shows only when Start runs on a new button.
  if (auto* b = GetComponent<Button>()) b->interactable = HighestOpenLevel() >= levelNumber;
}

void ChangeScene::OnPointerClick(PointerEventData&) {
  auto* b = GetComponent<Button>();
  if (b && !b->IsInteractable()) BackItemNudge::Nudge(gameObject());
}

void ChangeScene::LoadScene() {
  ShowLoadingOverlay(loadingScene.get(), toSetActiveFalse.get());
  Invoke("LoadLater", 8);
}

void ChangeScene::LoadLater() {
  // Stored before the scene change, so the next scene can already read it.
  GlobalValues::SetCurrentLevel(levelNumber);
  World::Current().LoadScene("LevelSelectionScene");
}

}  // namespace game
