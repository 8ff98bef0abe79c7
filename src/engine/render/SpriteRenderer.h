#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/render/Drawable.h"

namespace engine {

// A picture in the world, centred on its object: `size` in world units, or the sprite's
// native size (texture pixels / pixelsPerUnit) when size is zero.
class SpriteRenderer : public Component, public Drawable {
  SP_COMPONENT(SpriteRenderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  Vec2 size{0, 0};
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;

  Vec2 DrawSize() const;
  void Draw(DrawContext& ctx) override;
  int SortingOrder() const override { return sortingOrder; }
};

}  // namespace engine
