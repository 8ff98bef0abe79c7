#pragma once
#include <cstdint>
#include <vector>

#include "engine/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class World;

// The raycast side of a scene walk, kept between raycasts: the pointer moves every frame of
// a drag while the hierarchy rarely changes shape. Holds the active objects that lead to an
// enabled Graphic, with the canvases, canvas groups and graphics on them, in hierarchy
// order; rebuilt when the world's structure version moves. Everything that is a plain field
// (transforms and sizes, raycastTarget, blocksRaycasts, sorting orders, the camera's place)
// is read at each raycast, so the hits are what a fresh walk of the scene would give. A
// node's world matrix, size and screen inverse are kept too and reused while its transform's
// fields, its parent's result and the camera are what they were: during a drag only the
// dragged item moves, and recomputing every matrix was most of a raycast's cost.
class RaycastTargets {
 public:
  // Every raycast target under a screen point, topmost first (sorting order, then hierarchy
  // order), leaving out the subtree of `skip`. `out` is cleared first.
  void Hits(World& w, Vec2 screen, const GameObject* skip, std::vector<RaycastResult>& out);

 private:
  enum Kind : uint8_t { kCanvas, kGroup, kGraphic };
  struct Part {
    Component* c;
    Kind kind;
  };
  struct Node {
    GameObject* go;
    int parent;        // index in _nodes, -1 for a root
    int end;           // one past the last node of its subtree
    // Its parts in _parts: `settings` canvases and groups, then its graphics, each in
    // component order.
    uint32_t first;
    uint32_t settings;
    uint32_t count;
  };
  struct State {
    int order = 0;
    bool inCanvas = false;
    bool blocks = true;
  };
  // What the last walk computed for a node. `gen` is a fresh stamp each time world and size
  // are recomputed; a child whose `parentGen` differs from its parent's stamp recomputes.
  struct Geometry {
    Transform::LocalBits local{};
    uint64_t gen = 0;
    uint64_t parentGen = ~uint64_t(0);
    uint64_t inverseGen = 0;  // the gen and camera stamp the screen inverse was made for
    uint64_t inverseCamera = 0;
    Affine2 world;
    Vec2 size{0, 0};
    Affine2 toLocal;  // screen to the node's local space
    bool collapsed = false;
  };
  void Rebuild(World& w);
  bool Collect(GameObject* g, int parent);

  World* _world = nullptr;
  uint64_t _version = 0;
  bool _built = false;
  Camera* _camera = nullptr;
  std::vector<Node> _nodes;
  std::vector<Part> _parts;
  std::vector<State> _states;
  std::vector<Geometry> _geometry;
  std::vector<Node> _oldNodes;  // the lists before the last rebuild, kept for their storage
  std::vector<Geometry> _oldGeometry;
  uint64_t _stamp = 0;
  Affine2 _toScreen;
  uint64_t _cameraStamp = 0;
  std::vector<std::pair<uint64_t, size_t>> _order;
  std::vector<std::pair<GameObject*, int>> _hits;
};

}  // namespace engine
