#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

// Frame time, as the game reads it. The world advances these once per frame.
struct Time {
  static inline double time = 0;              // game time, seconds, follows timeScale
  static inline double unscaledTime = 0;      // real time since start, seconds
  static inline float deltaTime = 0;          // this frame's game-time step
  static inline float unscaledDeltaTime = 0;  // this frame's real-time step
  static inline float timeScale = 1;          // the game never changes this; tests may
  static inline int64_t frameCount = 0;
  // `time` as other threads may read it (a web worker's log line): the fields above belong to
  // the main thread, which publishes this copy as it advances them.
  static inline std::atomic<double> publishedTime{0};
  static void Reset() {
    time = unscaledTime = 0;
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
    publishedTime.store(0, std::memory_order_relaxed);
  }
};

}  // namespace engine
