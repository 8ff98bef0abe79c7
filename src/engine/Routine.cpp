#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.kind = kind;
  p.suspendFrame = Time::frameCount;
  p.pred.reset(pred);
  if (kind == Routine::WaitKind::GameTime) p.until = Time::time + seconds;
  if (kind == Routine::WaitKind::RealTime) p.until = Time::unscaledTime + seconds;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& sched = World::Current().Routines();
  Component* owner = sched._current ? sched._current->owner.get() : nullptr;
  RoutineId id = sched.Start(owner, std::move(*r));
  auto& p = parent.promise();
  p.suspendFrame = Time::frameCount - 1;  // a child that ends at once lets the parent go on this frame
  if (!sched.IsRunning(id)) return false;  // finished already: carry on without suspending
  p.kind = WaitKind::Child;
  p.child = id;
  p.suspendFrame = Time::frameCount;
  return true;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : _entries)
    if (e->h && !e->running) {
      e->h.destroy();
      e->h = {};
    }
  _entries.clear();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine r) {
  auto h = r.Release();
  if (!h) return 0;
  auto e = std::make_unique<Entry>();
  e->id = _next++;
  e->h = h;
  e->ownerKey = owner;
  e->owner = owner;
  Entry* raw = e.get();
  _entries.push_back(std::move(e));
  Resume(*raw);  // runs at once up to its first wait
  return raw->done ? raw->id : raw->id;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
  for (auto& e : _entries)
    if (e->id == id) return e.get();
  return nullptr;
}

void RoutineScheduler::Resume(Entry& e) {
  Entry* prev = _current;
  _current = &e;
  e.running = true;
  e.h.resume();
  e.running = false;
  _current = prev;
  if (e.h.done() || e.stop) {
    Finish(e);
    return;
  }
  const auto& p = e.h.promise();
  e.kind = p.kind;
  e.suspendFrame = p.suspendFrame;
  e.until = p.until;
  e.child = p.child;
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.done) return;
  e.done = true;
  if (e.h && !e.running) {
    RoutineId child = e.h.promise().kind == Routine::WaitKind::Child ? e.h.promise().child : 0;
    e.h.destroy();
    e.h = {};
    if (child) Stop(child);
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  Entry* e = Find(id);
  if (!e || e->done) return;
  e->stop = true;
  if (!e->running) Finish(*e);  // one stopped from inside itself ends when it next suspends
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i]->ownerKey == owner && !_entries[i]->done) Stop(_entries[i]->id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  Entry* e = Find(id);
  return e && !e->done;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& e : _entries) n += !e->done;
  return n;
}

void RoutineScheduler::Tick() {
  size_t n = _entries.size();  // routines started during this step wait for the next frame
  for (size_t i = 0; i < n && i < _entries.size(); ++i) {
    Entry& e = *_entries[i];
    if (e.done) continue;
    if (e.ownerKey && !e.owner) {  // its component is gone
      Finish(e);
      continue;
    }
    bool ready = false;
    switch (e.kind) {
      case Routine::WaitKind::None:
      case Routine::WaitKind::NextFrame: ready = Time::frameCount > e.suspendFrame; break;
      case Routine::WaitKind::GameTime: ready = Time::frameCount > e.suspendFrame && Time::time >= e.until - 1e-7; break;
      case Routine::WaitKind::RealTime: ready = Time::frameCount > e.suspendFrame && Time::unscaledTime >= e.until - 1e-7; break;
      case Routine::WaitKind::Until: {
        auto& p = e.h.promise();
        ready = Time::frameCount > e.suspendFrame && (!p.pred || (*p.pred)());
        break;
      }
      case Routine::WaitKind::Child: ready = !IsRunning(e.child); break;
    }
    if (ready) Resume(e);
  }
  std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->done && !e->running; });
}

}  // namespace engine
