#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "automation/RackSolver.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace scenes {

// Plays a rack level by itself through real pointer input, for the headless demo, soak runs
// and scenario tests: `set PATH RackAutoPlayer.playing true` starts it. It reads the racks
// as they are, plans with the rack planner, then presses on a bottle, drags it over
// `dragSeconds` and releases it over the target slot, one pointer event per frame. It keeps
// to its plan while the racks come out as planned and plans afresh when they do not, so it
// neither searches again for every move nor wavers between plans that undo each other.
class RackAutoPlayer : public engine::Component {
  SP_COMPONENT(RackAutoPlayer)
 public:
  bool playing = false;
  float dragSeconds = 0.3f;
  float pauseSeconds = 0.35f;  // after a drop, so that landings and clears can start
  int movesMade = 0;
  int idleFrames = 0;  // frames in which there was nothing to do

  void Update() override;

  // The racks as the planner sees them now; none while a clear is under way. Kinds are
  // numbered through `kinds`, so that readings sharing it can be compared.
  static std::optional<RackPuzzle> ReadScene(std::map<std::string, int>& kinds);
  // The same into `p`, reusing its buffers; false when there is none.
  static bool ReadSceneInto(RackPuzzle& p, std::map<std::string, int>& kinds);
  // The screen points of a planned move: the bottle's centre and the target slot's.
  static bool MovePoints(const RackPuzzle::Move& m, engine::Vec2& from, engine::Vec2& to);

 private:
  int _phase = 0;  // 0 idle, 1 pressed, 2 moving, 3 released
  int _step = 0, _steps = 0;
  float _wait = 0;
  engine::Vec2 _from, _to;
  std::map<std::string, int> _kinds;
  RackPuzzle _reading;  // the last reading of the racks, its buffers kept between frames
  std::vector<RackPuzzle::Move> _plan;  // the moves still to make, first one next
  std::optional<RackPuzzle> _expected;  // the racks as they should be before the next one
  float _settling = 0;                  // seconds the racks have differed from _expected
  static constexpr float kSettleSeconds = 1.5f;
};

}  // namespace scenes
