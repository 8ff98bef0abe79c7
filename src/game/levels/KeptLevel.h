#pragma once
#include "game/levels/LevelData.h"
#include "game/levels/LevelType.h"

namespace game {

// One layer of the level last dealt: its board type and grid.
struct CurrentLevelState {
  LevelType levelType = LevelType::EasyC1;
  game::LevelData LevelData;
};

// What a retry deals again, kept across scene loads: the board fills from these grids
// instead of new ones while levelRetry is set.
struct KeptLevel {
  static inline bool levelRetry = false;
  static CurrentLevelState& Front();  // the first layer (the one in play)
  static CurrentLevelState& Back();   // the second layer, on boards that have one
};

}  // namespace game
