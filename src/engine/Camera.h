#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Orthographic camera looking down -z. orthographicSize is half the visible height in world
// units (5 = ten units high). Screen points are pixels from the top-left, y down.
class Camera : public Component {
  SP_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::RGB8(120, 190, 240);

  static Camera* main();  // the first active camera, or null
  // Conversions through the main camera (or the default one when the scene has none).
  static Vec3 ScreenToWorld(Vec2 screen);
  static Vec2 WorldToScreen(Vec3 world);
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  float PixelsPerUnit() const;  // screen pixels per world unit

  // What a camera shows: the centre of its view and half its height, in world units; for no
  // camera the default view (centre 0,0, ten units high).
  struct View {
    Vec2 centre{0, 0};
    float size = 5;
  };
  static View ViewOf(const Camera* cam);
};

}  // namespace engine
