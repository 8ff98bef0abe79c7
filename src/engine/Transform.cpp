/*
 * Works out where objects sit by climbing parent links: a rectangle's size and anchor point come
 * from its parent's size, a local matrix from position, turn and scale, and a world matrix from
 * the product of local ones up to the root. Transform keeps no derived result, so field writes
 * need no refresh and each query walks the chain again. WorldPoses runs the same arithmetic root
 * first and remembers the last chain, so its entries hold only while those transforms stay
 * unchanged.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

// The local block runs from isRect to the end of the scale, with nothing after it.
static_assert(sizeof(Transform) == sizeof(GameObject*) + sizeof(Transform::LocalBlock));

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.sz = sz * o.sz;
  r.tz = sz * o.tz + tz;
  return r;
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  Affine2 r;
  if (std::fabs(det) < 1e-12f) {
    // A collapsed transform (scale 0) has no inverse; map everything onto its origin.
    r.a = r.b = r.c = r.d = 0;
    r.tx = r.ty = 0;
  } else {
    float inv = 1.f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
  }
  r.sz = std::fabs(sz) < 1e-12f ? 0 : 1.f / sz;
  r.tz = -r.sz * tz;
  return r;
}

Affine2 Affine2::TRS(Vec3 pos, float rotZDeg, Vec3 scale) {
  // Most objects are not turned; cos and sin of zero are exact (sin keeps the zero's sign).
  float r = rotZDeg * kDeg2Rad;
  float cs = r == 0 ? 1.f : std::cos(r), sn = r == 0 ? r : std::sin(r);
  Affine2 m;
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = pos.x;
  m.ty = pos.y;
  m.tz = pos.z;
  m.sz = scale.z;
  return m;
}

Transform* Transform::parent() const {
  GameObject* p = _go->parent();
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::size() const {
  if (!isRect) return {0, 0};
  Vec2 ps{0, 0};
  if (Transform* p = parent(); p && p->isRect) ps = p->size();
  return SizeWithin(ps);
}

Vec2 Transform::SizeWithin(Vec2 ps) const {
  if (!isRect) return {0, 0};
  // Anchors take a share of the parent and sizeDelta adds to it: anchors 0 to 1, sizeDelta -20 and
  // a parent 100 wide give 80.
  return {sizeDelta.x + (anchorMax.x - anchorMin.x) * ps.x, sizeDelta.y + (anchorMax.y - anchorMin.y) * ps.y};
}

Rect Transform::rect() const { return RectOfSize(size()); }

Vec2 Transform::AnchorReference() const {
  Transform* p = parent();
  if (!p || !p->isRect) return {0, 0};
  return AnchorReferenceWithin(p->size());
}

Vec2 Transform::AnchorReferenceWithin(Vec2 ps) const {
  Transform* p = parent();
  if (!p || !p->isRect) return {0, 0};
  Rect pr = p->RectOfSize(ps);
  // The pivot picks the point between the anchors. With anchors 0 and 1, pivot 0.5 and a parent
  // 200 wide about its centre, x is -100 + 0.5 * 200 = 0.
  float ax = Lerp(anchorMin.x, anchorMax.x, pivot.x), ay = Lerp(anchorMin.y, anchorMax.y, pivot.y);
  return {pr.x + ax * pr.w, pr.y + ay * pr.h};
}

Vec3 Transform::localPosition() const {
  if (!isRect) return _localPos;
  Vec2 r = AnchorReference() + anchoredPosition;
  return {r.x, r.y, _localPos.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  if (!isRect) {
    _localPos = p;
    return;
  }
  // Inverse of localPosition(): the anchor point is taken off here because it is added back on
  // reading.
  anchoredPosition = Vec2{p.x, p.y} - AnchorReference();
  _localPos.z = p.z;
}

Affine2 Transform::LocalMatrix() const { return MatrixAt(localPosition()); }

Affine2 Transform::LocalMatrixWithin(Vec2 parentSize) const {
  if (!isRect) return MatrixAt(_localPos);
  Vec2 r = AnchorReferenceWithin(parentSize) + anchoredPosition;
  return MatrixAt({r.x, r.y, _localPos.z});
}

Affine2 Transform::MatrixAt(Vec3 localPos) const {
  // Tilting about x or y shows as a squash of the other axis, enough for card flips and spins.
  Vec3 s = _scale;
  // A y tilt of 60 degrees halves the width; beyond 90 the cosine turns negative and mirrors it.
  if (_euler.y != 0) s.x *= std::cos(_euler.y * kDeg2Rad);
  if (_euler.x != 0) s.y *= std::cos(_euler.x * kDeg2Rad);
  return Affine2::TRS(localPos, _euler.z, s);
}

Affine2 Transform::LocalToWorld() const {
  Affine2 m = LocalMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

Affine2 WorldPoses::LocalToWorld(const Transform& t) {
  const Transform* up[kMaxDepth];  // t first
  int depth = 0;
  for (const Transform* p = &t; p; p = p->parent()) {
    // The arrays hold kMaxDepth entries, so a deeper chain takes the plain walk and the next call
    // starts with nothing remembered.
    if (depth == kMaxDepth) {
      _depth = 0;
      return t.LocalToWorld();
    }
    up[depth++] = p;
  }
  int same = 0;  // leading ancestors, from the root, shared with the remembered chain
  while (same < depth && same < _depth && _chain[same] == up[depth - 1 - same]) ++same;
  // Runs root first because each entry needs the size stored just above it. For a sibling of the
  // last object only the final entry is redone.
  for (int i = same; i < depth; ++i) {
    const Transform* p = up[depth - 1 - i];
    Vec2 parentSize = i == 0 ? Vec2{0, 0} : _size[i - 1];
    _chain[i] = p;
    _local[i] = p->LocalMatrixWithin(parentSize);
    _size[i] = p->SizeWithin(parentSize);
  }
  _depth = depth;
  // Products in the order LocalToWorld() takes them: the object's own first, then each parent.
  Affine2 m = _local[depth - 1];
  // Regrouping these products to reuse a shared prefix could round differently and break the
  // bit-for-bit match.
  for (int i = depth - 2; i >= 0; --i) m = _local[i] * m;
  return m;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  Vec3 lp = localPosition();
  return p ? p->LocalToWorld().Apply(lp) : lp;
}

void Transform::SetPosition(Vec3 w) {
  Transform* p = parent();
  // Under a parent collapsed to zero scale the inverse sends every x and y to 0, so the requested
  // place is lost.
  SetLocalPosition(p ? p->LocalToWorld().Inverse().Apply(w) : w);
}

Vec3 Transform::eulerAngles() const {
  Vec3 e = _euler;
  for (Transform* p = parent(); p; p = p->parent()) e.z += p->_euler.z;
  return e;
}

void Transform::SetEulerAngles(Vec3 e) {
  float pz = 0;
  for (Transform* p = parent(); p; p = p->parent()) pz += p->_euler.z;
  // Only z is made relative to the parents: asking for 90 under a parent turned 30 stores 60.
  _euler = {e.x, e.y, e.z - pz};
}

Vec3 Transform::lossyScale() const {
  Vec3 s = _scale;
  for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->_scale);
  return s;
}

Vec3 Transform::WorldCenter() const {
  if (!isRect) return position();
  Rect r = rect();
  return LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2, 0});
}

void Transform::Stretch(float left, float right, float bottom, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Insets of 10 left and 30 right in a parent 200 wide give width 160 and a centre shifted by
  // -10.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

// Leaves _go alone, so the copy still belongs to its own object and takes its parent from there.
void Transform::CopyFrom(const Transform& o) {
  isRect = o.isRect;
  anchorMin = o.anchorMin;
  anchorMax = o.anchorMax;
  pivot = o.pivot;
  sizeDelta = o.sizeDelta;
  anchoredPosition = o.anchoredPosition;
  _localPos = o._localPos;
  _euler = o._euler;
  _scale = o._scale;
}

}  // namespace engine
