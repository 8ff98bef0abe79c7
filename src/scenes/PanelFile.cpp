#include "scenes/PanelFile.h"

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "game/audio/MusicONOFF.h"
#include "game/gameplay/PauseMenu.h"
#include "scenes/MenuParts.h"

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
  static const std::vector<std::string> names{"pause", "settings", "skins", "store"};
  return names;
}

void RegisterPanelTypes() {
  RegisterMenuPanelTypes();
  game::MusicONOFF::StaticType();
  game::PauseMenu::StaticType();
}

}  // namespace scenes
