#pragma once
#include "engine/Component.h"

namespace engine {

// Sets the scale factor of the root canvas on its object so that a layout made for
// referenceResolution fits any screen: 2^lerp(log2(w/refW), log2(h/refH), match), where
// match 0 follows the width and 1 the height.
class CanvasScaler : public Component {
  SP_COMPONENT(CanvasScaler)
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;

  float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
