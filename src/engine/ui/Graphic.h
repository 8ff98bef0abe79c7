#pragma once
#include "engine/Component.h"
#include "engine/render/Drawable.h"

namespace engine {

// Base of the UI pictures and labels: a colour, and whether the pointer can hit it. A
// graphic fills its object's rectangle and is hit anywhere inside it.
class Graphic : public Component, public Drawable {
  SP_COMPONENT(Graphic)
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Button feedback, kept apart from `color` and the transform so that tweens and scene
  // code that set those are never fought with: `tint` multiplies the colour, `pressScale`
  // shrinks the object and its children about the rectangle's centre while drawing.
  Color tint = Color::white();
  float pressScale = 1;

  Transform& rectTransform() const { return transform(); }
  // The colour to emit: color * tint, alpha times the canvas groups above.
  Color DrawColor(const DrawContext& ctx) const;

 protected:
  // A quad over `local` (rect units, y up) with texture coordinates `uv` (y down).
  static void EmitQuad(DrawContext& ctx, const Texture* tex, Rect local, Rect uv, Color c);
};

// Rect of a UI object in its own units; empty for objects without a rectangle.
Rect LocalRectOf(const Transform& t);

}  // namespace engine
