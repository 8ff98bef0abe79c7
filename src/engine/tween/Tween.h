#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/EnumText.h"

namespace engine {

// How a looping tween repeats: jump back to the start, run back and forth, or carry on from
// where the last pass ended.
enum class LoopType { Restart, Yoyo, Incremental };
// Shortest: each angle takes the short way round (350 -> 10 turns +20). FullTurn: the angles
// are taken as written, so 0 -> 360 is a whole turn.
enum class RotateMode { Shortest, FullTurn };

// Dumps show these by name.
inline constexpr std::array<const char*, 7> kEaseNames{"Linear",    "InBack", "OutBack", "OutCubic",
                                                       "OutBounce", "Flash",  "OutQuad"};
inline constexpr std::array<const char*, 3> kLoopTypeNames{"Restart", "Yoyo", "Incremental"};
inline constexpr std::array<const char*, 2> kRotateModeNames{"Shortest", "FullTurn"};
template <>
struct FieldTraits<Ease> : NamedEnumTraits<Ease, 7, kEaseNames> {};
template <>
struct FieldTraits<LoopType> : NamedEnumTraits<LoopType, 3, kLoopTypeNames> {};
template <>
struct FieldTraits<RotateMode> : NamedEnumTraits<RotateMode, 2, kRotateModeNames> {};

// Every tweened value is up to four floats (float, Vec2, Vec3, Color).
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

template <class T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
  static TweenValue Pack(float x) { return {{x, 0, 0, 0}}; }
  static float Unpack(const TweenValue& t) { return t.v[0]; }
};
template <>
struct TweenTraits<Vec2> {
  static TweenValue Pack(Vec2 x) { return {{x.x, x.y, 0, 0}}; }
  static Vec2 Unpack(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};
template <>
struct TweenTraits<Vec3> {
  static TweenValue Pack(Vec3 x) { return {{x.x, x.y, x.z, 0}}; }
  static Vec3 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};
template <>
struct TweenTraits<Color> {
  static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  static Color Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

// A checked handle to a running tween. Safe to keep after the tween has ended: every call on
// an ended tween does nothing, and IsActive() reads false. The setters chain:
//   tween::ScaleTo(go, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.5f).OnComplete(fn);
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;    // not killed and not finished-and-dropped
  bool IsPlaying() const;   // active, not paused, not finished
  bool IsComplete() const;  // reached its end (kept only when auto-kill is off)
  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenHandle&) const = default;

  // Stops the tween; with complete, jumps to its final value and runs its on-complete first.
  void Kill(bool complete = false);

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // loops: number of passes, -1 for endless.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is taken as an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // Runs from the given value to the current one; the given value is applied at once. Call
  // after SetRelative when both are wanted.
  TweenHandle& SetFrom();
  // Runs in real time, whatever the time scale.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Off: the finished tween stays (paused at its end) so that it can be restarted or played
  // backwards; it still dies with its target.
  TweenHandle& SetAutoKill(bool autoKill);
  TweenHandle& OnComplete(std::function<void()> fn);
  // The tween also dies with this component (for tweens a component keeps for itself).
  TweenHandle& LinkTo(Component* c);

  // `co_await handle` in a routine: goes on in the frame phase the tween completes in, right
  // after its on-complete (at once if it already completed and was kept). A tween killed
  // without completing, or dying with its target, ends the routine there, as an on-complete
  // would simply never run.
  struct Awaiter {
    uint32_t slot;
    uint64_t serial;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return {_slot, _serial}; }

  // Back to the start value (taking it now if it was never taken) and play again, delay included.
  void Restart();
  void PlayForward();
  // Runs back towards the start and stops there.
  void PlayBackwards();
  void Pause();

 private:
  friend class TweenSystem;
  TweenHandle(uint32_t slot, uint64_t serial) : _slot(slot), _serial(serial) {}
  template <class F>
  TweenHandle& With(F&& f);
  uint32_t _slot = 0;
  uint64_t _serial = 0;
};

// Who a tween belongs to: an object (the tween dies with it), optionally guarded by one of
// its components (the tween also dies with that component).
struct TweenOwner {
  TweenOwner(GameObject* go) : object(go) {}
  TweenOwner(Component* c) : object(c ? c->gameObject() : nullptr), guard(c) {}
  GameObject* object = nullptr;
  Component* guard = nullptr;
};

// Runs every tween of the world in the tween phase of the frame, in game time (real time for
// unscaled tweens). A tween created during a frame first advances in the next one, so its
// timing matches Time::time and tweens started from callbacks never disturb the sweep.
class TweenSystem : public WorldSystem {
 public:
  enum class Property : uint8_t {
    Custom,
    Position,
    LocalPosition,
    AnchoredPosition,
    LocalScale,
    Rotation,
    LocalRotation
  };
  enum class Kind : uint8_t { Value, Punch, Shake };

  // What a new tween animates; the convenience functions in engine::tween fill it in.
  struct Setup {
    TweenOwner owner{static_cast<GameObject*>(nullptr)};
    Property property = Property::Custom;
    Kind kind = Kind::Value;
    TweenValue end;  // end value; for punches the punch, for shakes the strength
    float duration = 0;
    RotateMode rotateMode = RotateMode::Shortest;
    std::function<TweenValue()> get;             // Custom only
    std::function<void(const TweenValue&)> set;  // Custom only
    int vibrato = 10;                            // punch oscillations / shake changes per second
    float elasticity = 1;                        // punch: 0..1, how far it swings back past the start
    float randomness = 90;                       // shake: degrees of direction change
    bool snapping = false;                       // shake: whole numbers only
    bool fadeOut = true;                         // shake: offsets decay to zero
  };

  TweenHandle Add(Setup s);
  // Has the routine `id` woken (RoutineScheduler::Wake) when the tween completes, and stopped
  // when it ends any other way. False, and nothing kept, for a tween
  // that has ended; true, and nothing kept, for one that completed and is kept.
  bool WakeOnEnd(const TweenHandle& h, RoutineScheduler& routines, RoutineId id);
  int KillTweensOf(const GameObject* go, bool complete);
  size_t ActiveCount() const;  // tweens not yet killed or dropped

  void TweenPhase() override;

 private:
  friend class TweenHandle;
  struct Tween {
    bool inUse = false, dead = false, resolved = false, complete = false;
    bool paused = false, backwards = false, autoKill = true, relative = false, from = false, unscaled = false;
    bool snapping = false, fadeOut = true;
    Kind kind = Kind::Value;
    Property property = Property::Custom;
    RotateMode rotateMode = RotateMode::Shortest;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    uint64_t serial = 0;
    int64_t holdFrame = -1;  // no advance in this frame (created or restarted in it)
    Ref<GameObject> target;
    Ref<Component> guard;
    bool hasGuard = false;
    float duration = 0, delay = 0, delayLeft = 0, elapsed = 0;
    int loops = 1, loop = 0;
    int vibrato = 10;
    float elasticity = 1, randomness = 90;
    TweenValue input, start, end, change;
    std::vector<Vec3> shakePath;  // waypoint offsets, the last one zero
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;
    std::function<void()> onComplete;
    RoutineScheduler* waiterRoutines = nullptr;  // routines awaiting this tween's end
    std::vector<RoutineId> waiters;
  };
  // Resumes (on completion) or stops (on any other end) the routines awaiting t.
  void WakeWaiter(Tween& t);
  void DropWaiter(Tween& t);

  Tween* Lookup(uint32_t slot, uint64_t serial);
  bool TargetAlive(Tween& t) const;
  TweenValue Read(Tween& t);
  void Write(Tween& t, const TweenValue& v);
  void Resolve(Tween& t);
  TweenValue ValueAt(const Tween& t, int loop, float u) const;
  int FinalLoop(const Tween& t) const;
  void Advance(uint32_t slot, float dt);
  void Finish(uint32_t slot);  // reached the end of its last pass
  void Kill(Tween& t, bool complete);
  void Release(uint32_t slot);

  std::deque<Tween> _slots;  // a deque keeps references valid while callbacks add tweens
  std::vector<uint32_t> _free;
  // Slot i's inUse, packed: the frame's sweep skips free slots without touching them (a level
  // leaves a hundred or more free slots, each on its own cache lines).
  std::vector<uint8_t> _used;
  size_t _live = 0;
};

// Convenience functions: each starts a tween on an object and returns its handle.
namespace tween {

TweenHandle MoveTo(GameObject* go, Vec3 end, float duration);  // world position
TweenHandle LocalMoveTo(GameObject* go, Vec3 end, float duration);
TweenHandle AnchorPosTo(GameObject* go, Vec2 end, float duration);  // rectangle's anchored position
TweenHandle ScaleTo(GameObject* go, Vec3 end, float duration);      // local scale
TweenHandle ScaleTo(GameObject* go, float end, float duration);
TweenHandle RotateTo(GameObject* go, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);  // world
TweenHandle LocalRotateTo(GameObject* go, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);

// A value of no object's property: calls onValue with from..to over the duration.
TweenHandle FloatTo(TweenOwner owner, float from, float to, float duration, std::function<void(float)> onValue);

// The general form the others are built on: a getter and a setter of a packed value.
TweenHandle Custom(TweenOwner owner, std::function<TweenValue()> get, std::function<void(const TweenValue&)> set,
                   TweenValue end, float duration);

// Anything with a getter and a setter (float, Vec2, Vec3, Color). With a component as owner
// the tween also dies with that component, e.g. a colour fade on a graphic:
//   tween::To(image, [image] { return image->color; }, [image](Color c) { image->color = c; }, end, 0.2f);
template <class T>
TweenHandle To(TweenOwner owner, std::type_identity_t<std::function<T()>> get,
               std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
  return Custom(
      owner, [g = std::move(get)] { return TweenTraits<T>::Pack(g()); },
      [s = std::move(set)](const TweenValue& v) { s(TweenTraits<T>::Unpack(v)); }, TweenTraits<T>::Pack(end), duration);
}
// A plain field of a component, also one declared in a base class:
//   tween::To(image, &Image::fillAmount, 0.f, 3.f);  tween::To(image, &Graphic::color, Color::clear(), 0.2f);
template <class C, class M, class T>
TweenHandle To(C* comp, T M::*member, std::type_identity_t<T> end, float duration) {
  static_assert(std::is_base_of_v<Component, C> && std::is_base_of_v<M, C>, "a field of this component");
  M* field = comp;
  return To<T>(
      static_cast<Component*>(comp), [field, member] { return field->*member; },
      [field, member](T v) { field->*member = v; }, end, duration);
}

// The value swings from its start towards start + punch and back, `vibrato` times, damped,
// `elasticity` (0..1) of the way past the start on the way back; it ends exactly at the start.
TweenHandle PunchPosition(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchScale(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Random offsets of at most `strength` per axis, `vibrato` changes per second, each change
// turning 180 +- `randomness` degrees from the last; decays to zero unless fadeOut is off and
// always ends at the start.
TweenHandle ShakePosition(GameObject* go, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool snapping = false, bool fadeOut = true);
TweenHandle ShakeScale(GameObject* go, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);
TweenHandle ShakeRotation(GameObject* go, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool snapping = false, bool fadeOut = true);

// Kills every tween whose target is go; returns how many.
int KillTweensOf(GameObject* go, bool complete = false);

// Sequences for routines, each awaited as a nested routine (`co_await tween::All({a, b})`):
// the awaiting routine goes on the moment the last tween completes and ends with it if one
// of them is killed or dies with its target instead. Hand them named lists and lambdas: g++ 12
// cannot build a braced list or a capturing lambda inside a co_await expression.
// All: the tweens run side by side; done when every one has completed.
Routine All(std::vector<TweenHandle> tweens);
// Sequence: each step starts its tween once the one before completed.
Routine Sequence(std::vector<std::function<TweenHandle()>> steps);
// Repeat: make() starts a tween `times` times, each once the last completed (the index of the
// pass is given).
Routine Repeat(int times, std::function<TweenHandle(int)> make);

}  // namespace tween
}  // namespace engine
