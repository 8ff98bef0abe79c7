#pragma once
#include "engine/Component.h"

namespace game {

// The level selection's controller: gets an interstitial ready while the player chooses.
class SelectionScenController : public engine::Component {
  SP_COMPONENT(SelectionScenController)
 public:
  void Start() override;
};

}  // namespace game
