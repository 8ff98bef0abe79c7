#pragma once
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelType.h"

namespace engine {
class Animator;
}

namespace game {

class ItemSlot;
class BoxHolder;
class LevelGenerator;

// One hand-laid board of boxes. When it starts it asks the generator for grids (or takes
// the kept grids of a retry), fills its slots and, with a second layer, puts a front layer
// on the boxes.
class LevelHolder : public engine::Component {
  SP_COMPONENT(LevelHolder)
 public:
  engine::Ref<engine::GameObject> stars;
  bool levelCompete = false;
  engine::Ref<engine::GameObject> itemPrefab;
  LevelType levelDifficulty = LevelType::EasyC1;
  bool useSecondLayer = false;
  LevelType secondLayerDifficulty = LevelType::EasyC1;
  engine::Ref<engine::GameObject> secondLayerPrefab;
  engine::Ref<engine::Animator> _levelComplete;
  std::vector<engine::Ref<ItemSlot>> _itemSlots;
  std::vector<engine::Ref<BoxHolder>> _boxHolders;
  engine::Ref<LevelGenerator> _levelGenerator;
  LevelData _currentLevelData;
  int _numberOfBoxes = 0;
  engine::Ref<engine::GameObject> canvasCollectibles;
  std::vector<engine::Ref<engine::GameObject>> left;
  std::vector<engine::Ref<engine::GameObject>> Right;
  bool onetime = true;
  std::vector<engine::Ref<engine::GameObject>> Targets;
  int fromLevel = 1;  // an easy board joins the draw from this level on, so the first levels teach

  static inline engine::Ref<LevelHolder> Instance;

  void Awake() override;
  void Start() override;

  void SetLevelGenerator(LevelGenerator* levelGenerator);
  const std::vector<engine::Ref<BoxHolder>>& GetBoxHolders() const { return _boxHolders; }
  void MappingValuesToSlots(const LevelData& currentLevel, const std::vector<engine::Ref<ItemSlot>>& slots,
                            bool mapOtherLayer);
  void InstantiateSecondLayers(const LevelData& currentLevelData);
  std::vector<int> GenerateUniqueNumbers(int count);
  void CheckAllBoxLayers();
  void CheckLevelComplete();
  engine::Routine WinAfterPause();
  // The end of a win: the boxes fly off left and right, then the board tells its listener.
  void FlyBoxesAway();
  engine::Routine LeftAnimateBoxes();
  engine::Routine AnimateBoxes();

  // Items still on the board, front layers included (for the demo and tests).
  int ItemsLeft() const;
  // The slots the completion test looks at hold nothing still in play: once the clears under
  // way have ended, the completion test finds the board empty.
  bool ClearedOut() const;
};

}  // namespace game
