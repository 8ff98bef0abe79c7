#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <functional>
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
  p.child = 0;
  if (kind == Routine::WaitKind::GameTime) p.until = Time::time + seconds;
  if (kind == Routine::WaitKind::RealTime) p.until = Time::unscaledTime + seconds;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& sched = World::Current().Routines();
  Component* owner = sched._current ? sched._current->owner.get() : nullptr;
  sched._startingParent = sched._current ? sched._current->id : 0;
  RoutineId id = sched.Start(owner, std::move(*r));
  auto& p = parent.promise();
  p.kind = WaitKind::Woken;  // the child's end wakes it
  p.child = id;
  p.suspendFrame = Time::frameCount;
  // Ended already: carry on at once, or suspend only to end too if it was stopped.
  if (!sched.IsRunning(id)) return sched._current && sched._current->stop;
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
  _gameClock = {};
  _realClock = {};
  _polled.clear();
  _startedInTick.clear();
  _finished = _finishedKept = 0;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine r) {
  auto h = r.Release();
  if (!h) return 0;
  auto e = std::make_unique<Entry>();
  e->id = _next++;
  e->h = h;
  e->ownerKey = owner;
  e->owner = owner;
  e->parent = std::exchange(_startingParent, 0);
  if (owner) ++owner->_routines;
  Entry* raw = e.get();
  _entries.push_back(std::move(e));
  Resume(*raw);  // runs at once up to its first wait
  if (!raw->done) {
    // One started by a routine of this step waits for the next frame, after the older ones.
    if (_ticking && !OnClock(raw->kind) && raw->kind != Routine::WaitKind::Woken)
      InsertInStartOrder(_startedInTick, raw);
    else
      File(*raw);
  }
  return raw->id;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
  auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                             [](const std::unique_ptr<Entry>& e, RoutineId v) { return e->id < v; });
  return it != _entries.end() && (*it)->id == id ? it->get() : nullptr;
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

void RoutineScheduler::File(Entry& e) {
  if (e.kind == Routine::WaitKind::Woken) return;  // parked until Wake
  if (OnClock(e.kind)) {
    ++e.places;
    Clock& clock = e.kind == Routine::WaitKind::GameTime ? _gameClock : _realClock;
    // Waits of one length started frame after frame fall due in the order they are filed:
    // those go on the queue's ordered run, the rest into its heap.
    if (clock.run.empty() || e.until >= clock.run.back().until) {
      clock.run.push_back({e.until, e.id, &e});
    } else {
      clock.heap.push_back({e.until, e.id, &e});
      std::push_heap(clock.heap.begin(), clock.heap.end(), std::greater<>());
    }
  } else {
    InsertInStartOrder(_polled, &e);
  }
}

// Nearly always at the end; a routine whose first run started another is filed after it.
void RoutineScheduler::InsertInStartOrder(std::vector<Entry*>& list, Entry* e) {
  auto at = list.end();
  while (at != list.begin() && (*(at - 1))->id > e->id) --at;
  list.insert(at, e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.done) return;
  e.done = true;
  ++_finished;
  if (e.ownerKey)
    if (Component* o = e.owner.get()) --o->_routines;
  const bool completed = e.h && e.h.done() && !e.stop;
  if (e.h && !e.running) {
    RoutineId child = e.h.promise().kind == Routine::WaitKind::Woken ? e.h.promise().child : 0;
    e.h.destroy();
    e.h = {};
    if (child) Stop(child);
  }
  if (RoutineId parent = std::exchange(e.parent, 0)) {
    if (completed)
      Wake(parent);
    else
      Stop(parent);
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  Entry* e = Find(id);
  if (!e || e->done) return;
  e->stop = true;
  if (!e->running) Finish(*e);  // one stopped from inside itself ends when it next suspends
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  if (!owner || owner->_routines == 0) return;
  for (size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i]->ownerKey == owner && !_entries[i]->done) Stop(_entries[i]->id);
}

RoutineId RoutineScheduler::CurrentId() const { return _current ? _current->id : 0; }

void RoutineScheduler::Wake(RoutineId id) {
  Entry* e = Find(id);
  if (!e || e->done || e->running || e->kind != Routine::WaitKind::Woken) return;
  if (e->ownerKey && !e->owner) {  // its component is gone
    Finish(*e);
    return;
  }
  Resume(*e);
  if (e->done) return;
  // As for a routine started now: a polled wait begun during the routine step joins the
  // next one, after the routines already listed.
  if (_ticking && !OnClock(e->kind) && e->kind != Routine::WaitKind::Woken)
    InsertInStartOrder(_startedInTick, e);
  else
    File(*e);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  Entry* e = Find(id);
  return e && !e->done;
}

size_t RoutineScheduler::Count() const { return _entries.size() - _finished; }

bool RoutineScheduler::Ready(const Entry& e) const {
  if (Time::frameCount <= e.suspendFrame) return false;
  switch (e.kind) {
    case Routine::WaitKind::GameTime: return Time::time >= e.until - 1e-7;
    case Routine::WaitKind::RealTime: return Time::unscaledTime >= e.until - 1e-7;
    case Routine::WaitKind::Until: {
      auto& p = e.h.promise();
      return !p.pred || (*p.pred)();
    }
    case Routine::WaitKind::Woken: return false;  // only Wake resumes it
    default: return true;
  }
}

// Takes every entry whose clock wait has come off the queue; one that has since finished or
// moved on to another wait left its old place behind, which is dropped here.
void RoutineScheduler::PopDue(Clock& clock, double now, std::vector<Entry*>& out) {
  for (;;) {
    Due d;
    if (!clock.run.empty() && now >= clock.run.front().until - 1e-7) {
      d = clock.run.front();
      clock.run.pop_front();
    } else if (!clock.heap.empty() && now >= clock.heap.front().until - 1e-7) {
      std::pop_heap(clock.heap.begin(), clock.heap.end(), std::greater<>());
      d = clock.heap.back();
      clock.heap.pop_back();
    } else {
      break;
    }
    Entry* e = d.entry;
    --e->places;
    if (!e->done && OnClock(e->kind) && e->until == d.until) out.push_back(e);
  }
}

void RoutineScheduler::Tick() {
  _ticking = true;
  _due.clear();
  PopDue(_gameClock, Time::time, _due);
  PopDue(_realClock, Time::unscaledTime, _due);
  std::sort(_due.begin(), _due.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
  _nextPolled.clear();
  _waitingOnClock.clear();
  // The due and the polled, merged in start order; both lists are fixed for this step.
  size_t a = 0, b = 0;
  while (a < _due.size() || b < _polled.size()) {
    Entry* e = (b == _polled.size() || (a < _due.size() && _due[a]->id < _polled[b]->id)) ? _due[a++] : _polled[b++];
    if (e->done) continue;
    if (e->ownerKey && !e->owner) {  // its component is gone
      Finish(*e);
      continue;
    }
    if (!Ready(*e)) {
      (OnClock(e->kind) ? _waitingOnClock : _nextPolled).push_back(e);
      continue;
    }
    Resume(*e);
    if (e->done || e->kind == Routine::WaitKind::Woken) continue;
    if (OnClock(e->kind))
      _waitingOnClock.push_back(e);
    else
      _nextPolled.push_back(e);
  }
  for (Entry* e : _waitingOnClock)
    if (!e->done) File(*e);
  for (Entry* e : _startedInTick)
    if (!e->done) _nextPolled.push_back(e);
  _startedInTick.clear();
  _polled.swap(_nextPolled);
  _ticking = false;
  // Finished entries are erased in batches: erasing walks every entry, and a routine ends in
  // most frames.
  if (_finished > _finishedKept + 16 && _finished * 2 > _entries.size()) EraseFinished();
}

void RoutineScheduler::EraseFinished() {
  auto gone = [](const Entry* e) { return e->done && !e->running && e->places == 0; };
  std::erase_if(_polled, gone);
  size_t before = _entries.size();
  std::erase_if(_entries, [&](const std::unique_ptr<Entry>& e) { return gone(e.get()); });
  _finished -= before - _entries.size();
  _finishedKept = _finished;  // stopped early, still waiting to come off a clock
}

}  // namespace engine
