/*
 * Holds the easing formulas and Evaluate, which picks one by enum value after handling the ends
 * itself, so the formulas are reached only with t strictly between 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/Math.h"

namespace engine {
namespace ease {

float Linear(float t) {
  return t;
}

// Backs away first, to about -0.1 near t = 0.42, and reaches 1 because c3 - c1 is 1.
float InBack(float t) {
  constexpr float c1 = kBackOvershoot, c3 = c1 + 1;
  return c3 * t * t * t - c1 * t * t;
}

// InBack turned around, 1 - InBack(1 - t), so it overshoots to about 1.1 before settling.
float OutBack(float t) {
  constexpr float c1 = kBackOvershoot, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

float OutCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}

// Four parabolas joined at height 1; their low points are 0, 0.75, 0.9375 and 0.984375, so each
// bounce is a quarter as deep as the one before.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutQuad(float t) {
  float u = 1 - t;
  return 1 - u * u;
}

// Reaches 1 at t = 0.25, falls back to 0.5 at t = 0.5, and reaches 1 again at t = 0.75.
float Flash(float t) {
  constexpr int flashes = 2;
  float s = std::sin(kPi * flashes * t);
  return t + (1 - t) * s * s;
}

}  // namespace ease

float Evaluate(Ease e, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return ease::Linear(t);
    case Ease::InBack:
      return ease::InBack(t);
    case Ease::OutBack:
      return ease::OutBack(t);
    case Ease::OutCubic:
      return ease::OutCubic(t);
    case Ease::OutBounce:
      return ease::OutBounce(t);
    case Ease::Flash:
      return ease::Flash(t);
    case Ease::OutQuad:
      return ease::OutQuad(t);
  }
  return ease::OutQuad(t);
}

}  // namespace engine
