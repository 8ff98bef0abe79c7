#pragma once
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

// The win panel's star total: the label of its first child shows the stored total.
class WinningPanle : public engine::Component {
  SP_COMPONENT(WinningPanle)
 public:
  void Start() override;
  // Follows the total as the popup's stars land and the reward is paid.
  void Update() override;

 private:
  engine::Ref<engine::Text> _text;
};

}  // namespace game
