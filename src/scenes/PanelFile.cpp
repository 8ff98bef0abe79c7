/*
 * Turns panel names into JSON paths under panels/, builds panels from those files, and rebuilds
 * the running scene on the reload key. Loading and checking share one path helper, so both look at
 * the same file for a name. The start-up check and the reload both go through CheckPanels and its
 * fixed name list, and a reload reaches LoadScene only after the whole list has passed.
 */
#include "scenes/PanelFile.h"

#include "engine/DataFiles.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/audio/MusicONOFF.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/PauseMenu.h"
#include "platform/AppMain.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneParts.h"

namespace scenes {

namespace {
std::string PanelPath(const std::string& name) { return engine::DataFile("panels/" + name + ".json"); }
}  // namespace

std::vector<engine::GameObject*> LoadPanel(const std::string& name, engine::GameObject* parent,
                                           const engine::SceneAnchors& anchors) {
  std::vector<engine::GameObject*> roots;
  std::string error;
  if (!engine::LoadSceneFile(PanelPath(name), parent, anchors, error, &roots))
    engine::Log::Error(error);
  return roots;
}

const std::vector<std::string>& PanelNames() {
  // A panel left out of this list still loads through LoadPanel, but CheckPanels never looks at
  // it.
  static const std::vector<std::string> names{"hud", "lost", "pause", "settings", "shop", "skins", "store", "won"};
  return names;
}

bool CheckPanels(std::string& error) {
  for (const std::string& name : PanelNames())
    if (!engine::CheckSceneFile(PanelPath(name), error)) return false;
  return true;
}

void AddPanelCheck() { platform::AddStartupCheck(CheckPanels); }

namespace {
// Runs in the input phase, after the frame's keys are in, and not while an ad suspends the game.
struct PanelReload : engine::WorldSystem {
  void InputPhase() override {
    if (!engine::Input::reloadPressed || !engine::World::HasCurrent()) return;
    engine::World& world = engine::World::Current();
    // A world with no scene name has nothing that LoadScene could build again.
    if (world.SceneName().empty()) return;
    std::string error;
    if (!CheckPanels(error)) {
      engine::Log::Error("reload: " + error);
      return;
    }
    engine::Log::Debug("reload: " + world.SceneName() + " built again from its data files");
    world.LoadScene(world.SceneName());
  }
};
}  // namespace

void AddPanelReload() {
  // The static makes registration happen once, however often this is called.
  static const bool added = engine::World::RegisterDefaultSystem([](engine::World& w) { w.Get<PanelReload>(); });
  (void)added;
}

void RegisterPanelTypes() {
  RegisterPartTypes();
  RegisterMenuPanelTypes();
  game::MusicONOFF::StaticType();
  game::PauseMenu::StaticType();
  game::NewGameManager::StaticType();  // bindings name it
}

}  // namespace scenes
