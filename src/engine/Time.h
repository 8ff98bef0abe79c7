#pragma once
#include <atomic>
#include <cstdint>

#include "engine/StateField.h"

namespace engine {

// One run's frame time. A world owns the clock of the run it plays (a world made while another
// is current plays in that one's run and shares its clock); the frame advances it once.
struct Clock {
  double time = 0;              // game time, seconds, follows timeScale
  double unscaledTime = 0;      // real time since start, seconds
  float deltaTime = 0;          // this frame's game-time step
  float unscaledDeltaTime = 0;  // this frame's real-time step
  float timeScale = 1;          // the game never changes this; tests may
  int64_t frameCount = 0;
};

// The clock Time shows: the current world's, or with no world the process's own.
Clock& CurrentClock();
// Shows `clock` from now on (null: the process's own). Worlds call it as they come and go.
void ShowClock(Clock* clock);

// A field of the clock in use, read and written as the plain value it holds.
template <typename T, T Clock::*Field>
using ClockField = StateField<Clock, CurrentClock, T, Field>;

// Frame time, as the game reads it: views of the clock in use.
struct Time {
  static inline ClockField<double, &Clock::time> time;
  static inline ClockField<double, &Clock::unscaledTime> unscaledTime;
  static inline ClockField<float, &Clock::deltaTime> deltaTime;
  static inline ClockField<float, &Clock::unscaledDeltaTime> unscaledDeltaTime;
  static inline ClockField<float, &Clock::timeScale> timeScale;
  static inline ClockField<int64_t, &Clock::frameCount> frameCount;
  // `time` as other threads may read it (a web worker's log line): the clock belongs to the
  // main thread, which publishes this copy as it advances it.
  static inline std::atomic<double> publishedTime{0};
  // Starts the clock in use afresh.
  static void Reset() {
    CurrentClock() = Clock{};
    publishedTime.store(0, std::memory_order_relaxed);
  }
};

}  // namespace engine
