#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

// Clips what the object's children draw to a rectangle on screen (a list that slides inside
// its panel, say): the object's own, or that of `area` when set (a still window the moving
// list scrolls behind). Pictures are cut at the edge; a text is cut by the platform.
class RectMask : public Component {
  SP_COMPONENT(RectMask)
 public:
  Ref<GameObject> area;
};

}  // namespace engine
