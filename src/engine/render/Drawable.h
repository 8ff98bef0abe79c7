#pragma once
#include "engine/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

// Where a drawable is being drawn: its object's local units map to screen pixels through
// `toScreen`; `alpha` is the product of the canvas groups above it.
struct DrawContext {
  DrawList& list;
  Affine2 toScreen;   // object-local units -> screen pixels
  float alpha = 1;
  float pixelsPerLocalUnit = 1;  // average scale of toScreen, for text sizes
};

// Anything that draws itself: UI graphics, world sprites, particle systems. The scene
// renderer visits them in draw order (sorting order of their canvas or renderer, then
// hierarchy order) and calls Draw.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(DrawContext& ctx) = 0;
  // Sorting order for objects outside any canvas (world sprites, particles); inside a canvas
  // the canvas's order is used.
  virtual int SortingOrder() const { return 0; }
};

}  // namespace engine
