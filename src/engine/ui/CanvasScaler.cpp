/*
 * Computes a canvas scale factor by blending the width and height ratios in log space.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

SP_DEFINE_COMPONENT(CanvasScaler, Component)
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("heightWhenWide", &CanvasScaler::heightWhenWide);
}
namespace {
const bool kRegistered = (CanvasScaler::StaticType(), true);
}

float CanvasScaler::ScaleFactorFor(float w, float h) const {
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // For a 1080x1920 reference, a 2160x1920 screen gives lw 1 and lh 0: match 0 yields 2, match 0.5
  // about 1.41. With heightWhenWide, match becomes 1 and yields 1.
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  float match = heightWhenWide && w * referenceResolution.y > h * referenceResolution.x ? 1 : matchWidthOrHeight;
  return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

}  // namespace engine
