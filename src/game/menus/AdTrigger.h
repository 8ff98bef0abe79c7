#pragma once
#include <string>

namespace game {

// The scene ad trigger (`showAD`, from the ad framework) reached by lookup: calls operation
// `op` ("showInt", "loadInter") on the last one of the running objects and returns true, or
// returns false when there is none. Looked up by its registered type name, so the menus
// neither wait for nor depend on the ad framework being linked in.
bool CallAdTrigger(const std::string& op);

}  // namespace game
