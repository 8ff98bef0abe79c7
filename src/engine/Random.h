#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game; reseeded by --seed so that runs repeat.
class Random {
 public:
  static constexpr uint64_t kFirstSeed = 12345;  // the state a run starts in without InitState
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);     // half-open; returns min when empty
  static float Range(float minInclusive, float maxInclusive);  // closed
  static float value();                                       // [0, 1]
  static std::mt19937_64& Engine();
};

}  // namespace engine
