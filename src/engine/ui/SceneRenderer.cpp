/*
 * Builds a frame's draw list in a fixed order: layout, scene walk, sort, then each drawable emits
 * itself with its own matrix, alpha and clip.
 */
#include "engine/ui/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
const bool kSystem = World::RegisterDefaultSystem([](World& w) { w.Get<SceneRenderer>(); });
}

void SceneRenderer::Build(World& w, DrawList& out) {
  out.Clear();
  Camera* cam = MainCameraOf(w);
  // Layout must come before the walk, which copies matrices into the items.
  Canvas::LayoutAll(w, cam);
  out.clearColor = cam ? cam->backgroundColor : DrawList{}.clearColor;
  WalkScene(w, WorldToScreenMatrix(w, cam), WalkOptions{}, _items);
  _keys.clear();
  for (size_t i = 0; i < _items.size(); ++i) _keys.push_back(DrawKey(_items[i].order, i));
  // Visit indices are unique, so a plain sort keeps hierarchy order within an order.
  std::sort(_keys.begin(), _keys.end());
  for (uint64_t k : _keys) {
    // The key's low 32 bits are the item's index.
    WalkItem& it = _items[size_t(k & 0xffffffffu)];
    const Affine2& m = it.toScreen;
    DrawContext ctx{out, m, it.alpha, std::sqrt(std::fabs(m.a * m.d - m.b * m.c))};
    out.clip = it.clip;
    it.drawable->Draw(ctx);
  }
  // A negative width means no clipping, so the last item's clip doesn't linger.
  out.clip = {0, 0, -1, -1};
}

void BuildDrawList(World& w, DrawList& out) {
  w.Get<SceneRenderer>().Build(w, out);
}

}  // namespace engine
