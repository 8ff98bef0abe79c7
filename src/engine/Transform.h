#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/Math.h"

namespace engine {

class GameObject;

// A 2D affine map with z carried alongside: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float tz = 0, sz = 1;
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  Affine2 Inverse() const;
  static Affine2 TRS(Vec3 pos, float rotZDeg, Vec3 scale);
};

// Position, rotation and scale of an object relative to its parent. Objects on a UI canvas
// are rectangles too: their local position then follows from anchors, pivot and
// anchored position within the parent's rectangle.
class Transform {
  GameObject* _go;

 public:
  explicit Transform(GameObject* go) : _go(go) {}

  GameObject* gameObject() const { return _go; }
  Transform* parent() const;

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 localEulerAngles() const { return _euler; }
  void SetLocalEulerAngles(Vec3 e) { _euler = e; }
  Vec3 eulerAngles() const;  // world; only z composes through parents
  void SetEulerAngles(Vec3 e);
  Vec3 localScale() const { return _scale; }
  void SetLocalScale(Vec3 s) { _scale = s; }
  Vec3 lossyScale() const;

  Affine2 LocalMatrix() const;
  Affine2 LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }

  // Rectangle of a UI object. Fields are plain so that tweens and scene builders can set them.
  bool isRect = false;

 private:
  uint8_t _afterIsRect[3] = {};  // set, so the block of local fields below has no loose bytes

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};

 private:
  // Declared here, straight after the rectangle's fields, so that every field a local matrix
  // depends on lies in one block (see LocalBlock).
  Vec3 _localPos{0, 0, 0};  // for rects only z is read from here
  Vec3 _euler{0, 0, 0};
  Vec3 _scale{1, 1, 1};

 public:

  Vec2 size() const;   // rectangle size in local units
  Rect rect() const;   // rectangle in local space, relative to the pivot
  // The same given the parent's size(), which a walk down the tree already has: size() and
  // LocalMatrix() climb to the root on every call.
  Vec2 SizeWithin(Vec2 parentSize) const;
  Rect RectOfSize(Vec2 ownSize) const { return {-pivot.x * ownSize.x, -pivot.y * ownSize.y, ownSize.x, ownSize.y}; }
  Affine2 LocalMatrixWithin(Vec2 parentSize) const;
  Vec3 WorldCenter() const;  // world position of the rectangle's centre (the position when no rect)
  // Sets anchors and size so the rectangle fills its parent with the given insets.
  void Stretch(float left = 0, float right = 0, float bottom = 0, float top = 0);
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

  void CopyFrom(const Transform& o);

  // Every field of this transform that LocalMatrixWithin and SizeWithin read, as bits, so a
  // walk that keeps matrices between frames can tell exactly which objects moved (bits, not
  // float equality: -0 and NaN must count as they would in the matrix).
  struct LocalBits {
    uint32_t v[20];
  };
  // The same fields as one block of bytes, from isRect to the scale, for passes that keep
  // matrices between frames and check many objects a frame: copied and compared in a few
  // wide steps. Equal blocks mean equal local matrices.
  struct LocalBlock {
    uint64_t w[10];
    bool operator==(const LocalBlock& o) const {
      uint64_t diff = 0;  // no early exit, so the compiler compares whole vectors at once
      for (int i = 0; i < 10; ++i) diff |= w[i] ^ o.w[i];
      return diff == 0;
    }
  };
  LocalBlock localBlock() const {
    LocalBlock b;
    std::memcpy(&b, reinterpret_cast<const unsigned char*>(this) + sizeof(_go), sizeof b);
    return b;
  }
  LocalBits localBits() const {
    auto b = [](float f) { return std::bit_cast<uint32_t>(f); };
    return {{uint32_t(isRect), b(anchorMin.x), b(anchorMin.y), b(anchorMax.x), b(anchorMax.y), b(pivot.x),
             b(pivot.y), b(sizeDelta.x), b(sizeDelta.y), b(anchoredPosition.x), b(anchoredPosition.y),
             b(_localPos.x), b(_localPos.y), b(_localPos.z), b(_euler.x), b(_euler.y), b(_euler.z),
             b(_scale.x), b(_scale.y), b(_scale.z)}};
  }

 private:
  Vec2 AnchorReference() const;  // where anchoredPosition is measured from, in parent space
  Vec2 AnchorReferenceWithin(Vec2 parentSize) const;
  Affine2 MatrixAt(Vec3 localPos) const;
};

using RectTransform = Transform;

// Local-to-world matrices of many objects in a row, for a pass over objects that sit side by
// side in one tree (the physics step over bottles in slots): the ancestors shared with the
// object before are not worked out again. Each result equals that object's LocalToWorld() to
// the last bit. Good while no transform changes and no object goes; Reset() after that.
class WorldPoses {
 public:
  Affine2 LocalToWorld(const Transform& t);
  void Reset() { _depth = 0; }

 private:
  static constexpr int kMaxDepth = 32;
  int _depth = 0;                      // of the remembered chain
  const Transform* _chain[kMaxDepth];  // root first
  Affine2 _local[kMaxDepth];           // each one's local matrix
  Vec2 _size[kMaxDepth];               // each one's own size
};

}  // namespace engine
