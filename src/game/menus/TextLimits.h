#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

// A label that refuses texts longer than characterLimit 16-bit units (whole, not cut).
class TextLimits : public engine::Component {
  SP_COMPONENT(TextLimits)
 public:
  int characterLimit = 17;
  engine::Ref<engine::Text> textMeshProText;

  void Start() override;
  void UpdateText(std::string newText);
};

}  // namespace game
