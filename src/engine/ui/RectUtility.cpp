/*
 * Converts between screen pixels and the local units of a transform. The queries build a
 * local-to-screen matrix from the world's main camera and invert it to go the other way, after
 * checking that it can be inverted.
 */
#include "engine/ui/RectUtility.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

namespace {
// A determinant near zero means the matrix flattens the plane, so a screen point has no single
// local point to return.
bool Invertible(const Affine2& m) {
  return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f;
}
}  // namespace

Affine2 LocalToScreenMatrix(const Transform& t) {
  return WorldToScreenMatrix(t.gameObject()->world()) * t.LocalToWorld();
}

bool ScreenPointToLocalPointInRectangle(const Transform& t, Vec2 screen, Vec2& local) {
  Affine2 m = LocalToScreenMatrix(t);
  if (!Invertible(m)) return false;
  local = m.Inverse().Apply({screen.x, screen.y, 0}).xy();
  return true;
}

bool ScreenPointToParentLocalPoint(const Transform& t, Vec2 screen, Vec2& parentLocal) {
  Affine2 m = WorldToScreenMatrix(t.gameObject()->world());
  // A root has no parent matrix to add, so its answer is in world units.
  if (Transform* p = t.parent()) m = m * p->LocalToWorld();
  if (!Invertible(m)) return false;
  parentLocal = m.Inverse().Apply({screen.x, screen.y, 0}).xy();
  return true;
}

bool RectangleContainsScreenPoint(const Transform& t, Vec2 screen) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(t, screen, local) && LocalRectOf(t).Contains(local);
}

Rect ScreenRectOf(const Transform& t) {
  Affine2 m = LocalToScreenMatrix(t);
  Rect r = LocalRectOf(t);
  Vec2 c[4] = {m.Apply({r.x, r.y, 0}).xy(), m.Apply({r.x + r.w, r.y, 0}).xy(), m.Apply({r.x, r.y + r.h, 0}).xy(),
               m.Apply({r.x + r.w, r.y + r.h, 0}).xy()};
  // Rotation and the downward screen y can make any corner the extreme one, so the bounds are
  // taken over all four.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
