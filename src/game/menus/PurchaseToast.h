#pragma once
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

// Confirms a bundle: a card pops up over the store saying what was added, the star counter
// gives a little jump, and the card goes by itself.
class PurchaseToast : public engine::Component {
  SP_COMPONENT(PurchaseToast)
 public:
  engine::Ref<engine::GameObject> toast;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> starCounter;
  float showFor = 1.4f;  // seconds on screen
  int shown = 0;

  void Show(int stars, int each);
  void Hide();

  static std::string Describe(int stars, int each);
};

}  // namespace game
