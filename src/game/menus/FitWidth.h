#pragma once
#include "engine/Component.h"

namespace game {

// Shrinks its object evenly when its rectangle is wider than its parent's, so a bar laid out
// for the reference width stays whole on screens narrower than that in canvas units (phones
// taller than 9:16); it never grows it.
class FitWidth : public engine::Component {
  SP_COMPONENT(FitWidth)
 public:
  float margin = 0;  // canvas units kept clear on either side

  void LateUpdate() override;
};

}  // namespace game
