/*
 * Runs a countdown by frame time for as long as TimeUp is true. Start finds the label on the same
 * object, and Update lowers the time and rewrites the label through Format. Reaching zero raises
 * the offer once, guarded by onetime.
 */
#include "game/racks/TimmerScript.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(TimmerScript, Component)
void TimmerScript::Reflect(TypeBuilder<TimmerScript>& t) {
  t.Field("totalTime", &TimmerScript::totalTime)
      .Field("_text", &TimmerScript::_text)
      .Field("timepopup", &TimmerScript::timepopup)
      .Field("timepopup2", &TimmerScript::timepopup2)
      .Field("onetime", &TimmerScript::onetime)
      .Field("TimeUp", &TimmerScript::TimeUp)
      .Computed("display", [](const TimmerScript& s) { return Json(Format(s.totalTime)); });
}

std::string TimmerScript::Format(float seconds) {
  int minutes = int(seconds / 60);
  // Fractions are cut, not rounded: 125.7 seconds gives 2 minutes and 5 seconds, shown as 02:05.
  int secs = int(std::fmod(seconds, 60.f));
  // Written out by hand in the common case: the clock is formatted every frame.
  if (minutes >= 0 && minutes < 100 && secs >= 0 && secs < 60)
    return {char('0' + minutes / 10), char('0' + minutes % 10), ':', char('0' + secs / 10), char('0' + secs % 10)};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
  return buf;
}

void TimmerScript::Start() { _text = GetComponent<Text>(); }

void TimmerScript::Update() {
  if (!TimeUp) return;
  if (totalTime > 0) {
    totalTime -= Time::deltaTime;
    if (totalTime <= 0) {
      totalTime = 0;
      // Clearing TimeUp halts later updates, though this one still writes 00:00 below. Once
      // onetime is spent, the clock rests at zero with TimeUp left true.
      if (onetime) {
        if (timepopup) timepopup->SetActive(true);
        if (timepopup2) tween::RestartById(timepopup2.get(), "In");
        onetime = false;
        TimeUp = false;
      }
    }
  }
  if (_text) _text->text = Format(totalTime);
}

}  // namespace game
