#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (a downloaded picture, a render) stretched over the rectangle.
class RawImage : public Graphic {
  SP_COMPONENT(RawImage)
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};  // normalised part of the texture to show, y down like Sprite::uv

  void Draw(DrawContext& ctx) override;
};

}  // namespace engine
