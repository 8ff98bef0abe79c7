#pragma once
#include "engine/Component.h"

namespace engine {

// Applies to its object and everything below it: alpha multiplies drawing, blocksRaycasts
// false lets pointer events pass through, interactable false greys out and locks buttons.
class CanvasGroup : public Component {
  SP_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // False when an enabled group at or above go is not interactable.
  static bool AllowsInteraction(const GameObject* go);
};

}  // namespace engine
