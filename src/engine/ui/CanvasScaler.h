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
  // On a screen wider than the reference's aspect, follow the height whatever the match: a
  // portrait layout in a landscape window then stays whole, centred, instead of being cut to a
  // strip of its height.
  bool heightWhenWide = false;

  float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
