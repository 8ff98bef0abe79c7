#pragma once
#include <string>

#include "engine/Component.h"

namespace game {

// A button that shows an in-scene loading overlay and loads SceneName 8 s later.
class loadingScript : public engine::Component {
  SP_COMPONENT(loadingScript)
 public:
  std::string SceneName;
  engine::Ref<engine::GameObject> loadingScene;
  engine::Ref<engine::GameObject> toSetActiveFalse;

  void LoadScene();
  void LoadLater();  // the delayed call's end: loads SceneName
};

// Steps 1 and 2 of the overlay buttons: ask for an interstitial, swap the page for the overlay.
void ShowLoadingOverlay(engine::GameObject* loadingScene, engine::GameObject* toSetActiveFalse);

}  // namespace game
