#pragma once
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
  static void Reset() { time = unscaledTime = 0; deltaTime = unscaledDeltaTime = 0; timeScale = 1; frameCount = 0; }
};

}  // namespace engine
