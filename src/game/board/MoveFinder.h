#pragma once
#include <optional>

#include "engine/Math.h"

namespace game {

class LevelHolder;
class ItemSlot;

// Picks a good next move on a board, for the headless demo, autoplay and tests: an item that
// can be dragged now and a free slot of another box to drop it on. Prefers moves that
// complete a triple, then ones that build a pair next to a free slot, then ones that empty a
// front layer so the layer behind comes forward.
struct BoardMove {
  ItemSlot* from = nullptr;
  ItemSlot* to = nullptr;
  engine::Vec2 fromScreen, toScreen;  // pixel centres to drag between
};

std::optional<BoardMove> FindBoardMove(LevelHolder& board, unsigned salt = 0);

}  // namespace game
