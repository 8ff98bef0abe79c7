#pragma once
#include <string>

#include "scenes/data/BoardData.h"
#include "scenes/data/RackData.h"

namespace scenes {

// The game's data files, read and checked once per process.
struct GameData {
  GameplayData gameplay;
  std::vector<RackLevel> rackLevels;  // data/rack-levels.json
};

// Null with `error` set (one line: file, field, what is wrong) when a file is bad.
const GameData* GetGameData(std::string& error);

}  // namespace scenes
