#pragma once
#include <vector>

#include "engine/Transform.h"
#include "engine/render/Drawable.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class World;

// One drawable met on a walk of the scene, with everything the walk knew at that point.
struct WalkItem {
  Drawable* drawable = nullptr;
  Component* component = nullptr;  // the same object as a component
  Affine2 toScreen;                // the object's local units -> screen pixels
  float alpha = 1;                 // product of the canvas groups above
  int order = 0;                   // sorting order: its canvas's, or its own outside canvases
  bool blocksRaycasts = true;      // false under a canvas group that lets rays through
  bool isGraphic = false;          // a UI Graphic: a raycast target candidate
  Rect localRect;                  // the object's rectangle in local units (empty when not a rect)
  Rect clip{0, 0, -1, -1};         // screen pixels it is clipped to (a mask above it); w < 0: none
};

struct WalkOptions {
  bool pressVisuals = true;          // apply buttons' press shrink (drawing only)
  const GameObject* skip = nullptr;  // leave this subtree out (an item being dragged)
};

// The first active camera of the world, or null.
Camera* MainCameraOf(World& w);
// World units -> screen pixels (y down) through the world's main camera, or the default view
// (centre 0,0, ten units high) when there is none.
Affine2 WorldToScreenMatrix(World& w);
Affine2 WorldToScreenMatrix(const World& w, const Camera* cam);

// Visits the active objects of the world in hierarchy order and lists every enabled drawable,
// in visit order. `out` is cleared first and keeps its capacity.
void WalkScene(World& w, const WalkOptions& opts, std::vector<WalkItem>& out);
void WalkScene(World& w, const Affine2& worldToScreen, const WalkOptions& opts, std::vector<WalkItem>& out);

// What a walk needs to know of a component, worked out once per concrete type: casting
// every component on every walk costs more than the rest of the walk.
enum WalkKind : uint8_t { kWalkDrawable = 1, kWalkGraphic = 2, kWalkCanvas = 4, kWalkGroup = 8, kWalkMask = 16 };
uint8_t WalkKindOf(Component* c);

// Draw-order key: sorting order first, visit order second.
inline uint64_t DrawKey(int order, size_t visitIndex) {
  return (uint64_t(uint32_t(order) ^ 0x80000000u) << 32) | uint64_t(uint32_t(visitIndex));
}

}  // namespace engine
