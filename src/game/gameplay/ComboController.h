#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

// Counts matches that follow each other before the bar drains; shows "Combo xN".
class ComboController : public engine::Component {
  SP_COMPONENT(ComboController)
 public:
  engine::Ref<engine::Text> comboText;
  engine::Ref<engine::Image> fillBar;
  float duration = 5;
  engine::TweenHandle _tween;
  static inline engine::Ref<ComboController> Instance;

  void Awake() override;
  void UpdateValue();
  void StopCombo();

 private:
  engine::Routine EndWhenDrained(engine::TweenHandle drain);
};

}  // namespace game
