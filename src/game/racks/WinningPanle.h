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
  engine::Ref<engine::Text> _text;
  void Start() override;
};

}  // namespace game
