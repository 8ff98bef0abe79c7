/*
 * Plays the board by queueing pointer events, at most one per update, from a small state machine.
 * The idle phase waits out any pause, asks the move finder for a move and queues the press. Later
 * updates queue the interpolated drag, then the release, which sets the next pause.
 */
#include "automation/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Time.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"

namespace scenes {
using namespace engine;

SP_DEFINE_COMPONENT(AutoPlayer, Component)
void AutoPlayer::Reflect(TypeBuilder<AutoPlayer>& t) {
  t.Field("playing", &AutoPlayer::playing)
      .Field("dragSeconds", &AutoPlayer::dragSeconds)
      .Field("pauseSeconds", &AutoPlayer::pauseSeconds)
      .Field("idleRetrySeconds", &AutoPlayer::idleRetrySeconds)
      .Field("movesMade", &AutoPlayer::movesMade)
      .Field("idleFrames", &AutoPlayer::idleFrames);
}

void AutoPlayer::Update() {
  if (!playing) return;
  switch (_phase) {
    case 0: {
      if (_wait > 0) {
        _wait -= Time::unscaledDeltaTime;
        return;
      }
      game::LevelHolder* board = game::LevelHolder::Instance.get();
      auto move = board ? game::FindBoardMove(*board, unsigned(movesMade)) : std::nullopt;
      if (!move) {
        // Nothing to move while items clear, layers change or the win plays out: ask the
        // finder again a little later rather than every frame.
        idleFrames = AddSaturated(idleFrames, 1);
        _wait = idleRetrySeconds;
        return;
      }
      _from = move->fromScreen;
      _to = move->toScreen;
      Input::Queue(Input::Kind::Press, _from);
      // The step count is fixed at the press from that frame's time: 0.25 s at 1/60 s a frame
      // gives 15 moves. The 1e-3 floor prevents division by zero.
      _steps = ClampToInt(std::round(dragSeconds / std::max(1e-3f, float(Time::unscaledDeltaTime))), 2, kMaxDragSteps);
      _step = 0;
      _phase = 1;
      return;
    }
    case 1:
      ++_step;
      Input::Queue(Input::Kind::Move, Lerp(_from, _to, float(_step) / float(_steps)));
      // The last move lands exactly on the target, one update before the release.
      if (_step >= _steps) _phase = 2;
      return;
    case 2:
      Input::Queue(Input::Kind::Release, _to);
      movesMade = AddSaturated(movesMade, 1);
      _wait = pauseSeconds;
      _phase = 0;
      return;
  }
}

}  // namespace scenes
