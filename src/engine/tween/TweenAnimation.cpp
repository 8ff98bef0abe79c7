/*
 * Turns a component's fields into a running tween and lets code, scene data or other objects in
 * the hierarchy drive it by call. Start, Play and Restart go through Ensure, which builds the
 * tween on first need and keeps its handle; later calls reuse that handle until it is killed. When
 * the tween completes, Completed invokes the stored OpCalls, each either a function from code or a
 * named operation on a component. The by-id functions apply the same controls to matching
 * components under a root object.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

// A function set from code wins over target and op. A target that is gone or destroyed, or an
// empty op, is skipped silently; only a failed CallOp is logged.
void OpCall::Invoke() const {
  if (fn) {
    fn();
    return;
  }
  Component* c = target.get();
  if (!c || c->isDestroyed() || op.empty()) return;
  std::string err;
  if (!c->CallOp(op, args, &err)) Log::Error(err);
}

// A function has no data form, so it shows only as a marker, whereas ToScene throws for it rather
// than lose the call on saving.
Json FieldTraits<OpCall>::ToJson(const OpCall& c) {
  if (c.fn) return "code";
  Json j = {{"target", FieldTraits<Ref<Component>>::ToJson(c.target)}, {"op", c.op}};
  if (!c.args.empty()) j["args"] = c.args;
  return j;
}

void FieldTraits<OpCall>::FromScene(const Json& j, OpCall& c, const SceneLinks& links) {
  SceneBinding b = ReadSceneBinding(j, links);
  c = OpCall::Operation(b.target, std::move(b.op), std::move(b.args));
}
Json FieldTraits<OpCall>::ToScene(const OpCall& c, const SceneLinks& links) {
  if (c.fn) throw DataFieldError{"a call in code cannot be written to a file"};
  return WriteSceneBinding(c.target.get(), c.op, c.args, links);
}

SP_DEFINE_COMPONENT(TweenAnimation, Component)
namespace {
const bool kRegistered = (TweenAnimation::StaticType(), true);
}
void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& t) {
  // The custom function is not listed, so reflected data alone cannot give a Custom animation its
  // tween.
  t.Field("id", &TweenAnimation::id)
      .Field("animationType", &TweenAnimation::animationType)
      .Field("endValue", &TweenAnimation::endValue)
      .Field("endColor", &TweenAnimation::endColor)
      .Field("duration", &TweenAnimation::duration)
      .Field("ease", &TweenAnimation::ease)
      .Field("delay", &TweenAnimation::delay)
      .Field("loops", &TweenAnimation::loops)
      .Field("loopType", &TweenAnimation::loopType)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Field("isRelative", &TweenAnimation::isRelative)
      .Field("isFrom", &TweenAnimation::isFrom)
      .Field("rotateMode", &TweenAnimation::rotateMode)
      .Field("vibrato", &TweenAnimation::vibrato)
      .Field("elasticity", &TweenAnimation::elasticity)
      .Field("randomness", &TweenAnimation::randomness)
      .Field("snapping", &TweenAnimation::snapping)
      .Field("fadeOut", &TweenAnimation::fadeOut)
      .Field("onComplete", &TweenAnimation::onComplete)
      .Computed("isPlaying", [](const TweenAnimation& a) { return a.isPlaying(); });
  t.Op("Restart", &TweenAnimation::Restart)
      .Op("Play", &TweenAnimation::Play)
      .Op("PlayBackwards", &TweenAnimation::PlayBackwards)
      .Op("Kill", &TweenAnimation::Kill)
      .Op("RestartById", &TweenAnimation::RestartById)
      .Op("PlayById", &TweenAnimation::PlayById)
      .Op("PlayBackwardsById", &TweenAnimation::PlayBackwardsById)
      .Op("KillById", &TweenAnimation::KillById);
}

// While a tween is active it is returned as is, so field edits take effect only after Kill and a
// new build.
TweenHandle TweenAnimation::Ensure() {
  if (_tween.h.IsActive()) return _tween.h;
  GameObject* go = gameObject();
  const float d = duration;
  // A goal for moves, scales and rotations, the punch for punches, and the strength per axis for
  // shakes. AnchorPos drops z.
  const Vec3 v = endValue;
  using T = TweenAnimationType;
  TweenHandle h;
  switch (animationType) {
    case T::Move:
      h = tween::MoveTo(go, v, d);
      break;
    case T::LocalMove:
      h = tween::LocalMoveTo(go, v, d);
      break;
    case T::AnchorPos:
      h = tween::AnchorPosTo(go, v.xy(), d);
      break;
    case T::Scale:
      h = tween::ScaleTo(go, v, d);
      break;
    case T::Rotate:
      h = tween::RotateTo(go, v, d, rotateMode);
      break;
    case T::LocalRotate:
      h = tween::LocalRotateTo(go, v, d, rotateMode);
      break;
    case T::PunchPosition:
      h = tween::PunchPosition(go, v, d, vibrato, elasticity);
      break;
    case T::PunchScale:
      h = tween::PunchScale(go, v, d, vibrato, elasticity);
      break;
    case T::PunchRotation:
      h = tween::PunchRotation(go, v, d, vibrato, elasticity);
      break;
    case T::ShakePosition:
      h = tween::ShakePosition(go, d, v, vibrato, randomness, snapping, fadeOut);
      break;
    case T::ShakeScale:
      h = tween::ShakeScale(go, d, v, vibrato, randomness, snapping, fadeOut);
      break;
    case T::ShakeRotation:
      h = tween::ShakeRotation(go, d, v, vibrato, randomness, snapping, fadeOut);
      break;
    case T::Custom:
      if (custom) h = custom(*this);
      break;
  }
  // Relies on the punch and shake enumerators being contiguous; a type placed between them would
  // lose its ease.
  const bool oscillation = animationType >= T::PunchPosition && animationType <= T::ShakeRotation;
  // Reached with an empty handle when Custom has no function; callers' further calls on it do
  // nothing.
  if (!h) return h;
  // Auto-kill is off so that a finished tween can still be restarted or played backwards. These
  // settings also apply to a tween made by custom.
  h.LinkTo(this).SetAutoKill(false).SetDelay(delay).SetLoops(loops, loopType);
  if (!oscillation) h.SetEase(ease);
  if (isRelative) h.SetRelative();
  h.OnComplete([self = Ref<TweenAnimation>(this)] {
    if (self) self->Completed();
  });
  // Must follow SetRelative, because it applies the from value at once, even if a delay is still
  // to run.
  if (isFrom) h.SetFrom();
  _tween.h = h;
  return h;
}

void TweenAnimation::Completed() {
  // A copy: a callback may change the list.
  auto calls = onComplete;
  // An entry added by a callback first runs at the next completion, and one removed still runs
  // this time.
  for (auto& c : calls) c.Invoke();
}

void TweenAnimation::Start() {
  if (autoPlay && !_tween.h.IsActive()) Ensure();
}

void TweenAnimation::OnDestroy() {
  _tween.h.Kill();
}

void TweenAnimation::Restart() {
  Ensure().Restart();
}

void TweenAnimation::Play() {
  if (_tween.h.IsActive())
    _tween.h.PlayForward();
  else
    Ensure();
}

// Never builds a tween, so it has no effect before the first Play or Restart, or after Kill.
void TweenAnimation::PlayBackwards() {
  _tween.h.PlayBackwards();
}

// Stops without completing, so onComplete does not run. The next Play or Restart builds afresh
// from the current fields.
void TweenAnimation::Kill() {
  _tween.h.Kill();
  _tween.h = {};
}

void TweenAnimation::RestartById(const std::string& a) {
  tween::RestartById(gameObject(), a);
}
void TweenAnimation::PlayById(const std::string& a) {
  tween::PlayById(gameObject(), a);
}
void TweenAnimation::PlayBackwardsById(const std::string& a) {
  tween::PlayBackwardsById(gameObject(), a);
}
void TweenAnimation::KillById(const std::string& a) {
  tween::KillById(gameObject(), a);
}

namespace tween {
namespace {
// Counts matching components, not tweens affected: PlayBackwardsById over three matches returns 3
// even if none has a tween. A null root gives 0.
template <class F>
int ForEachWithId(GameObject* root, const std::string& id, F f) {
  if (!root) return 0;
  int n = 0;
  for (TweenAnimation* a : root->GetComponentsInChildren<TweenAnimation>(true))
    if (a->id == id && !a->isDestroyed()) {
      f(*a);
      ++n;
    }
  return n;
}
}  // namespace

int RestartById(GameObject* root, const std::string& id) {
  return ForEachWithId(root, id, [](TweenAnimation& a) { a.Restart(); });
}
int PlayById(GameObject* root, const std::string& id) {
  return ForEachWithId(root, id, [](TweenAnimation& a) { a.Play(); });
}
int PlayBackwardsById(GameObject* root, const std::string& id) {
  return ForEachWithId(root, id, [](TweenAnimation& a) { a.PlayBackwards(); });
}
int KillById(GameObject* root, const std::string& id) {
  return ForEachWithId(root, id, [](TweenAnimation& a) { a.Kill(); });
}
}  // namespace tween

}  // namespace engine
