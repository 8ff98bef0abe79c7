#pragma once
#include <string>
#include <vector>

#include "engine/SceneFile.h"

namespace scenes {

// Builds the static panel data/panels/NAME.json under `parent` (see engine/SceneFile.h for
// the format); the builder keeps only what is generated and the wiring of its own components.
// A bad file is logged as one line naming file, object and field, and builds nothing.
std::vector<engine::GameObject*> LoadPanel(const std::string& name, engine::GameObject* parent,
                                           const engine::SceneAnchors& anchors = {});
// Every panel file the game loads, by NAME.
const std::vector<std::string>& PanelNames();

// Checks every panel file without building it (see engine::CheckSceneFile); false with the
// first bad file's line in `error`.
bool CheckPanels(std::string& error);
// Bad panel files stop the program at start, as every other data file does.
void AddPanelCheck();
// The reload key (engine::Input::reloadPressed, F5 in a window) builds the running scene again
// from its data files once they all check; a bad edit is logged and the scene plays on. The
// player's progress lives in the store, so a level comes back as the same level.
void AddPanelReload();

// Registers the game's component types that panel files name, so that a file finds them by
// name before any scene has made one.
void RegisterPanelTypes();

}  // namespace scenes
