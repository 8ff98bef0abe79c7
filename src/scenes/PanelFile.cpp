#include "scenes/PanelFile.h"

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "game/audio/MusicONOFF.h"
#include "game/gameplay/PauseMenu.h"
#include "game/menus/StorePurchasing.h"
#include "scenes/SceneParts.h"

namespace scenes {

std::vector<engine::GameObject*> LoadPanel(const std::string& name, engine::GameObject* parent,
                                           const engine::SceneAnchors& anchors) {
  std::vector<engine::GameObject*> roots;
  std::string error;
  if (!engine::LoadSceneFile(engine::DataFile("panels/" + name + ".json"), parent, anchors, error, &roots))
    engine::Log::Error(error);
  return roots;
}

const std::vector<std::string>& PanelNames() {
  static const std::vector<std::string> names{"hud", "lost", "pause", "shop", "won"};
  return names;
}

void RegisterPanelTypes() {
  RegisterPartTypes();
  game::MusicONOFF::StaticType();
  game::PauseMenu::StaticType();
  game::StorePurchasing::StaticType();
}

}  // namespace scenes
