#pragma once
#include "engine/Component.h"

namespace game {

// A star that flies to a counter's icon and adds exactly one to the counter's label (the
// second child of the icon's parent), storing the new number as the star total.
class PrefabStars : public engine::Component {
  SP_COMPONENT(PrefabStars)
 public:
  engine::Ref<engine::GameObject> target;
  void Start() override;
};

}  // namespace game
