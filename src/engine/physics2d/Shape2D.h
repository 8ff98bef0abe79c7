#pragma once
#include "engine/Math.h"

namespace engine {

// A collider's outline in world space. Boxes are parallelograms (centre plus two half-edge
// vectors) so that rotated, non-uniformly scaled parents still give the exact outline.
struct Shape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 centre;   // world units
  Vec2 u, v;     // box: half-edge vectors (centre ± u ± v are the corners), world units
  float radius = 0;  // circle: world units
  float z = 0;       // depth of the owning object, for picking order
  Rect bounds;       // axis-aligned box around the outline
  // A box squashed to a line or a circle of radius 0 has no area: it touches nothing.
  bool empty = false;

  static Shape2D Box(Vec2 centre, Vec2 u, Vec2 v, float z);
  static Shape2D Circle(Vec2 centre, float radius, float z);
};

// Shapes overlap when they share some area; outlines that only touch do not overlap, so
// racks laid edge to edge never report each other.
bool Overlaps(const Shape2D& a, const Shape2D& b);
// Points on the outline count as inside, so a press exactly on an edge still picks.
bool Contains(const Shape2D& s, Vec2 p);
// First crossing of the ray origin + t * dir (|dir| = 1) with 0 <= t <= maxT; a ray that
// starts inside hits at t = 0.
bool RayHit(const Shape2D& s, Vec2 origin, Vec2 dir, float maxT, float& t);

}  // namespace engine
