#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// What a clip track drives on its object.
enum class AnimProperty { LocalPosition, LocalScale, LocalEuler, Active, Color };

// One keyframe: up to four values (Vec3, Color, or a flag in v[0]).
struct AnimKey {
  float time = 0;  // seconds from the clip's start
  float v[4] = {0, 0, 0, 0};
  static AnimKey At(float t, Vec3 p) { return {t, {p.x, p.y, p.z, 0}}; }
  static AnimKey At(float t, Color c) { return {t, {c.r, c.g, c.b, c.a}}; }
  static AnimKey At(float t, bool on) { return {t, {on ? 1.f : 0.f, 0, 0, 0}}; }
};

struct AnimTrack {
  std::string path;  // child path from the animator's object ("Lid", "Box/Lid"); empty: the object itself
  AnimProperty property = AnimProperty::LocalPosition;
  std::vector<AnimKey> keys;  // in time order; values between keys are linear, flags step
};

// Calls the named operation on the first component of the animator's object that has it.
struct AnimEvent {
  float time = 0;  // seconds from the clip's start
  std::string op;
  std::vector<std::string> args;
};

struct AnimClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

struct AnimCondition {
  enum class Mode { IfTrue, IfFalse, Trigger };
  std::string parameter;
  Mode mode = Mode::IfTrue;
};

// Taken when every condition holds and, with an exit time, once the clip has played that far.
// A transition needs a condition or an exit time.
struct AnimTransition {
  std::string to;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the current state (1 = one full play of its clip)
};

struct AnimState {
  std::string name;
  std::shared_ptr<const AnimClip> clip;  // none: the state only waits for its transitions
  float speed = 1;
  std::vector<AnimTransition> transitions;
};

struct AnimParameter {
  enum class Kind { Bool, Trigger };
  std::string name;
  Kind kind = Kind::Bool;
  bool defaultValue = false;
};

// The states, clips and parameters of an animator; shared by every copy of it.
struct AnimatorController {
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;         // the first is where the animator starts
  std::vector<AnimTransition> anyState;  // checked before the current state's own

  AnimatorController& AddBool(const std::string& name, bool value = false);
  AnimatorController& AddTrigger(const std::string& name);
  AnimState& AddState(const std::string& name, std::shared_ptr<const AnimClip> clip = nullptr);
  int FindState(const std::string& name) const;  // -1 when unknown
  int FindParameter(const std::string& name) const;
};

// Plays clips on an object and its children, moving between states on bool and trigger
// parameters. Runs in game time while enabled and active; enabling starts it again from the
// first state. Clip events call operations by name, the way scene wiring does.
class Animator : public Component {
  SP_COMPONENT(Animator)
 public:
  std::shared_ptr<const AnimatorController> controller;

  // How colour tracks reach a graphic; set once by the UI layer. Without it colour tracks do nothing.
  static inline std::function<void(GameObject*, Color)> colorHook;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void Play(const std::string& state);  // jumps to the start of a state

  std::string currentStateName() const;
  float normalizedTime() const;  // plays of the current clip so far

  void OnEnable() override;
  void Update() override;

 private:
  // Play state is not copied with the component: a copy starts afresh on its own objects.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    const AnimatorController* paramsOf = nullptr;
    std::vector<uint8_t> params;
    int state = -1;
    float time = 0;                        // within the clip
    int cycles = 0;                        // completed plays of a looping clip
    bool fresh = true;                     // events at the clip's start are still due
    bool settled = false;                  // a finished one-shot clip has written its last pose
    uint64_t serial = 0;                   // bumped on every state change
    std::vector<Ref<GameObject>> targets;  // per track of the current clip
  };
  bool EnsureParams();
  int ParamIndex(const std::string& name, bool logMissing) const;
  void Enter(int state);
  bool TakeTransition();
  bool Conditions(const AnimTransition& t) const;
  bool FireEvents(const AnimClip& clip, float from, float to, bool includeFrom);
  void Sample(const AnimClip& clip, float t);
  Runtime _rt;
};

}  // namespace engine
