#pragma once

namespace engine {

// Easing curves: each maps normalised time 0..1 to progress, 0 at the start and 1 at the end
// (back and bounce curves pass outside 0..1 on the way).
namespace ease {
constexpr float kBackOvershoot = 1.70158f;

float Linear(float t);
float InBack(float t);
float OutBack(float t);
float OutCubic(float t);
float OutBounce(float t);
float OutQuad(float t);
// Two quick flashes to the end value with dips that shrink until it rests there.
float Flash(float t);
}  // namespace ease

enum class Ease { Linear, InBack, OutBack, OutCubic, OutBounce, Flash, OutQuad, Default = OutQuad };

// The curve's value at t; t is clamped to 0..1 and the end points are exact.
float Evaluate(Ease e, float t);

}  // namespace engine
