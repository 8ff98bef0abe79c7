#include "engine/Random.h"

namespace engine {
namespace {
std::mt19937_64 g_rng{Random::kFirstSeed};
}
void Random::InitState(uint64_t seed) { g_rng.seed(seed); }
int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(g_rng);
}
float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  // Closed range: scale a draw from [0, 1] rather than the half-open real distribution.
  double u = double(g_rng() >> 11) * (1.0 / double((uint64_t(1) << 53) - 1));
  return float(lo + (hi - lo) * u);
}
float Random::value() { return Range(0.f, 1.f); }
std::mt19937_64& Random::Engine() { return g_rng; }
}  // namespace engine
