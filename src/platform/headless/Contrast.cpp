/*
 * Contrast arithmetic on single colours; blend with Over first, since luminance and ratio ignore
 * alpha.
 */
#include "platform/headless/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
float Linear(float c) {
  // The clamp bounds ContrastRatio at 1.05 / 0.05 = 21.
  c = std::clamp(c, 0.f, 1.f);
  return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float RelativeLuminance(engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float ContrastRatio(engine::Color a, engine::Color b) {
  float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(engine::Color top, engine::Color bottom) {
  // White at alpha 0.5 over black gives 0.5 grey, opaque whatever bottom's alpha.
  float a = std::clamp(top.a, 0.f, 1.f);
  return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1};
}

}  // namespace platform
