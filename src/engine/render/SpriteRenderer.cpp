/*
 * Draws a sprite, or a plain coloured rectangle when there is none, as one quad centred on the
 * object. Draw settles size, colour and texture rectangle, maps the corners to the screen and
 * leaves clipping to the draw list.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

SP_DEFINE_COMPONENT(SpriteRenderer, Component)
void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}
namespace {
const bool kRegistered = (SpriteRenderer::StaticType(), true);
}

Vec2 SpriteRenderer::DrawSize() const {
  // One non-zero side is enough to override the native size, so a size of (2, 0) draws nothing.
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->NativeSize() : Vec2{};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  Vec2 s = DrawSize();
  Color c = color;
  c.a *= ctx.alpha;
  if (s.x == 0 || s.y == 0 || c.a <= 0) return;
  Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  // Mirrors by walking the texture rectangle backwards: x 0.25 with width 0.5 becomes x 0.75 with
  // width -0.5.
  if (flipX) {
    uv.x += uv.w;
    uv.w = -uv.w;
  }
  if (flipY) {
    uv.y += uv.h;
    uv.h = -uv.h;
  }
  const Affine2& m = ctx.toScreen;
  float hx = s.x / 2, hy = s.y / 2;
  Vec2 corners[4] = {m.Apply({-hx, -hy, 0}).xy(), m.Apply({hx, -hy, 0}).xy(), m.Apply({hx, hy, 0}).xy(),
                     m.Apply({-hx, hy, 0}).xy()};
  ctx.list.AddQuad(sprite ? sprite->texture.get() : nullptr, corners, uv, c);
}

}  // namespace engine
