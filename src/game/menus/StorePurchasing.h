#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A store panel: its offer list slides when it opens; the four bundles add stars and one
// amount to every booster stock.
class StorePurchasing : public engine::Component {
  SP_COMPONENT(StorePurchasing)
 public:
  engine::Ref<engine::GameObject> content;  // the list of offers (a rectangle)
  engine::Ref<engine::Text> StarText;
  engine::Ref<engine::Text> HammerText;
  engine::Ref<engine::Text> ShuffleText;
  engine::Ref<engine::Text> TimeFreezText;
  engine::Ref<engine::Text> ClockText;

  void OnEnable() override;
  void OnDisable() override;
  void BasicBudle();
  void LimitedPackageBundle();
  void PremiumBundle();
  void Premium_PremiumBundle();

 private:
  engine::Routine Peek(engine::GameObject* list);
  void AddBundle(int stars, int each);
};

}  // namespace game
