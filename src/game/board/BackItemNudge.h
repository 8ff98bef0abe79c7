#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Answers a press on a greyed item behind the front layer: it shakes a little and a soft tick
// sounds, so the player sees it is there but not yet to be had. Sits on the items and on the
// front layer's slots, whose clear pictures lie over the items behind them.
class BackItemNudge : public engine::Component, public engine::IPointerDownHandler {
  SP_COMPONENT(BackItemNudge)
 public:
  static inline int nudges = 0;  // answered presses (greyed items, locked buttons), for the tests

  void OnPointerDown(engine::PointerEventData& eventData) override;
  // The greyed item a press here means, or null.
  engine::GameObject* BackItem() const;
  // The answer to a press that takes nothing: a small shake and the refused tick. Locked
  // buttons give it too.
  static void Nudge(engine::GameObject* item);
};

}  // namespace game
