/*
 * Fits the board in play into the gap between the top and bottom bars, in each LateUpdate. A
 * board's extent is measured once, when it first appears, and the scale and position are worked
 * out afresh from it, so a resized window is followed.
 */
#include "game/board/BoardFit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/board/LevelHolder.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(BoardFit, Component)
void BoardFit::Reflect(TypeBuilder<BoardFit>& t) {
  t.Field("topInset", &BoardFit::topInset)
      .Field("bottomInset", &BoardFit::bottomInset)
      .Field("margin", &BoardFit::margin);
}

void BoardFit::LateUpdate() {
  World& w = gameObject()->world();
  if (w.screenWidth <= 0 || w.screenHeight <= 0) return;
  const GameObject* board = nullptr;
  for (auto& c : gameObject()->children())
    if (c->activeSelf() && c->GetComponent<LevelHolder>()) board = c.get();
  if (!board) return;
  if (board != _measured) {
    // Shelves and boxes as built, before anything moves them.
    float top = -1e30f, bottom = 1e30f;
    const Transform& bt = board->transform();
    for (auto& part : board->children()) {
      const Transform& t = part->transform();
      if (!t.isRect) continue;
      float y = t.localPosition().y, h = t.size().y * t.localScale().y;
      top = std::max(top, y + h / 2), bottom = std::min(bottom, y - h / 2);
    }
    // No rectangular part was found, so top and bottom kept their start values. _measured stays
    // unset and the next frame tries again.
    if (top < bottom) return;
    float k = bt.localScale().y, y = bt.localPosition().y;
    // Brings the extent into this object's units: a top of 400 on a board at y 50 with scale 0.5
    // gives 250.
    _top = y + top * k, _bottom = y + bottom * k;
    _measured = board;
  }
  Transform& t = transform();
  const GameObject* canvas = gameObject()->parent();
  if (!canvas || !canvas->transform().isRect) return;
  float height = canvas->transform().size().y;
  float gapTop = height / 2 - topInset - margin, gapBottom = -height / 2 + bottomInset + margin;
  if (gapTop <= gapBottom) return;
  // Capped at 1, so a small board is not enlarged.
  float scale = std::min(1.f, (gapTop - gapBottom) / (_top - _bottom));
  t.SetLocalScale({scale, scale, 1});
  Vec3 p = t.localPosition();
  // With a canvas 1920 high and the default insets the gap runs from -533 to 508. A board from
  // -941 to 1141 gets scale 0.5 and y -62.5, which puts its edges exactly there.
  t.SetLocalPosition({p.x, (gapTop + gapBottom) / 2 - scale * (_top + _bottom) / 2, p.z});
}

}  // namespace game
