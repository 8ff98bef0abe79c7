/*
 * Runs the tweens of a world: each frame TweenPhase advances the live ones, computes a value with
 * ValueAt and puts it on the target with Write. A tween lives in a reusable slot, and a handle
 * names it by slot and serial, so a stale handle finds nothing and its calls do nothing. The start
 * value is read by Resolve when the tween first moves, not when it is added. Finish and Kill mark
 * a tween dead, and Release then frees its slot. Routines waiting on a tween are woken when it
 * completes and stopped when it ends in another way.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = World::RegisterDefaultSystem([](World& w) { w.Get<TweenSystem>(); });

// Serials are unique for the whole run, so a handle from an earlier world never matches.
uint64_t g_nextSerial = 1;

// Null without a current world or without a tween system in it; handle queries then answer false
// and handle commands do nothing.
TweenSystem* CurrentSystem() {
  return World::HasCurrent() ? World::Current().Find<TweenSystem>() : nullptr;
}

// Like DeltaAngle, but an exact half turn keeps its sign, so "to -180" and "to 180" spin
// opposite ways.
float ShortestDelta(float from, float to) {
  // From 350 to 10 the raw difference is -340, which becomes +20; a difference of 540 becomes 180.
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f)
    d -= 360.f;
  else if (d < -180.f)
    d += 360.f;
  return d;
}

// Damped swing for punches: full strength at the first peak, then a linear decay to zero at
// the end; the swings past the start are scaled by elasticity.
float PunchFactor(float u, int vibrato, float elasticity) {
  // At least one swing, which also keeps the division below away from zero.
  float v = float(std::max(1, vibrato));
  // The sine first peaks a quarter of the way into its first swing: with vibrato 10 that is at u =
  // 0.025.
  float firstPeak = 1.f / (4.f * v);
  float envelope = u <= firstPeak ? 1.f : (1.f - u) / (1.f - firstPeak);
  float s = std::sin(2.f * kPi * v * u);
  if (s < 0) s *= elasticity;
  return envelope * s;
}
}  // namespace

// ---------------------------------------------------------------- handle

bool TweenHandle::IsActive() const {
  // Also true for a paused tween and for a completed one that was kept.
  TweenSystem* s = CurrentSystem();
  return s && s->Lookup(_slot, _serial);
}
bool TweenHandle::IsPlaying() const {
  TweenSystem* s = CurrentSystem();
  auto* t = s ? s->Lookup(_slot, _serial) : nullptr;
  return t && !t->paused && !t->complete;
}
bool TweenHandle::IsComplete() const {
  TweenSystem* s = CurrentSystem();
  auto* t = s ? s->Lookup(_slot, _serial) : nullptr;
  return t && t->complete;
}
void TweenHandle::Kill(bool complete) {
  if (TweenSystem* s = CurrentSystem())
    if (auto* t = s->Lookup(_slot, _serial)) s->Kill(*t, complete);
}

// The base of the chainable setters: f runs only while the handle still names a live tween, and
// the handle is returned either way so that the chain goes on.
template <class F>
TweenHandle& TweenHandle::With(F&& f) {
  if (TweenSystem* s = CurrentSystem())
    if (auto* t = s->Lookup(_slot, _serial)) f(*s, *t);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
  return With([&](TweenSystem&, auto& t) { t.ease = e; });
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  return With([&](TweenSystem&, auto& t) {
    t.delay = std::max(0.f, seconds);
    // Before the start value is read the countdown is replaced too; afterwards the new delay takes
    // effect only through Restart.
    if (!t.resolved) t.delayLeft = t.delay;
  });
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  return With([&](TweenSystem&, auto& t) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1.
    t.loops = loops < 0 ? -1 : std::max(1, loops);
    t.loopType = type;
  });
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  return With([&](TweenSystem&, auto& t) {
    // Resolve has already used the flag once the tween has started, so a later change is ignored.
    if (!t.resolved) t.relative = relative;
  });
}
// Swaps the ends: the tween runs from the given value to the present one. It resolves and writes
// the start at once, so the target does not show its old value until the first step. SetRelative
// and SetDelay must therefore come earlier in the chain to count.
TweenHandle& TweenHandle::SetFrom() {
  return With([&](TweenSystem& s, auto& t) {
    if (t.resolved || t.kind != TweenSystem::Kind::Value || !s.TargetAlive(t)) return;
    t.from = true;
    s.Resolve(t);
    s.Write(t, t.start);
  });
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  return With([&](TweenSystem&, auto& t) { t.unscaled = unscaled; });
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
  return With([&](TweenSystem&, auto& t) { t.autoKill = autoKill; });
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  return With([&](TweenSystem&, auto& t) { t.onComplete = std::move(fn); });
}
TweenHandle& TweenHandle::LinkTo(Component* c) {
  return With([&](TweenSystem&, auto& t) {
    t.guard = c;
    // Tells a tween that never had a guard from one whose guard is gone; the latter must end.
    // Passing null removes the link.
    t.hasGuard = c != nullptr;
  });
}

// Goes back to the start value read the first time, not to where the target is now, and runs the
// delay again.
void TweenHandle::Restart() {
  TweenSystem* s = CurrentSystem();
  auto* t = s ? s->Lookup(_slot, _serial) : nullptr;
  if (!t || !s->TargetAlive(*t)) return;
  if (!t->resolved) s->Resolve(*t);
  t->loop = 0;
  t->elapsed = 0;
  t->delayLeft = t->delay;
  t->complete = t->paused = t->backwards = false;
  // Skips this frame's step, so the start value written below is not advanced in the same frame.
  t->holdFrame = Time::frameCount;
  s->Write(*t, s->ValueAt(*t, 0, 0));
}
void TweenHandle::PlayForward() {
  TweenSystem* s = CurrentSystem();
  if (auto* t = s ? s->Lookup(_slot, _serial) : nullptr) {
    // A completed tween stays where it is, since Advance returns early while complete is set;
    // Restart clears that flag.
    t->backwards = false;
    t->paused = false;
  }
}
void TweenHandle::PlayBackwards() {
  TweenSystem* s = CurrentSystem();
  if (auto* t = s ? s->Lookup(_slot, _serial) : nullptr) {
    // A kept, completed tween still has its last loop and full elapsed time, so it runs back from
    // the end.
    t->backwards = true;
    t->paused = false;
  }
}
void TweenHandle::Pause() {
  TweenSystem* s = CurrentSystem();
  if (auto* t = s ? s->Lookup(_slot, _serial) : nullptr) t->paused = true;
}

// ---------------------------------------------------------------- system

TweenHandle TweenSystem::Add(Setup s) {
  // A missing or destroyed owner yields an empty handle, on which further calls do nothing.
  if (!s.owner.object || s.owner.object->isDestroyed()) return {};
  uint32_t slot;
  if (!_free.empty()) {
    // Freed slots are used again before the arrays grow; _used has one entry per slot and must
    // grow with _slots.
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = uint32_t(_slots.size());
    _slots.emplace_back();
    _used.push_back(0);
  }
  _used[slot] = 1;
  Tween& t = _slots[slot];
  // Clears what the slot's former tween left behind, before the new serial makes it reachable.
  t = Tween{};
  t.inUse = true;
  t.serial = g_nextSerial++;
  // Keeps the tween still in the frame it was added, so its setters can be chained before the
  // first step.
  t.holdFrame = Time::frameCount;
  t.target = s.owner.object;
  t.guard = s.owner.guard;
  t.hasGuard = s.owner.guard != nullptr;
  t.kind = s.kind;
  t.property = s.property;
  t.rotateMode = s.rotateMode;
  // Kept as given: an end value, a punch or a shake strength. Resolve derives start and end from
  // it.
  t.input = s.end;
  t.duration = std::max(0.f, s.duration);
  t.get = std::move(s.get);
  t.set = std::move(s.set);
  t.vibrato = s.vibrato;
  t.elasticity = Clamp01(s.elasticity);
  t.randomness = s.randomness;
  t.snapping = s.snapping;
  t.fadeOut = s.fadeOut;
  // Punches and shakes carry their own shape; an extra ease on top only distorts it.
  if (t.kind != Kind::Value) t.ease = Ease::Linear;
  return TweenHandle(slot, t.serial);
}

TweenSystem::Tween* TweenSystem::Lookup(uint32_t slot, uint64_t serial) {
  if (slot >= _slots.size()) return nullptr;
  Tween& t = _slots[slot];
  // A dead tween is hidden from handles even before its slot is released. Serial 0 belongs to
  // released slots and matches nothing.
  return (t.inUse && !t.dead && t.serial == serial && serial != 0) ? &t : nullptr;
}

// Call this before touching the target: Read and Write use it without a check of their own.
bool TweenSystem::TargetAlive(Tween& t) const {
  GameObject* g = t.target.get();
  if (!g || g->isDestroyed()) return false;
  if (t.hasGuard) {
    Component* c = t.guard.get();
    if (!c || c->isDestroyed()) return false;
  }
  return true;
}

TweenValue TweenSystem::Read(Tween& t) {
  Transform& tr = t.target->transform();
  switch (t.property) {
    case Property::Custom:
      return t.get ? t.get() : TweenValue{};
    case Property::Position:
      return TweenTraits<Vec3>::Pack(tr.position());
    case Property::LocalPosition:
      return TweenTraits<Vec3>::Pack(tr.localPosition());
    case Property::AnchoredPosition:
      // An object without a rect uses the x and y of its local position instead.
      return TweenTraits<Vec2>::Pack(tr.isRect ? tr.anchoredPosition : tr.localPosition().xy());
    case Property::LocalScale:
      return TweenTraits<Vec3>::Pack(tr.localScale());
    case Property::Rotation:
      return TweenTraits<Vec3>::Pack(tr.eulerAngles());
    case Property::LocalRotation:
      return TweenTraits<Vec3>::Pack(tr.localEulerAngles());
  }
  return {};
}

void TweenSystem::Write(Tween& t, const TweenValue& v) {
  Transform& tr = t.target->transform();
  Vec3 v3 = TweenTraits<Vec3>::Unpack(v);
  switch (t.property) {
    case Property::Custom:
      if (t.set) t.set(v);
      break;
    case Property::Position:
      tr.SetPosition(v3);
      break;
    case Property::LocalPosition:
      tr.SetLocalPosition(v3);
      break;
    case Property::AnchoredPosition:
      // Without a rect z is read back and kept, because the tweened value has only x and y.
      if (tr.isRect)
        tr.anchoredPosition = v3.xy();
      else
        tr.SetLocalPosition({v3.x, v3.y, tr.localPosition().z});
      break;
    case Property::LocalScale:
      tr.SetLocalScale(v3);
      break;
    case Property::Rotation:
      tr.SetEulerAngles(v3);
      break;
    case Property::LocalRotation:
      tr.SetLocalEulerAngles(v3);
      break;
  }
}

// Fixes the start and end from the target's value at this moment, so a tween that follows another
// starts where that one left off. Restart does not read the target again once this has run.
void TweenSystem::Resolve(Tween& t) {
  TweenValue cur = Read(t);
  t.resolved = true;
  if (t.kind != Kind::Value) {
    // Punches and shakes swing around the present value and return to it.
    t.start = t.end = cur;
    if (t.kind == Kind::Shake) {
      // Waypoints at `vibrato` per second; each direction turns roughly back on the last.
      int n = std::max(1, int(std::lround(t.vibrato * t.duration)));
      // One entry more than the waypoints; it stays zero and brings the shake back to rest. At
      // vibrato 10 over 0.5 seconds that makes 5 waypoints and the rest point.
      t.shakePath.assign(size_t(n) + 1, Vec3{});
      Vec3 strength = TweenTraits<Vec3>::Unpack(t.input);
      float angle = Random::Range(0.f, 360.f);
      for (int i = 0; i < n; ++i) {
        if (i > 0) angle += 180.f + Random::Range(-t.randomness, t.randomness);
        // With 5 waypoints the strength goes 1, 0.8, 0.6, 0.4, 0.2.
        float mag = t.fadeOut ? 1.f - float(i) / float(n) : 1.f;
        float c = std::cos(angle * kDeg2Rad), s = std::sin(angle * kDeg2Rad);
        // There is one angle for three axes, so z swings in step with x.
        t.shakePath[i] = {strength.x * c * mag, strength.y * s * mag, strength.z * c * mag};
      }
    }
    return;
  }
  TweenValue given = t.input;
  if (t.relative)
    for (int i = 0; i < 4; ++i) given.v[i] += cur.v[i];
  // At 10 with a relative 5, a plain tween runs from 10 to 15 and a from-tween runs from 15 to 10.
  t.start = t.from ? given : cur;
  t.end = t.from ? cur : given;
  // Relative turns keep their full size, so a relative 720 spins twice instead of shrinking to
  // nothing.
  bool shortest = (t.property == Property::Rotation || t.property == Property::LocalRotation) &&
                  t.rotateMode == RotateMode::Shortest && !t.relative;
  // The change is kept apart from the end because a shortest turn may pass 360: from 350 to 10 it
  // is +20, the values climb towards 370, and the last one written is exactly 10.
  for (int i = 0; i < 4; ++i)
    t.change.v[i] = shortest && i < 3 ? ShortestDelta(t.start.v[i], t.end.v[i]) : t.end.v[i] - t.start.v[i];
}

// Computes the value at u, 0..1 within the given loop, without touching the target, so any moment
// can be asked for.
TweenValue TweenSystem::ValueAt(const Tween& t, int loop, float u) const {
  // Odd yoyo loops run backwards, so the second loop ends at the start value.
  float lu = (t.loopType == LoopType::Yoyo && (loop & 1)) ? 1.f - u : u;
  float e = Evaluate(t.ease, lu);
  TweenValue out = t.start;
  switch (t.kind) {
    case Kind::Value: {
      bool fromStart = loop == 0 || t.loopType != LoopType::Incremental;
      if (fromStart && e == 1.f) return t.end;  // exact end values, whatever the rounding
      // Incremental loops stack whole changes: halfway by the eased value through loop index 2, k
      // is 2.5.
      float k = (fromStart ? 0.f : float(loop)) + e;
      for (int i = 0; i < 4; ++i) out.v[i] += t.change.v[i] * k;
      return out;
    }
    case Kind::Punch: {
      // Both ends give the untouched start value, so no rounding remainder is left on the target.
      if (e <= 0.f || e >= 1.f) return out;
      float f = PunchFactor(e, t.vibrato, t.elasticity);
      for (int i = 0; i < 4; ++i) out.v[i] += t.input.v[i] * f;
      return out;
    }
    case Kind::Shake: {
      if (e <= 0.f || e >= 1.f || t.shakePath.empty()) return out;
      int segments = int(t.shakePath.size());
      // The path is walked in equal legs, the first one starting from zero. With 6 entries and e =
      // 0.25, pos is 1.5: halfway from entry 0 to entry 1.
      float pos = e * float(segments);
      int k = std::min(segments - 1, int(pos));
      Vec3 a = k == 0 ? Vec3{} : t.shakePath[k - 1];
      Vec3 o = Lerp(a, t.shakePath[k], pos - float(k));
      out.v[0] += o.x;
      out.v[1] += o.y;
      out.v[2] += o.z;
      // Rounds the final value, not just the offset, so a target at 0.4 shakes on whole numbers.
      if (t.snapping)
        for (int i = 0; i < 3; ++i) out.v[i] = std::round(out.v[i]);
      return out;
    }
  }
  return out;
}

// An endless tween has no last loop, so the current one counts as final when it is killed with
// completion.
int TweenSystem::FinalLoop(const Tween& t) const {
  return t.loops < 0 ? t.loop : t.loops - 1;
}

// Moves one tween by dt, which the caller has checked to be positive. Write, Resolve and the
// on-complete can run user functions that kill this tween, hence the checks of dead after them.
void TweenSystem::Advance(uint32_t slot, float dt) {
  Tween& t = _slots[slot];
  if (t.backwards) {
    if (!t.resolved) {
      t.paused = true;  // never left the start
      return;
    }
    // Going back makes a completed tween unfinished again, so it can complete a second time.
    t.complete = false;
    t.elapsed -= dt;
    // One step may cross several loops: with duration 1, loop 1 at 0.2 and dt 0.5, it lands in
    // loop 0 at 0.7.
    while (t.elapsed < 0) {
      // Stops at the very start. A zero duration ends here too, so the division below is not
      // reached with it.
      if (t.loop <= 0 || t.duration <= 0) {
        t.loop = 0;
        t.elapsed = 0;
        t.paused = true;
        Write(t, ValueAt(t, 0, 0));
        return;
      }
      --t.loop;
      t.elapsed += t.duration;
    }
    Write(t, ValueAt(t, t.loop, t.elapsed / t.duration));
    return;
  }
  if (t.complete) return;
  if (t.delayLeft > 0) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    // Time left over from the delay goes into the motion: 0.01 left and a step of 0.016 give a
    // first move of 0.006.
    dt = -t.delayLeft;
    t.delayLeft = 0;
  }
  if (!t.resolved) {
    Resolve(t);
    if (t.dead) return;
  }
  if (t.duration <= 0) {
    // One pass per frame at most, so an endless zero-length tween cannot hang the frame.
    if (t.loops >= 0 && t.loop + 1 >= t.loops) {
      Write(t, ValueAt(t, t.loop, 1));
      if (!t.dead) Finish(slot);
    } else {
      Write(t, ValueAt(t, t.loop, 1));
      ++t.loop;
    }
    return;
  }
  t.elapsed += dt;
  // A hair of tolerance so that frame steps that add up to the duration finish on time.
  const float endAt = t.duration * (1.f - 1e-5f);
  while (t.elapsed >= endAt) {
    if (t.loops >= 0 && t.loop + 1 >= t.loops) {
      t.elapsed = t.duration;
      Write(t, ValueAt(t, t.loop, 1));
      if (!t.dead) Finish(slot);
      return;
    }
    // The tolerance can end a loop just short of its duration, which would leave a tiny negative
    // time.
    t.elapsed = std::max(0.f, t.elapsed - t.duration);
    ++t.loop;
  }
  Write(t, ValueAt(t, t.loop, t.elapsed / t.duration));
}

// Returns false when the tween is already gone; the caller must then stop the routine itself, as
// no wake will come. For a completed, kept tween it returns true without adding a waiter.
bool TweenSystem::WakeOnEnd(const TweenHandle& h, RoutineScheduler& routines, RoutineId id) {
  Tween* t = Lookup(h._slot, h._serial);
  if (!t) return false;
  if (t->complete) return true;
  // One scheduler pointer serves the whole waiter list, so the waiters of a tween must belong to
  // the same scheduler.
  t->waiterRoutines = &routines;
  t->waiters.push_back(id);
  return true;
}

void TweenSystem::WakeWaiter(Tween& t) {
  // The list is emptied before the first wake, so no id is handled twice if a wake leads back to
  // this tween.
  for (RoutineId id : std::exchange(t.waiters, {})) t.waiterRoutines->Wake(id);
}

void TweenSystem::DropWaiter(Tween& t) {
  for (RoutineId id : std::exchange(t.waiters, {})) t.waiterRoutines->Stop(id);
}

// Ends a tween that reached its end by itself. The waiters are taken out first, because Release
// would stop those still listed instead of letting them go on.
void TweenSystem::Finish(uint32_t slot) {
  Tween& t = _slots[slot];
  t.complete = true;
  RoutineScheduler* routines = t.waiterRoutines;
  std::vector<RoutineId> waiters = std::exchange(t.waiters, {});
  if (t.autoKill) {
    // Set before the callback, so a Kill through the handle finds no live tween and the
    // on-complete runs once.
    t.dead = true;
    auto cb = std::move(t.onComplete);
    if (cb) cb();
    Release(slot);
  } else {
    // A kept tween rests in its slot until it is restarted, played backwards or killed.
    t.paused = true;
    auto cb = t.onComplete;  // a copy: the callback may replace it
    if (cb) cb();
  }
  // After the on-complete, as a chained one would run.
  for (RoutineId id : waiters) routines->Wake(id);
}

// Ends a tween early. With complete it first jumps to the final value and runs the on-complete,
// provided the target is alive and the tween had not completed yet; otherwise waiting routines are
// stopped. The slot is left for the sweep to release, so this can be called while slots are being
// walked.
void TweenSystem::Kill(Tween& t, bool complete) {
  if (t.dead) return;
  bool alive = TargetAlive(t);
  // Comes before the write and the callback, so a Kill from inside them returns at once.
  t.dead = true;
  if (!complete || !alive || t.complete) {
    DropWaiter(t);
    return;
  }
  if (!t.resolved) Resolve(t);
  // The end of the last loop need not be the end value: a yoyo tween with 2 loops lands on its
  // start.
  Write(t, ValueAt(t, FinalLoop(t), 1));
  auto cb = std::move(t.onComplete);
  if (cb) cb();
  WakeWaiter(t);
}

void TweenSystem::Release(uint32_t slot) {
  Tween& t = _slots[slot];
  // Keeps a slot from entering the free list twice, which would hand it to two tweens.
  if (!t.inUse) return;
  t.inUse = false;
  _used[slot] = 0;
  t.dead = true;
  t.serial = 0;
  // Clearing the functions also lets go of whatever they captured.
  t.get = nullptr;
  t.set = nullptr;
  t.onComplete = nullptr;
  // Waiters still listed here belong to a tween that ended without completing, for instance
  // because its target was destroyed.
  DropWaiter(t);
  t.target.reset();
  t.guard.reset();
  _free.push_back(slot);
}

int TweenSystem::KillTweensOf(const GameObject* go, bool complete) {
  if (!go) return 0;
  int n = 0;
  for (size_t i = 0; i < _slots.size(); ++i) {
    Tween& t = _slots[i];
    // Paused and completed, kept tweens are included and counted; dead ones awaiting release are
    // not.
    if (t.inUse && !t.dead && t.target.get() == go) {
      Kill(t, complete);
      ++n;
    }
  }
  return n;
}

// Counts paused and completed, kept tweens as well as moving ones.
size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (auto& t : _slots) n += (t.inUse && !t.dead) ? 1 : 0;
  return n;
}

// The sweep over the slots, run once per frame. It releases dead tweens and those whose target or
// guard is gone, and advances the rest by scaled or unscaled time.
void TweenSystem::TweenPhase() {
  const int64_t frame = Time::frameCount;
  const float scaled = Time::deltaTime, unscaled = Time::unscaledDeltaTime;
  // Slots added during the sweep are past n and wait for the next frame.
  const size_t n = _slots.size();
  for (uint32_t i = 0; i < n; ++i) {
    // _used mirrors inUse, so empty slots are passed over without looking at the tween.
    if (!_used[i]) continue;
    Tween& t = _slots[i];
    if (t.dead || !TargetAlive(t)) {
      Release(i);
      continue;
    }
    // A slot freed and refilled during this sweep may still lie ahead; its holdFrame makes the new
    // tween wait too.
    if (t.paused || t.holdFrame == frame) continue;
    float dt = t.unscaled ? unscaled : scaled;
    // At a delta of zero scaled tweens stand still, while unscaled ones go on with their own
    // delta.
    if (!(dt > 0)) continue;
    Advance(i, dt);
    // Catches a tween killed during its own step. One that finished with autoKill has already been
    // released, so inUse is false.
    if (t.inUse && t.dead) Release(i);
  }
}

// ---------------------------------------------------------------- routines

bool TweenHandle::Awaiter::await_ready() const noexcept {
  return TweenHandle(slot, serial).IsComplete();  // completed and kept
}

void TweenHandle::Awaiter::await_suspend(Routine::Handle h) {
  // The routine is parked first and added to the tween's waiters after that, so it is already
  // waiting for the wake.
  WaitForWake().await_suspend(h);
  auto& routines = World::Current().Routines();
  TweenSystem* s = CurrentSystem();
  if (!s || !s->WakeOnEnd(TweenHandle(slot, serial), routines, routines.CurrentId()))
    routines.Stop(routines.CurrentId());  // ended already: its on-complete would never run
}

// ---------------------------------------------------------------- convenience

namespace tween {
namespace {
// Adds the tween to the object's own world. Handles search the current world, so the returned one
// works while those two are the same.
TweenHandle Builtin(GameObject* go, TweenSystem::Property p, TweenValue end, float duration,
                    RotateMode mode = RotateMode::Shortest) {
  if (!go) return {};
  TweenSystem::Setup s;
  s.owner = go;
  s.property = p;
  s.end = end;
  s.duration = duration;
  s.rotateMode = mode;
  return go->world().Get<TweenSystem>().Add(std::move(s));
}
// The amount travels in the end field and is later read as the punch or the shake strength, not as
// a destination.
TweenHandle Oscillation(GameObject* go, TweenSystem::Property p, TweenSystem::Kind kind, Vec3 amount, float duration,
                        int vibrato, float elasticity, float randomness, bool snapping, bool fadeOut) {
  if (!go) return {};
  TweenSystem::Setup s;
  s.owner = go;
  s.property = p;
  s.kind = kind;
  s.end = TweenTraits<Vec3>::Pack(amount);
  s.duration = duration;
  s.vibrato = vibrato;
  s.elasticity = elasticity;
  s.randomness = randomness;
  s.snapping = snapping;
  s.fadeOut = fadeOut;
  return go->world().Get<TweenSystem>().Add(std::move(s));
}
using P = TweenSystem::Property;
using K = TweenSystem::Kind;
}  // namespace

TweenHandle MoveTo(GameObject* go, Vec3 end, float d) {
  return Builtin(go, P::Position, TweenTraits<Vec3>::Pack(end), d);
}
TweenHandle LocalMoveTo(GameObject* go, Vec3 end, float d) {
  return Builtin(go, P::LocalPosition, TweenTraits<Vec3>::Pack(end), d);
}
TweenHandle AnchorPosTo(GameObject* go, Vec2 end, float d) {
  return Builtin(go, P::AnchoredPosition, TweenTraits<Vec2>::Pack(end), d);
}
TweenHandle ScaleTo(GameObject* go, Vec3 end, float d) {
  return Builtin(go, P::LocalScale, TweenTraits<Vec3>::Pack(end), d);
}
TweenHandle ScaleTo(GameObject* go, float end, float d) {
  return ScaleTo(go, Vec3{end, end, end}, d);
}
TweenHandle RotateTo(GameObject* go, Vec3 euler, float d, RotateMode mode) {
  return Builtin(go, P::Rotation, TweenTraits<Vec3>::Pack(euler), d, mode);
}
TweenHandle LocalRotateTo(GameObject* go, Vec3 euler, float d, RotateMode mode) {
  return Builtin(go, P::LocalRotation, TweenTraits<Vec3>::Pack(euler), d, mode);
}

// get is called once, when the start value is read, and set with each value written. The owner
// decides how long the tween lives; its transform is not changed.
TweenHandle Custom(TweenOwner owner, std::function<TweenValue()> get, std::function<void(const TweenValue&)> set,
                   TweenValue end, float duration) {
  if (!owner.object) return {};
  TweenSystem::Setup s;
  s.owner = owner;
  s.property = P::Custom;
  s.end = end;
  s.duration = duration;
  s.get = std::move(get);
  s.set = std::move(set);
  return owner.object->world().Get<TweenSystem>().Add(std::move(s));
}

// The getter hands back the fixed from value, so the start does not depend on when the tween
// begins to move.
TweenHandle FloatTo(TweenOwner owner, float from, float to, float duration, std::function<void(float)> onValue) {
  return Custom(
      owner, [from] { return TweenTraits<float>::Pack(from); },
      [fn = std::move(onValue)](const TweenValue& v) {
        if (fn) fn(v.v[0]);
      },
      TweenTraits<float>::Pack(to), duration);
}

// Randomness, snapping and fadeOut are read for shakes alone, so the punches pass fixed values for
// them.
TweenHandle PunchPosition(GameObject* go, Vec3 punch, float d, int vibrato, float elasticity) {
  return Oscillation(go, P::LocalPosition, K::Punch, punch, d, vibrato, elasticity, 0, false, true);
}
TweenHandle PunchScale(GameObject* go, Vec3 punch, float d, int vibrato, float elasticity) {
  return Oscillation(go, P::LocalScale, K::Punch, punch, d, vibrato, elasticity, 0, false, true);
}
TweenHandle PunchRotation(GameObject* go, Vec3 punch, float d, int vibrato, float elasticity) {
  return Oscillation(go, P::LocalRotation, K::Punch, punch, d, vibrato, elasticity, 0, false, true);
}
// Elasticity shapes punches only; the 1 passed here has no effect on a shake.
TweenHandle ShakePosition(GameObject* go, float d, Vec3 strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
  return Oscillation(go, P::LocalPosition, K::Shake, strength, d, vibrato, 1, randomness, snapping, fadeOut);
}
TweenHandle ShakeScale(GameObject* go, float d, Vec3 strength, int vibrato, float randomness, bool snapping,
                       bool fadeOut) {
  return Oscillation(go, P::LocalScale, K::Shake, strength, d, vibrato, 1, randomness, snapping, fadeOut);
}
TweenHandle ShakeRotation(GameObject* go, float d, Vec3 strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
  return Oscillation(go, P::LocalRotation, K::Shake, strength, d, vibrato, 1, randomness, snapping, fadeOut);
}

int KillTweensOf(GameObject* go, bool complete) {
  if (!go) return 0;
  return go->world().Get<TweenSystem>().KillTweensOf(go, complete);
}

// Waits until all the given tweens have completed. It signs up with each of them before the first
// wait, so they may finish in any order. If one has already ended, or ends without completing,
// this routine is stopped as well.
Routine All(std::vector<TweenHandle> tweens) {
  auto& routines = World::Current().Routines();
  const RoutineId self = routines.CurrentId();
  TweenSystem* s = CurrentSystem();
  size_t pending = 0;
  for (const TweenHandle& h : tweens) {
    if (!s || !s->WakeOnEnd(h, routines, self)) {
      routines.Stop(self);
      co_await NextFrame();  // ends here, stopped
    }
    // A completed, kept tween sends no wake and must not be counted: of three handles with one
    // complete, two wakes are awaited.
    if (!h.IsComplete()) ++pending;
  }
  // Each completion wakes it once; any other end stops it.
  for (; pending > 0; --pending) co_await WaitForWake();
}

// Each step is called after the one before has completed, so its tween starts from the values left
// behind. A step whose tween is killed without completing stops the routine, and later steps are
// not made.
Routine Sequence(std::vector<std::function<TweenHandle()>> steps) {
  for (auto& step : steps) co_await step();
}

// make receives the round's number, 0, 1, 2 for three rounds; with zero or fewer rounds it is not
// called.
Routine Repeat(int times, std::function<TweenHandle(int)> make) {
  for (int i = 0; i < times; ++i) co_await make(i);
}

}  // namespace tween
}  // namespace engine
