#pragma once
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

struct RayHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          // world point where the ray first meets the collider
  float distance = 0;  // world units along the ray
  explicit operator bool() const { return collider != nullptr; }
};

// The world's 2D physics: trigger contacts once per frame, and point and ray queries.
//
// The step runs in the physics phase, before Update, on the positions that the previous
// frame left. A contact exists between two enabled colliders on active objects, on two
// different objects, with at least one of them a trigger, whose outlines share area. When a
// contact starts, OnTriggerEnter2D(other) goes to every component of each object (disabled
// components too, as a switched-off behaviour still owns its trigger); when it ends,
// OnTriggerExit2D. A collider switched off (or its object deactivated) ends its contacts at
// the next step, even if it was switched on again in between; it then starts new ones if
// it still overlaps. A destroyed collider ends its contacts right away: the other side
// hears OnTriggerExit2D while the destroyed one can still be read. Callbacks run after the
// whole detection, exits before enters, in creation order of the pairs; they may switch
// colliders, move, re-parent or destroy objects, and see the effect at the next step.
//
// Picking order of the queries: the collider whose object has the smallest world z comes
// first (nearest the camera); on equal z the later-created collider wins, as later objects
// draw over earlier ones.
class Physics2D : public WorldSystem {
 public:
  static constexpr int kAllLayers = -1;  // layer masks: bit (1 << layer)

  static Collider2D* OverlapPoint(Vec2 world, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 world, int layerMask = kAllLayers);
  // The ray from the main camera through a screen point (pixels, y down). The camera is
  // orthographic, so the ray meets exactly the colliders under that point's world position.
  static RayHit2D GetRayIntersection(Vec2 screenPoint, int layerMask = kAllLayers);
  // A ray in the plane, from origin along direction, up to distance world units. A zero
  // direction tests the origin alone, which is how a pointer position is often checked.
  static RayHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                          int layerMask = kAllLayers);

  void PhysicsPhase() override { Step(); }
  void Step();

  size_t ContactCount() const { return _contacts.size(); }
  bool InContact(const Collider2D* a, const Collider2D* b) const;
  size_t ColliderCount() const { return _colliders.size(); }

  // Kept in step by the colliders themselves.
  void Add(Collider2D* c);
  void Remove(Collider2D* c);

 private:
  struct Contact {
    uint64_t ka = 0, kb = 0;  // serials, ka < kb
    Ref<Collider2D> a, b;
    uint32_t offA = 0, offB = 0;  // switch-off counts when the contact started
  };
  static bool Usable(const Collider2D* c);
  static bool InMask(const Collider2D* c, int mask);
  std::vector<Collider2D*> Picked(Vec2 world, int mask) const;
  static void Notify(GameObject* go, Collider2D* other, bool enter);

  struct Live {
    Collider2D* c;
    const Shape2D* shape;  // kept in the collider's entry
  };
  // A contact seen by this step, before it is matched with the last step's: plain pointers,
  // as most contacts go on from step to step and keep the handles they started with.
  struct Seen {
    uint64_t ka, kb;
    Collider2D *a, *b;
    uint32_t offA, offB;
  };

  // Poses kept from step to step. Most colliders sit still most of the time (bottles in
  // their slots), so a collider's world matrix is made again only when a transform on its
  // chain changed: each transform on a chain is a node holding its fields' bits and its
  // local matrix, and a new generation whenever either or its parent's generation changed.
  // A collider's matrix is the product over its chain in the order LocalToWorld() takes,
  // so it stays equal to it to the last bit.
  struct PoseNode {
    const Transform* t = nullptr;  // only read while it is on a live chain
    int parent = -1;
    uint32_t pass = 0;   // the step that last checked it
    uint64_t gen = 0;    // 0: to be worked out
    uint64_t parentGen = 0;
    Transform::LocalBlock bits{};
    Affine2 local;
    Vec2 size;
  };
  struct Entry {
    Ref<Collider2D> c;
    std::vector<const Transform*> chain;  // the object first, then its ancestors
    std::vector<int> nodes;               // their nodes, in the same order
    uint64_t gen = 0;                     // the object's node generation `world` was made at
    Affine2 world;
    uint64_t shapeGen = 0;                // and `shape`, with the offset and extent below
    uint32_t shapeBits[4] = {};
    Shape2D shape;
  };
  Affine2 PoseOf(Entry& e);
  const Shape2D& ShapeOf(Entry& e);
  void Link(Entry& e, const Transform* const* up, int depth);
  void Check(int node);

  std::vector<Entry> _colliders;
  std::vector<Contact> _contacts;  // sorted by (ka, kb)
  std::vector<Live> _live;         // the step's working lists, empty between steps
  std::vector<Seen> _now;
  std::vector<Contact> _next;
  std::vector<PoseNode> _nodes;
  std::unordered_map<const Transform*, int> _nodeOf;
  uint32_t _pass = 0;
  uint64_t _gen = 0;
};

}  // namespace engine
