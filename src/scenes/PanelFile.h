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

// Registers the game's component types that panel files name, so that a file finds them by
// name before any scene has made one.
void RegisterPanelTypes();

}  // namespace scenes
