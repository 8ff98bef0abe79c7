#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

// Something to run when an event happens: a piece of code, or a registered operation of a
// component called by name (what scene wiring uses, so it shows in dumps and follows copies).
struct OpCall {
  std::function<void()> fn;  // copied as is by Instantiate
  Ref<Component> target;
  std::string op;
  std::vector<std::string> args;

  static OpCall Code(std::function<void()> f) { return {std::move(f), nullptr, {}, {}}; }
  static OpCall Operation(Component* c, std::string name, std::vector<std::string> a = {}) {
    return {nullptr, c, std::move(name), std::move(a)};
  }
  // A target that is gone is skipped; an operation it does not have is logged.
  void Invoke() const;
};

template <>
struct FieldTraits<OpCall> {
  static Json ToJson(const OpCall& c);
  static bool FromText(const std::string&, OpCall&) { return false; }
  static void FromScene(const Json& j, OpCall& c, const SceneLinks& links);  // one binding
  static Json ToScene(const OpCall& c, const SceneLinks& links);
  static void Remap(OpCall& c, const Remapper& m) { FieldTraits<Ref<Component>>::Remap(c.target, m); }
};

enum class TweenAnimationType {
  Move,           // world position to endValue
  LocalMove,      // local position
  AnchorPos,      // rectangle's anchored position (endValue.x, endValue.y)
  Scale,          // local scale
  Rotate,         // world euler angles, per rotateMode
  LocalRotate,    // local euler angles
  PunchPosition,  // endValue is the punch
  PunchScale,
  PunchRotation,
  ShakePosition,  // endValue is the strength
  ShakeScale,
  ShakeRotation,
  Custom,  // made by `custom` (fades, colours, fills of UI graphics)
};

inline constexpr std::array<const char*, 13> kTweenAnimationTypeNames{
    "Move",       "LocalMove",     "AnchorPos",     "Scale",      "Rotate",        "LocalRotate", "PunchPosition",
    "PunchScale", "PunchRotation", "ShakePosition", "ShakeScale", "ShakeRotation", "Custom"};
template <>
struct FieldTraits<TweenAnimationType> : NamedEnumTraits<TweenAnimationType, 13, kTweenAnimationTypeNames> {};

// A prepared animation: a tween configured on a scene object by its scene, found and
// replayed by its id ("In", "Out", "MoveIn" ...). Start and end values are taken the first
// time it plays and kept, so every restart runs the same path.
class TweenAnimation : public Component {
  SP_COMPONENT(TweenAnimation)
 public:
  std::string id;
  TweenAnimationType animationType = TweenAnimationType::Move;
  Vec3 endValue{0, 0, 0};
  Color endColor = Color::white();  // for custom colour animations
  float duration = 1;               // seconds
  Ease ease = Ease::Default;        // not used by punches and shakes
  float delay = 0;                  // seconds before each play
  int loops = 1;                    // passes, -1 endless
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;  // plays when the component starts
  bool isRelative = false;
  bool isFrom = false;  // runs from endValue to where the object is
  RotateMode rotateMode = RotateMode::Shortest;
  int vibrato = 10;                // punches and shakes
  float elasticity = 1;            // punches
  float randomness = 90;           // shakes
  bool snapping = false;           // shakes
  bool fadeOut = true;             // shakes
  std::vector<OpCall> onComplete;  // run in order each time a forward play completes
  // Makes the tween for Custom, e.g. a fade of the object's graphic to endColor over
  // `duration`; ease, delay, loops and the rest are applied on top.
  std::function<TweenHandle(TweenAnimation&)> custom;

  void Restart();        // from the start of its path, delay included
  void Play();           // starts it, or resumes a paused or backwards one forwards
  void PlayBackwards();  // back towards the start of its path
  void Kill();           // stops it where it is; the next play takes its values anew
  bool isPlaying() const { return _tween.h.IsPlaying(); }

  // By-id operations on this object and its children, for buttons and events.
  void RestartById(const std::string& animationId);
  void PlayById(const std::string& animationId);
  void PlayBackwardsById(const std::string& animationId);
  void KillById(const std::string& animationId);

  void Start() override;
  void OnDestroy() override;

 private:
  // A copy (Instantiate) starts without a tween: it makes its own on its first play.
  struct OwnTween {
    TweenHandle h;
    OwnTween() = default;
    OwnTween(const OwnTween&) {}
  };
  TweenHandle Ensure();
  void Completed();
  OwnTween _tween;
};

namespace tween {
// Each acts on every prepared animation with that id on root and its descendants (inactive
// ones included) and returns how many it found.
int RestartById(GameObject* root, const std::string& id);
int PlayById(GameObject* root, const std::string& id);
int PlayBackwardsById(GameObject* root, const std::string& id);
int KillById(GameObject* root, const std::string& id);
}  // namespace tween

}  // namespace engine
