/*
 * Draws a texture stretched over the object's rectangle as one quad, skipping empty rectangles and
 * fully transparent colours.
 */
#include "engine/ui/RawImage.h"

#include "engine/GameObject.h"

namespace engine {

SP_DEFINE_COMPONENT(RawImage, Graphic)
void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  // uvRect is reported as a four-number array: x, y, w, h.
  t.Field("texture", &RawImage::texture).Computed("uvRect", [](const RawImage& r) {
    return Json::array({r.uvRect.x, r.uvRect.y, r.uvRect.w, r.uvRect.h});
  });
}
namespace {
const bool kRegistered = (RawImage::StaticType(), true);
}

void RawImage::Draw(DrawContext& ctx) {
  Rect r = LocalRectOf(transform());
  if (r.w == 0 || r.h == 0) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  EmitQuad(ctx, texture.get(), r, uvRect, c);
}

}  // namespace engine
