#include "game/gameplay/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/board/LevelHolder.h"
#include "game/gameplay/NewGameManager.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(Timer, Component)
void Timer::Reflect(TypeBuilder<Timer>& t) {
  t.Field("timerText", &Timer::timerText)
      .Field("totalTime", &Timer::totalTime)
      .Field("timesUp", &Timer::timesUp)
      .Field("isPaused", &Timer::_isPaused);
  t.Op("UpdateTimerText", &Timer::UpdateTimerText)
      .Op("AddTime", &Timer::AddTime)
      .Op("StopTimer", &Timer::StopTimer)
      .Op("StopTimer2", &Timer::StopTimer2)
      .Op("ResumeTimer", &Timer::ResumeTimer);
}

std::string Timer::Format(float s) {
  long long minutes = (long long)std::floor(s / 60.f);
  long long seconds = (long long)std::floor(std::fmod(s, 60.f));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
  return buf;
}

void Timer::Update() {
  if (timesUp || _isPaused) return;
  if (totalTime > 0) {
    totalTime -= Time::deltaTime;
    UpdateTimerText();
  } else if (auto* board = GetComponent<LevelHolder>(); board && board->ClearedOut()) {
    // Emptied in time, the last items still on their way out: no lost panel under the won
    // one. The completion test passes once they are gone and stops the countdown for good.
    totalTime = 0;
    board->CheckLevelComplete();
  } else {
    timesUp = true;
    totalTime = 0;
    StopTimer();
  }
}

void Timer::UpdateTimerText() {
  if (totalTime > 0 && timerText) timerText->text = Format(totalTime);
}

void Timer::AddTime(float time) {
  totalTime += time;
  timesUp = false;
  _isPaused = false;
}

void Timer::StopTimer() {
  _isPaused = true;
  NewGameManager* gm = NewGameManager::Instance.get();
  if (!gm) return;
  // Time-up is the level lost: its panel, and the combo meter frozen without its end sound.
  gm->LevelFail();
  if (gm->timeUpPop2) tween::RestartById(gm->timeUpPop2.get(), "In");
}

void Timer::StopTimer2() { _isPaused = true; }
void Timer::ResumeTimer() {
  timesUp = false;
  _isPaused = false;
}

}  // namespace game
