#pragma once
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

// The win panel's star total: its label (set by the builder) shows the stored total.
class WinningPanle : public engine::Component {
  SP_COMPONENT(WinningPanle)
 public:
  void Start() override;
  // Follows the total as the popup's stars land and the reward is paid.
  void Update() override;

  engine::Ref<engine::Text> _text;
};

}  // namespace game
