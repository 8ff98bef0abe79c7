/*
 * Plays a shared controller's clips on an object and switches states on named flags. Each Update
 * sets up the flags for the current controller, takes at most one transition, advances the clock,
 * fires the events passed on the way and writes the pose. Everything that changes lives in _rt,
 * which holds indices into the controller, so states and parameters should be in place before play
 * starts. Event handlers can call back into Play or SetBool, so Update stops as soon as FireEvents
 * returns false.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddBool(const std::string& name, bool value) {
  parameters.push_back({name, AnimParameter::Kind::Bool, value});
  return *this;
}
AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
  parameters.push_back({name, AnimParameter::Kind::Trigger, false});
  return *this;
}
// The returned reference points into the states vector: finish filling in the state before the
// next AddState, which may move the elements.
AnimState& AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimClip> clip) {
  states.push_back({name, std::move(clip), 1.f, {}});
  return states.back();
}
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}
int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

// ---------------------------------------------------------------- animator

SP_DEFINE_COMPONENT(Animator, Component)
namespace {
const bool kRegistered = (Animator::StaticType(), true);
}
void Animator::Reflect(TypeBuilder<Animator>& t) {
  // "enabled" shows in every component's dump; SetEnabled lets a script switch it.
  t.Computed("state", [](const Animator& a) {
     return a.currentStateName();
   }).Computed("parameters", [](const Animator& a) {
    Json j = Json::object();
    if (a.controller)
      for (auto& p : a.controller->parameters) j[p.name] = a.GetBool(p.name);
    return j;
  });
  t.Op("SetBool", &Animator::SetBool)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger)
      .Op("Play", &Animator::Play)
      .Op("SetEnabled", static_cast<void (Animator::*)(bool)>(&Component::SetEnabled));
}

// Tells by address whether the flags were set up for this controller. On a change they return to
// the defaults and state to -1, since the old indices mean nothing in the new controller. SetBool
// and Play call it too, so both work before the first Update.
bool Animator::EnsureParams() {
  if (!controller) return false;
  if (_rt.paramsOf != controller.get()) {
    _rt.paramsOf = controller.get();
    _rt.params.assign(controller->parameters.size(), 0);
    for (size_t i = 0; i < controller->parameters.size(); ++i) _rt.params[i] = controller->parameters[i].defaultValue;
    _rt.state = -1;
  }
  return true;
}

int Animator::ParamIndex(const std::string& name, bool logMissing) const {
  int i = controller ? controller->FindParameter(name) : -1;
  if (i < 0 && logMissing) Log::Error("Animator on '" + this->name() + "': no parameter '" + name + "'");
  return i;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (!EnsureParams()) return;
  if (int i = ParamIndex(name, true); i >= 0) _rt.params[i] = value;
}
// Being const, this can't set up the flags, so until EnsureParams has run for this controller it
// answers with the default value.
bool Animator::GetBool(const std::string& name) const {
  int i = ParamIndex(name, false);
  if (i < 0) return false;
  if (_rt.paramsOf != controller.get()) return controller->parameters[i].defaultValue;
  return _rt.params[i] != 0;
}
// A trigger is an ordinary flag that stays set until a transition uses it or it is reset, so
// setting it twice before then counts once.
void Animator::SetTrigger(const std::string& name) {
  SetBool(name, true);
}
void Animator::ResetTrigger(const std::string& name) {
  SetBool(name, false);
}

void Animator::Play(const std::string& state) {
  if (!EnsureParams()) return;
  int i = controller->FindState(state);
  if (i < 0) {
    Log::Error("Animator on '" + this->name() + "': no state '" + state + "'");
    return;
  }
  Enter(i);
}

std::string Animator::currentStateName() const {
  if (!controller || _rt.paramsOf != controller.get() || _rt.state < 0) return "";
  return controller->states[_rt.state].name;
}

float Animator::normalizedTime() const {
  if (!controller || _rt.paramsOf != controller.get() || _rt.state < 0) return 0;
  const AnimClip* clip = controller->states[_rt.state].clip.get();
  float len = clip ? clip->length : 0;
  if (len <= 0) return float(_rt.cycles) + 1.f;  // an empty state has always played through
  // A 2 second clip with one finished loop and time at 0.5 gives 1 + 0.25 = 1.25.
  return float(_rt.cycles) + _rt.time / len;
}

void Animator::OnEnable() {
  // Switching an animator on plays it from its first state again.
  _rt.state = -1;
}

// Needs a controller and a valid index. Track targets are looked up once here, so Sample searches
// no paths, and a child added later is not picked up until the next Enter. The new serial lets
// FireEvents notice even a restart of the same state.
void Animator::Enter(int state) {
  _rt.state = state;
  _rt.time = 0;
  _rt.cycles = 0;
  _rt.fresh = true;
  _rt.settled = false;
  ++_rt.serial;
  const AnimClip* clip = controller->states[state].clip.get();
  size_t n = clip ? clip->tracks.size() : 0;
  _rt.targets.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string& path = clip->tracks[i].path;
    _rt.targets[i] = path.empty() ? gameObject() : gameObject()->Find(path);
  }
}

bool Animator::Conditions(const AnimTransition& t) const {
  // With nothing to wait for, the transition would otherwise fire on every Update.
  if (t.conditions.empty() && !t.hasExitTime) return false;
  for (auto& c : t.conditions) {
    int i = controller->FindParameter(c.parameter);
    if (i < 0) return false;
    bool v = _rt.params[i] != 0;
    if (c.mode == AnimCondition::Mode::IfFalse ? v : !v) return false;
  }
  return true;
}

bool Animator::TakeTransition() {
  const AnimState& cur = controller->states[_rt.state];
  auto tryTake = [&](const AnimTransition& t, bool fromAny) {
    int to = controller->FindState(t.to);
    // An any-state transition into the current state is skipped, or a bool that stays true would
    // restart the clip on every frame.
    if (to < 0 || (fromAny && to == _rt.state)) return false;
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    // Triggers are cleared only once all checks have passed, so a transition that is still blocked
    // leaves them set for later.
    if (!Conditions(t)) return false;
    for (auto& c : t.conditions)  // a trigger is used up by the transition it fires
      if (c.mode == AnimCondition::Mode::Trigger) _rt.params[controller->FindParameter(c.parameter)] = 0;
    Enter(to);
    return true;
  };
  for (auto& t : controller->anyState)
    if (tryTake(t, true)) return true;
  for (auto& t : cur.transitions)
    if (tryTake(t, false)) return true;
  return false;
}

// Fires the events in (from, to], or [from, to] with includeFrom, in list order. Leaving out from
// stops an event that fell exactly on the last frame's time from firing again. False means the
// caller must not go on with this clip.
bool Animator::FireEvents(const AnimClip& clip, float from, float to, bool includeFrom) {
  const uint64_t serial = _rt.serial;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimEvent& e = clip.events[i];
    if (!(includeFrom ? e.time >= from : e.time > from) || e.time > to) continue;
    Component* receiver = nullptr;
    for (auto& c : gameObject()->components())
      if (!c->isDestroyed() && c->GetType().FindOp(e.op)) {
        receiver = c.get();
        break;
      }
    if (!receiver) {
      Log::Error("Animation event '" + e.op + "' on '" + name() + "' has no receiver");
      continue;
    }
    std::string err;
    if (!receiver->CallOp(e.op, e.args, &err)) Log::Error(err);
    // The handler may have switched us off, changed state or destroyed us: stop here.
    if (_rt.serial != serial || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::Sample(const AnimClip& clip, float t) {
  for (size_t i = 0; i < clip.tracks.size() && i < _rt.targets.size(); ++i) {
    const AnimTrack& track = clip.tracks[i];
    GameObject* target = _rt.targets[i].get();
    if (!target || track.keys.empty()) continue;
    // Finds the first key later than t; a is the key before it and b the key itself. Keys of 0 at
    // 0 s and 10 at 1 s give u = 0.25 and a value of 2.5 at t = 0.25. Before the first key or
    // after the last, a and b are the same key, so its value holds.
    auto next =
        std::upper_bound(track.keys.begin(), track.keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    const AnimKey& a = next == track.keys.begin() ? *next : *(next - 1);
    const AnimKey& b = next == track.keys.end() ? a : *next;
    float u = (&a == &b || b.time <= a.time) ? 0.f : (t - a.time) / (b.time - a.time);
    float v[4];
    for (int k = 0; k < 4; ++k) v[k] = Lerp(a.v[k], b.v[k], u);
    Transform& tr = target->transform();
    switch (track.property) {
      case AnimProperty::LocalPosition:
        tr.SetLocalPosition({v[0], v[1], v[2]});
        break;
      case AnimProperty::LocalScale:
        tr.SetLocalScale({v[0], v[1], v[2]});
        break;
      case AnimProperty::LocalEuler:
        tr.SetLocalEulerAngles({v[0], v[1], v[2]});
        break;
      case AnimProperty::Active:
        // Uses the earlier key, not the blended value, so the flag steps.
        target->SetActive(a.v[0] > 0.5f);
        break;
      case AnimProperty::Color:
        if (colorHook) colorHook(target, {v[0], v[1], v[2], v[3]});
        break;
    }
  }
}

void Animator::Update() {
  if (!EnsureParams() || controller->states.empty()) return;
  if (_rt.state < 0) Enter(0);
  TakeTransition();
  const AnimState& state = controller->states[_rt.state];
  const AnimClip* clip = state.clip.get();
  if (!clip) return;
  const float len = std::max(0.f, clip->length);
  float prev = _rt.time;
  bool fresh = _rt.fresh;
  // Cleared before any event fires: a handler that calls Play sets it again for the new state, and
  // clearing it later would lose that.
  _rt.fresh = false;
  // The clock runs on even after a one-shot clip has settled, so normalizedTime passes 1 and exit
  // times above 1 can still be reached.
  _rt.time += Time::deltaTime * state.speed;
  // A looping clip without length is handled here too, as the wrapping loop below could make no
  // progress with it.
  if (!clip->loop || len <= 0) {
    if (_rt.settled) return;
    float now = std::min(_rt.time, len);
    if ((now > prev || fresh) && !FireEvents(*clip, prev, now, fresh)) return;
    Sample(*clip, now);
    if (_rt.time >= len) {
      _rt.time = len;
      _rt.settled = true;  // the end pose is written once, then the objects are left alone
    }
    return;
  }
  // A looping clip may wrap, even more than once in a long frame.
  for (int guard = 0; _rt.time >= len && guard < 1000; ++guard) {
    // With length 1, prev 0.75 and time 1.25, this fires (0.75, 1], and the call after the loop
    // fires [0, 0.25]. Events at both ends of the clip thus fire once per wrap.
    if (!FireEvents(*clip, prev, len, fresh)) return;
    _rt.time -= len;
    ++_rt.cycles;
    prev = 0;
    fresh = true;
  }
  if (!FireEvents(*clip, prev, _rt.time, fresh)) return;
  Sample(*clip, _rt.time);
}

}  // namespace engine
