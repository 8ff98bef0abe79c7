#pragma once
#include <string>

#include "engine/GameObject.h"

namespace game {
class cpManager;
}

namespace scenes {

// The run-wide promotion manager, made from data/crosspromo.json (or `dataFile`) the first
// time; null, with one logged line, when the file is bad.
game::cpManager* EnsureCrossPromoManager(const std::string& dataFile = "");

// Fills `parent` (an empty rectangle) with one promotion tile per entry, side by side: a
// raw image that stays hidden until its picture is there and opens the entry's link when
// pressed, with the entry's name under it.
void MakeCrossPromoPanel(engine::GameObject* parent);

}  // namespace scenes
