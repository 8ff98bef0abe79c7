/*
 * Builds collider outlines from the object's transform and ties each collider to its world's
 * Physics2D: Awake adds it, OnDestroy removes it. The shape classes map themselves through a
 * matrix they are given, so the physics step can pass in a pose it has kept.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

namespace {
// Numbers start at 1 and are not reused; contacts identify their pair by them.
uint64_t NextSerial() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

SP_DEFINE_COMPONENT(Collider2D, Component)
void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Computed("enabled", [](const Collider2D& c) { return Json(c.enabled()); });
  t.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
}

SP_DEFINE_COMPONENT(BoxCollider2D, Collider2D)
void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) { t.Field("size", &BoxCollider2D::size); }

SP_DEFINE_COMPONENT(CircleCollider2D, Collider2D)
void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius); }

Collider2D::Collider2D() : _serial(NextSerial()) {}
// A copy is a new collider: its own creation number, no history of switch-offs.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), isTrigger(o.isTrigger), offset(o.offset), _serial(NextSerial()) {}

int Collider2D::layer() const { return gameObject()->layer; }

Shape2D Collider2D::WorldShape() const {
  Affine2 m = gameObject()->transform().LocalToWorld();
  return BuildShape(m, m.tz);
}

bool Collider2D::OverlapPoint(Vec2 world) const { return Contains(WorldShape(), world); }
bool Collider2D::Overlaps(const Collider2D& other) const { return engine::Overlaps(WorldShape(), other.WorldShape()); }

void Collider2D::Awake() { gameObject()->world().Get<Physics2D>().Add(this); }
// The collider stays in the physics list while it is off; the step leaves it out and compares this
// count.
void Collider2D::OnDisable() { ++_offCount; }
void Collider2D::OnDestroy() {
  if (auto* p = gameObject()->world().Find<Physics2D>()) p->Remove(this);
}

Shape2D BoxCollider2D::BuildShape(const Affine2& m, float z) const {
  Vec3 c = m.Apply(Vec3(offset));
  // The half axes are mapped separately from the centre: with size.x 2 and an x scale of 3, the
  // first is 3 long.
  return Shape2D::Box(c.xy(), m.ApplyVector({size.x / 2, 0}), m.ApplyVector({0, size.y / 2}), z);
}

Shape2D CircleCollider2D::BuildShape(const Affine2& m, float z) const {
  Vec3 c = m.Apply(Vec3(offset));
  // A circle stays a circle under uneven scale: radius 0.5 with scales 2 and 3 becomes 1.5.
  float sx = Vec2(m.a, m.b).Length(), sy = Vec2(m.c, m.d).Length();
  return Shape2D::Circle(c.xy(), radius * std::max(sx, sy), z);
}

}  // namespace engine
