#pragma once
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Component;

// A timed routine: a coroutine owned by the component that started it. It runs at once up
// to its first wait, then resumes in the routine step of later frames.
class Routine {
 public:
  enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Woken };
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t suspendFrame = 0;
    std::unique_ptr<std::function<bool()>> pred;
    uint64_t child = 0;  // id of a nested routine being awaited
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (_h) _h.destroy();
  }
  Handle Release() { return std::exchange(_h, {}); }

  // `co_await SomeRoutine()` inside a routine runs it as a nested routine of the same owner;
  // the awaiting one goes on the moment it ends, as if its body were written in place, and
  // ends with it when it is stopped instead.
  struct ChildAwaiter {
    Routine* r;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{this}; }

 private:
  Handle _h;
};

// Kept trivially destructible: g++ 12 may destroy the temporary of a co_await expression
// twice, so the predicate travels as a raw pointer that the routine's promise takes over.
struct WaitAwaiter {
  Routine::WaitKind kind;
  double seconds = 0;
  std::function<bool()>* pred = nullptr;  // owned by the promise once suspended
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits in game time (follows timeScale; never resumes in the frame it began waiting).
inline WaitAwaiter Wait(double seconds) { return {Routine::WaitKind::GameTime, seconds, nullptr}; }
// Waits in real time, whatever the time scale.
inline WaitAwaiter WaitRealtime(double seconds) { return {Routine::WaitKind::RealTime, seconds, nullptr}; }
inline WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0, nullptr}; }
// Give it a named predicate (`auto ready = [..] {..}; co_await WaitUntil(ready);`): g++ 12
// destroys temporaries of a co_await expression twice, a capturing lambda written inline
// among them.
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {Routine::WaitKind::Until, 0, new std::function<bool()>(std::move(pred))};
}
// Parks the routine until something calls RoutineScheduler::Wake with its id (what a tween's
// awaiter does); it is looked at by no frame meanwhile.
inline WaitAwaiter WaitForWake() { return {Routine::WaitKind::Woken, 0, nullptr}; }

using RoutineId = uint64_t;

// Runs every routine of the world; owned by the world. Routines waiting on a clock sit in a
// queue ordered by when they are due, so a frame looks only at those due and at those
// waiting on a frame, a condition or a nested routine; the ones it resumes run in the
// order they were started, as if every routine were looked at in turn.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineId Start(Component* owner, Routine r);
  void Stop(RoutineId id);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineId id) const;
  // The running routine's id (0 outside a routine).
  RoutineId CurrentId() const;
  // Resumes a routine parked on an outside event (a Woken wait, such as a tween's end) at
  // once, in the caller's frame phase; one parked on anything else, or ended, is left alone.
  void Wake(RoutineId id);
  void Tick();  // the routine step of a frame
  size_t Count() const;
  void Clear();

 private:
  struct Entry {
    RoutineId id = 0;
    Routine::Handle h;
    const Component* ownerKey = nullptr;
    Ref<Component> owner;
    bool running = false, stop = false, done = false;
    // The wait it is suspended on, copied from its promise after each resume.
    Routine::WaitKind kind = Routine::WaitKind::None;
    int64_t suspendFrame = 0;
    double until = 0;
    RoutineId child = 0;
    int places = 0;  // on the clocks; kept until they are taken off
    RoutineId parent = 0;  // the routine awaiting this one's end
  };
  struct Due {
    double until;
    RoutineId id;
    Entry* entry;  // an entry is not erased while it has a place
    bool operator>(const Due& o) const { return until > o.until || (until == o.until && id > o.id); }
  };
  static bool OnClock(Routine::WaitKind k) {
    return k == Routine::WaitKind::GameTime || k == Routine::WaitKind::RealTime;
  }
  Entry* Find(RoutineId id) const;
  void Resume(Entry& e);
  void Finish(Entry& e);
  void File(Entry& e);  // after a resume: onto a clock queue or the polled list
  bool Ready(const Entry& e) const;
  void EraseFinished();
  static void InsertInStartOrder(std::vector<Entry*>& list, Entry* e);
  struct Clock {
    std::deque<Due> run;    // in order of until
    std::vector<Due> heap;  // a min-heap of the rest
  };
  void PopDue(Clock& clock, double now, std::vector<Entry*>& out);
  // Every routine not yet erased, in start order (ids rise), so Find is a binary search.
  std::vector<std::unique_ptr<Entry>> _entries;
  Clock _gameClock, _realClock;  // a place whose entry moved on is skipped when taken off
  std::vector<Entry*> _polled;             // in start order
  std::vector<Entry*> _startedInTick;      // filed after the tick, being the newest
  std::vector<Entry*> _due, _nextPolled, _waitingOnClock;
  size_t _finished = 0;  // done entries not yet erased
  size_t _finishedKept = 0;
  bool _ticking = false;
  RoutineId _next = 1;
  friend struct Routine::ChildAwaiter;
  Entry* _current = nullptr;
  RoutineId _startingParent = 0;  // handed to the next Start by ChildAwaiter
};

}  // namespace engine
