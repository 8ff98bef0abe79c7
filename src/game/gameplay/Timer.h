#pragma once
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

// A board's countdown. It counts only while neither timesUp nor isPaused is set; the zero
// test reads the value the previous frame left, so time-up comes one frame late.
class Timer : public engine::Component {
  SP_COMPONENT(Timer)
 public:
  engine::Ref<engine::Text> timerText;
  float totalTime = 60;
  bool timesUp = false;
  bool _isPaused = false;

  void Update() override;
  void UpdateTimerText();
  void AddTime(float time);
  void StopTimer();
  void StopTimer2();
  void ResumeTimer();
  static std::string Format(float seconds);  // "{0:00}:{1:00}" of whole minutes and seconds
};

}  // namespace game
