#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelType.h"

namespace scenes {

// One hand-laid board of the gameplay scene: boxes stand on shelves, `shelves[i]` boxes on
// shelf i from the top.
struct BoardLayout {
  std::string name;
  bool easyPool = false;  // levels 1 to 7 draw from the easy pool, the rest from the main pool
  game::LevelType levelDifficulty = game::LevelType::EasyC1;
  bool useSecondLayer = false;
  game::LevelType secondLayerDifficulty = game::LevelType::EasyC1;
  std::vector<int> shelves;
  float time = 120;  // countdown start, seconds
  int fromLevel = 1;  // an easy board joins the draw from this level on
  int BoxCount() const;
};

struct GameplayData {
  std::vector<game::LevelGenerator::LevelMatrix> levelMatrix;
  std::vector<BoardLayout> boards;
  float comboDuration = 4;
};

// Reads and checks the board file. On failure returns nothing and sets `error` to one line
// naming the file, the field and what is wrong.
std::optional<GameplayData> LoadGameplayData(const std::string& path, std::string& error);
std::optional<GameplayData> ParseGameplayData(const std::string& text, const std::string& name, std::string& error);

}  // namespace scenes
