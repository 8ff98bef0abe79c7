/*
 * Converts between screen pixels and world units for an orthographic view. Each conversion first
 * reduces a camera, the main one or the object itself, to a View. Two inverse helpers then apply
 * the current world's screen size.
 */
#include "engine/Camera.h"

#include "engine/World.h"

namespace engine {

SP_DEFINE_COMPONENT(Camera, Component)
void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() { return FindObjectOfType<Camera>(); }

Camera::View Camera::ViewOf(const Camera* c) {
  View v;
  if (c) {
    Vec3 p = c->gameObject()->transform().position();
    v.centre = {p.x, p.y};
    v.size = c->orthographicSize;
  }
  return v;
}

namespace {
using View = Camera::View;
Vec3 ToWorld(const View& v, Vec2 s) {
  World& w = World::Current();
  // The view is twice size high: 600 pixels at size 5 give 600 / 10 = 60 pixels per unit, so size
  // must not be zero.
  float ppu = w.screenHeight / (2 * v.size);
  // Subtracting flips y, since screen y grows downward; z is always 0, so depth is lost.
  return {v.centre.x + (s.x - w.screenWidth / 2.f) / ppu, v.centre.y - (s.y - w.screenHeight / 2.f) / ppu, 0};
}
Vec2 ToScreen(const View& v, Vec3 p) {
  World& w = World::Current();
  float ppu = w.screenHeight / (2 * v.size);
  return {w.screenWidth / 2.f + (p.x - v.centre.x) * ppu, w.screenHeight / 2.f - (p.y - v.centre.y) * ppu};
}
}  // namespace

Vec3 Camera::ScreenToWorld(Vec2 s) { return ToWorld(ViewOf(main()), s); }
Vec2 Camera::WorldToScreen(Vec3 p) { return ToScreen(ViewOf(main()), p); }
Vec3 Camera::ScreenToWorldPoint(Vec2 s) const { return ToWorld(ViewOf(this), s); }
Vec2 Camera::WorldToScreenPoint(Vec3 p) const { return ToScreen(ViewOf(this), p); }
float Camera::PixelsPerUnit() const { return World::Current().screenHeight / (2 * orthographicSize); }

}  // namespace engine
