#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelType.h"

namespace game {

// Turns a difficulty type into a level grid in which every id it places fills one whole
// row (as many cells as there are columns), shuffled over the board.
class LevelGenerator : public engine::Component {
  SP_COMPONENT(LevelGenerator)
 public:
  struct LevelMatrix {
    LevelType levelType = LevelType::EasyC1;
    int numberOfBoxes = 0;
    std::vector<int> uniqueItems;
  };

  std::vector<LevelMatrix> levelMatrix;
  LevelData _itemGrid;
  std::vector<int> _randomNumbers;
  int rows = 0;
  int columns = 3;
  int uniqueElementsToFill = 0;
  int maxItemsBucket = 10;
  bool generateSubGrid = false;
  LevelType subGridType = LevelType::EasyC1;
  LevelData _subGrid;
  std::vector<int> _subGridRandomNumbers;

  void Start() override;

  // A new grid, or nothing when the request cannot be served (the reason goes to the error
  // log): no configuration row, more distinct ids than rows, or than ids below the bucket.
  std::optional<LevelData> GenerateLevel(LevelType levelType, int maxItemToRandomise);
  const LevelMatrix* GetSpecificLevel(LevelType levelType) const;
  // Throws std::invalid_argument for more than 50 ids, before drawing any.
  std::vector<int> GenerateUniqueNumbers(int count);
  void RandomlyFillGrid();
  void Randomize(LevelData& grid);

  // Why the last GenerateLevel made no grid (empty after a success).
  std::string lastError;
};

}  // namespace game
