/*
 * Holds the two kept layers as function-local statics, built on first call.
 */
#include "game/levels/KeptLevel.h"

namespace game {

CurrentLevelState& KeptLevel::Front() {
  static CurrentLevelState s;
  return s;
}

CurrentLevelState& KeptLevel::Back() {
  static CurrentLevelState s;
  return s;
}

}  // namespace game
