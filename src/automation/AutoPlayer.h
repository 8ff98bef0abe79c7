#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace scenes {

// The most pointer moves a drag of the autoplayers takes (hours of steps), whatever its
// dragSeconds says.
constexpr int kMaxDragSteps = 1000000;

// Plays the board by itself through real pointer drags, for the headless demo and soak
// runs: `set PATH AutoPlayer.playing true` starts it. It asks the move finder for a move,
// then presses, drags over `dragSeconds` and releases, one pointer event per frame.
class AutoPlayer : public engine::Component {
  SP_COMPONENT(AutoPlayer)
 public:
  bool playing = false;
  float dragSeconds = 0.25f;
  float pauseSeconds = 0.15f;  // between moves, so clears can start
  float idleRetrySeconds = 0.05f;  // after finding no move
  int movesMade = 0;
  int idleFrames = 0;  // times the finder had no move to offer

  void Update() override;

 private:
  int _phase = 0;  // 0 idle, 1 pressed, 2 moving, 3 released
  int _step = 0, _steps = 0;
  float _wait = 0;
  engine::Vec2 _from, _to;
};

}  // namespace scenes
