#pragma once
#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace game {

// The multiplier arrow's swing and the base reward of the segment under it.
class CoinsRewarded : public engine::Component {
  SP_COMPONENT(CoinsRewarded)
 public:
  static inline engine::Ref<CoinsRewarded> instance;
  engine::Ref<engine::Text> rewardedText;
  engine::Ref<engine::GameObject> gamOBj;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  // Stops the swing where the arrow is.
  void StopSwing() { _swing.Kill(false); }
  bool swinging() const { return _swing.IsActive(); }

 private:
  engine::TweenHandle _swing;
};

}  // namespace game
