#pragma once
#include "engine/Component.h"

namespace game {

// Keeps the shelves in play between the top bar (with the combo meter under it) and the
// booster bar at any window size: the board in play is centred in that gap and shrunk when it
// is taller than the gap.
class BoardFit : public engine::Component {
  SP_COMPONENT(BoardFit)
 public:
  float topInset = 440;     // canvas units from the top edge down to the lowest part of the top bars
  float bottomInset = 415;  // canvas units from the bottom edge up to the top of the booster bar
  float margin = 12;        // kept clear on either side of the board

  void LateUpdate() override;

 private:
  const engine::GameObject* _measured = nullptr;  // the board whose extent is below
  float _top = 0, _bottom = 0;                     // its extent in this object's units, at scale 1
};

}  // namespace game
