/*
 * Turns a label's fields into one DrawCmd for the draw list, and registers those fields with
 * reflection.
 */
#include "engine/ui/Text.h"

#include "engine/GameObject.h"

namespace engine {

SP_DEFINE_COMPONENT(Text, Graphic)
void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignH", &Text::alignH)
      .Field("alignV", &Text::alignV)
      .Field("wrap", &Text::wrap)
      .Field("bestFit", &Text::bestFit)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth);
}
namespace {
// The comma expression calls StaticType during static initialisation and discards its result; the
// bool only gives that call a place to stand.
const bool kRegistered = (Text::StaticType(), true);
}

void Text::Draw(DrawContext& ctx) {
  if (text.empty()) return;
  Rect r = LocalRectOf(transform());
  Color c = DrawColor(ctx);
  if (c.a <= 0 || fontSize <= 0) return;
  DrawCmd cmd;
  cmd.text = text;
  cmd.font = font;
  cmd.fontSize = fontSize;
  cmd.color = c;
  cmd.box = r;
  cmd.toScreen = ctx.toScreen;
  cmd.alignH = alignH;
  cmd.alignV = alignV;
  cmd.wrap = wrap;
  cmd.bestFit = bestFit;
  cmd.owner = gameObject();
  if (outlineWidth > 0 && outlineColor.a > 0) {
    cmd.outline = outlineColor;
    // The outline fades with the label: an alpha of 1 under ctx.alpha 0.5 and tint.a 0.5 becomes
    // 0.25.
    cmd.outline.a *= ctx.alpha * tint.a;
    cmd.outlineWidth = outlineWidth;
  }
  ctx.list.AddText(std::move(cmd));
}

}  // namespace engine
