#pragma once
#include "engine/Component.h"

namespace game {

// A button's own animation: fires the "Trigger" of the animator on its object.
class PlayButtonNIM : public engine::Component {
  SP_COMPONENT(PlayButtonNIM)
 public:
  void PlayAnimations();
};

}  // namespace game
