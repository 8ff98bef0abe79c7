#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A burst of reward pieces that fly to a counter; adds its amount to the stored total.
class Collectables : public engine::Component {
  SP_COMPONENT(Collectables)
 public:
  enum class Type : int { Stars = 0, Coins = 1 };
  engine::Ref<engine::GameObject> pileOfCoins;
  engine::Ref<engine::Text> counter;
  int coinsAmount = 0;
  engine::Ref<engine::GameObject> targetPosition;
  Type collectableType = Type::Stars;
  float goldenAngle = 2.3999631f;

  void Start() override;
  void CountCoins();
  void SetCollectableAmount(int coins) { coinsAmount = coins; }
  engine::Routine Count();
};

}  // namespace game
