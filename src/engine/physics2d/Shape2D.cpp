/*
 * Builds box and circle outlines and answers three questions about them: whether two share area,
 * whether a point lies inside, and where a ray first hits. Box tests either project onto edge
 * normals or solve for a point in the box's own frame, where it spans -1 to 1 on both axes. Both
 * factories set the empty flag, which each query checks before doing any geometry.
 */
#include "engine/physics2d/Shape2D.h"

#include <utility>

namespace engine {

namespace {
// Penetration smaller than this share of the shapes' size is taken as touching, so float
// noise on rotated layouts does not turn neighbours into contacts.
constexpr float kTouchSlack = 1e-5f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perp(Vec2 a) { return {-a.y, a.x}; }

// Where p sits in the box's own frame: p = centre + s*u + t*v.
bool BoxLocal(const Shape2D& b, Vec2 p, float& s, float& t) {
  // Cramer's rule: with u = (2,0), v = (0,1) and d = (1,0.5), det is 2 and s = t = 0.5.
  // Near-parallel edges give no usable frame, so s and t stay unset on false.
  float det = Cross(b.u, b.v);
  if (std::fabs(det) < 1e-12f) return false;
  Vec2 d = p - b.centre;
  s = Cross(d, b.v) / det;
  t = Cross(b.u, d) / det;
  return true;
}

float SegmentDistanceSq(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = Dot(ab, ab);
  float k = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  Vec2 q = a + ab * k - p;
  return Dot(q, q);
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
  Vec2 d = b.centre - a.centre;
  // Separating axes: two parallelograms are disjoint exactly when a gap shows along one of their
  // edge normals. The normals need no unit length, as both sides of the comparison scale alike.
  const Vec2 axes[4] = {Perp(a.u), Perp(a.v), Perp(b.u), Perp(b.v)};
  for (Vec2 n : axes) {
    float ra = std::fabs(Dot(a.u, n)) + std::fabs(Dot(a.v, n));
    float rb = std::fabs(Dot(b.u, n)) + std::fabs(Dot(b.v, n));
    float reach = ra + rb;
    if (std::fabs(Dot(d, n)) >= reach * (1 - kTouchSlack)) return false;
  }
  return true;
}

bool BoxCircle(const Shape2D& b, const Shape2D& c) {
  float s, t;
  // Catches a circle wholly inside the box, which may reach no edge.
  if (BoxLocal(b, c.centre, s, t) && std::fabs(s) <= 1 && std::fabs(t) <= 1) return true;
  // Corners go round the outline, so neighbours in the array form edges, not diagonals.
  Vec2 k[4] = {b.centre + b.u + b.v, b.centre - b.u + b.v, b.centre - b.u - b.v, b.centre + b.u - b.v};
  float r = c.radius * (1 - kTouchSlack);
  for (int i = 0; i < 4; ++i)
    if (SegmentDistanceSq(c.centre, k[i], k[(i + 1) % 4]) < r * r) return true;
  return false;
}

bool CircleCircle(const Shape2D& a, const Shape2D& b) {
  Vec2 d = b.centre - a.centre;
  float r = (a.radius + b.radius) * (1 - kTouchSlack);
  return Dot(d, d) < r * r;
}

Rect Around(Vec2 c, float hx, float hy) { return {c.x - hx, c.y - hy, 2 * hx, 2 * hy}; }
}  // namespace

Shape2D Shape2D::Box(Vec2 centre, Vec2 u, Vec2 v, float z) {
  Shape2D s;
  s.kind = Kind::Box;
  s.centre = centre;
  s.u = u;
  s.v = v;
  s.z = z;
  s.bounds = Around(centre, std::fabs(u.x) + std::fabs(v.x), std::fabs(u.y) + std::fabs(v.y));
  s.empty = std::fabs(Cross(u, v)) < 1e-12f;
  return s;
}

Shape2D Shape2D::Circle(Vec2 centre, float radius, float z) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.centre = centre;
  s.radius = std::fabs(radius);
  s.z = z;
  s.bounds = Around(centre, s.radius, s.radius);
  // Written as a negation so that a NaN radius counts as empty too.
  s.empty = !(s.radius > 0);
  return s;
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
  if (a.empty || b.empty) return false;
  if (a.kind == Shape2D::Kind::Box)
    return b.kind == Shape2D::Kind::Box ? BoxBox(a, b) : BoxCircle(a, b);
  return b.kind == Shape2D::Kind::Box ? BoxCircle(b, a) : CircleCircle(a, b);
}

bool Contains(const Shape2D& s, Vec2 p) {
  if (s.empty) return false;
  if (s.kind == Shape2D::Kind::Circle) {
    Vec2 d = p - s.centre;
    // Squaring (1 + slack) gives about 1 + 2 * slack.
    return Dot(d, d) <= s.radius * s.radius * (1 + 2 * kTouchSlack);
  }
  float a, b;
  const float edge = 1 + kTouchSlack;
  return BoxLocal(s, p, a, b) && std::fabs(a) <= edge && std::fabs(b) <= edge;
}

bool RayHit(const Shape2D& s, Vec2 origin, Vec2 dir, float maxT, float& tOut) {
  if (s.empty) return false;
  if (Contains(s, origin)) {
    tOut = 0;
    return true;
  }
  if (s.kind == Shape2D::Kind::Circle) {
    Vec2 m = origin - s.centre;
    float b = Dot(m, dir);
    float c = Dot(m, m) - s.radius * s.radius;
    float disc = b * b - c;
    // Solves t² + 2bt + c = 0, which relies on a unit dir. From (-3,0) along (1,0) at a unit
    // circle on the origin: b = -3, c = 8, disc = 1, t = 2.
    if (c > 0 && b > 0) return false;  // outside and pointing away
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    tOut = t;
    return true;
  }
  // In the box's own frame the box is [-1,1]^2 and the ray stays a ray with the same t.
  float ox, oy;
  if (!BoxLocal(s, origin, ox, oy)) return false;
  float det = Cross(s.u, s.v);
  float dx = Cross(dir, s.v) / det, dy = Cross(s.u, dir) / det;
  float tmin = 0, tmax = maxT;
  const float o[2] = {ox, oy}, d[2] = {dx, dy};
  for (int i = 0; i < 2; ++i) {
    // Parallel to this pair of sides: dividing would blow up, and the ray stays between them or
    // never enters.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > 1) return false;
      continue;
    }
    float t1 = (-1 - o[i]) / d[i], t2 = (1 - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // Keeps the latest entry and earliest exit; if they cross, the ray misses.
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  tOut = tmin;
  return true;
}

}  // namespace engine
