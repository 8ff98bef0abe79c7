#pragma once
#include <cstdint>
#include <vector>

#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

// Turns the world into a draw list: every enabled drawable on an active object, back to
// front by (sorting order, hierarchy order), each with its local->screen mapping and the
// alpha of the canvas groups above it. The camera's background colour is the clear colour.
class SceneRenderer : public WorldSystem {
 public:
  void Build(World& w, DrawList& out);

 private:
  std::vector<WalkItem> _items;  // reused from frame to frame
  std::vector<uint64_t> _keys;
};

// The world's SceneRenderer builds `out` (cleared first).
void BuildDrawList(World& w, DrawList& out);

}  // namespace engine
