#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics2d/Shape2D.h"

namespace engine {

// An area of a scene object that takes part in 2D trigger contacts and pointer picking.
// The outline follows the object's world transform (position, z rotation, scale). It is
// switched with Component::SetEnabled; a disabled collider, or one on an inactive object,
// has no contacts and is never picked. Its layer is its object's layer.
class Collider2D : public Component {
  SP_COMPONENT(Collider2D)
 public:
  bool isTrigger = false;  // contacts are reported only when at least one side is a trigger
  Vec2 offset{0, 0};       // centre of the outline in the object's local units

  int layer() const;
  Shape2D WorldShape() const;
  // The outline for a given local-to-world matrix of the object (see WorldPoses).
  Shape2D WorldShapeAt(const Affine2& toWorld) const { return BuildShape(toWorld, toWorld.tz); }
  // The outline's own measures (a box's size, a circle's radius on both axes): with offset
  // and the world matrix they fix the outline, so a kept outline stays good while all three do.
  virtual Vec2 Extent() const = 0;
  Rect bounds() const { return WorldShape().bounds; }
  bool OverlapPoint(Vec2 world) const;             // the point lies on or inside the outline
  bool Overlaps(const Collider2D& other) const;    // the outlines share area right now
  // Creation number: later colliders have larger ones (picking ties go to the later one).
  uint64_t serial() const { return _serial; }
  // Counts how often the collider was switched off; a contact started before the last
  // switch-off is over even if the step never saw the collider off.
  uint32_t offCount() const { return _offCount; }

  // The physics step keeps its own list and contacts in step with these.
  void Awake() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  Collider2D();
  Collider2D(const Collider2D& o);
  // The outline mapped into the world by the object's transform.
  virtual Shape2D BuildShape(const Affine2& toWorld, float z) const = 0;

 private:
  uint64_t _serial;
  uint32_t _offCount = 0;
};

class BoxCollider2D : public Collider2D {
  SP_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};  // local units
  Vec2 Extent() const override { return size; }

 protected:
  Shape2D BuildShape(const Affine2& toWorld, float z) const override;
};

class CircleCollider2D : public Collider2D {
  SP_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;  // local units; the larger of the x and y scales applies
  Vec2 Extent() const override { return {radius, radius}; }

 protected:
  Shape2D BuildShape(const Affine2& toWorld, float z) const override;
};

}  // namespace engine
