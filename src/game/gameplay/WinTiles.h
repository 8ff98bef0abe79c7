#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace game {

// The four reward tiles of a win banner slide to their places, 0.2 s each; tiles 1 and 3
// start `lag` later. Returns the slide of tile 1, the one that ends last. Both tile lists
// hold four entries (the callers check).
inline engine::TweenHandle SlideWinTiles(const std::vector<engine::Ref<engine::GameObject>>& tiles,
                                         const std::vector<engine::Vec2>& to, float lag) {
  using namespace engine;
  tween::AnchorPosTo(tiles[0].get(), to[0], 0.2f).SetEase(Ease::Linear);
  tween::AnchorPosTo(tiles[2].get(), to[2], 0.2f).SetEase(Ease::Linear);
  tween::AnchorPosTo(tiles[3].get(), to[3], 0.2f).SetEase(Ease::Linear).SetDelay(lag);
  return tween::AnchorPosTo(tiles[1].get(), to[1], 0.2f).SetEase(Ease::Linear).SetDelay(lag);
}

}  // namespace game
