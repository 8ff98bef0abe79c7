/*
 * Shared drawing for UI components: combines a graphic's colour with its tint and the group alpha,
 * and sends a rectangle to the draw list as one transformed quad.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"

namespace engine {

SP_DEFINE_COMPONENT(Graphic, Component)
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Rect LocalRectOf(const Transform& t) {
  return t.isRect ? t.rect() : Rect{};
}

Color Graphic::DrawColor(const DrawContext& ctx) const {
  Color c = color * tint;
  c.a *= ctx.alpha;
  return c;
}

void Graphic::EmitQuad(DrawContext& ctx, const Texture* tex, Rect r, Rect uv, Color c) {
  const Affine2& m = ctx.toScreen;
  // All four corners are mapped one by one, so a rotated rectangle stays rotated.
  Vec2 corners[4] = {m.Apply({r.x, r.y, 0}).xy(), m.Apply({r.x + r.w, r.y, 0}).xy(),
                     m.Apply({r.x + r.w, r.y + r.h, 0}).xy(), m.Apply({r.x, r.y + r.h, 0}).xy()};
  ctx.list.AddQuad(tex, corners, uv, c);
}

}  // namespace engine
