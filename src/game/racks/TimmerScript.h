#pragma once
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

// The rack level's countdown: shows mm:ss on its own label and, the first time the time
// runs out, stops and shows the offer of more time.
class TimmerScript : public engine::Component {
  SP_COMPONENT(TimmerScript)
 public:
  float totalTime = 60;
  engine::Ref<engine::GameObject> timepopup;
  engine::Ref<engine::GameObject> timepopup2;
  bool onetime = true;
  bool TimeUp = true;

  void Start() override;
  void Update() override;
  // "mm:ss" of whole minutes and whole seconds, at least two digits each.
  static std::string Format(float seconds);

 private:
  engine::Ref<engine::Text> _text;
};

}  // namespace game
