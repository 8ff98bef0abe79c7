#include "engine/ui/RaycastTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/render/SceneWalk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void RaycastTargets::Rebuild(World& w) {
  _world = &w;
  _version = w.structureVersion();
  _built = true;
  _camera = MainCameraOf(w);
  _nodes.clear();
  _parts.clear();
  const auto& roots = w.Roots();
  for (size_t i = 0; i < roots.size(); ++i) {
    GameObject* g = roots[i].get();
    if (g->activeSelf() && !g->isDestroyed()) Collect(g, -1);
  }
  _states.resize(_nodes.size());
}

// Lists g and its subtree; keeps g only when it or something below it has an enabled graphic.
bool RaycastTargets::Collect(GameObject* g, int parent) {
  const int index = int(_nodes.size());
  const uint32_t first = uint32_t(_parts.size());
  bool graphic = false;
  for (auto& sp : g->components()) {
    Component* c = sp.get();
    if (!c->enabled() || c->isDestroyed()) continue;
    const uint8_t kind = WalkKindOf(c);
    if (kind & kWalkCanvas)
      _parts.push_back({c, kCanvas});
    else if (kind & kWalkGroup)
      _parts.push_back({c, kGroup});
  }
  const uint32_t settings = uint32_t(_parts.size()) - first;
  for (auto& sp : g->components()) {
    Component* c = sp.get();
    if (!c->enabled() || c->isDestroyed()) continue;
    if (WalkKindOf(c) & kWalkGraphic) {
      _parts.push_back({c, kGraphic});
      graphic = true;
    }
  }
  _nodes.push_back({g, parent, 0, first, settings, uint32_t(_parts.size()) - first});
  bool kept = graphic;
  const auto& kids = g->children();
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject* k = kids[i].get();
    if (k->activeSelf() && !k->isDestroyed()) kept |= Collect(k, index);
  }
  if (!kept) {
    _nodes.resize(index);
    _parts.resize(first);
    return false;
  }
  _nodes[index].end = int(_nodes.size());
  return true;
}

void RaycastTargets::Hits(World& w, Vec2 screen, const GameObject* skip, std::vector<RaycastResult>& out) {
  out.clear();
  if (!_built || _world != &w || _version != w.structureVersion()) Rebuild(w);
  const Affine2 toScreenOfWorld = WorldToScreenMatrix(w, _camera);
  _order.clear();
  _hits.clear();
  const State root;
  for (int i = 0; i < int(_nodes.size());) {
    const Node& n = _nodes[i];
    if (n.go == skip) {
      i = n.end;
      continue;
    }
    const State& parent = n.parent < 0 ? root : _states[n.parent];
    State& s = _states[i];
    s = parent;
    const Transform& t = n.go->transform();
    s.world = parent.world * t.LocalMatrixWithin(parent.size);
    s.size = t.SizeWithin(parent.size);
    const Part* parts = _parts.data() + n.first;
    for (uint32_t k = 0; k < n.settings; ++k) {
      if (parts[k].kind == kCanvas) {
        auto* cv = static_cast<Canvas*>(parts[k].c);
        if (!s.inCanvas || cv->overrideSorting) s.order = cv->sortingOrder;
        s.inCanvas = true;
      } else if (!static_cast<CanvasGroup*>(parts[k].c)->blocksRaycasts) {
        s.blocks = false;
      }
    }
    if (n.count > n.settings && s.blocks) {
      const Affine2 m = toScreenOfWorld * s.world;
      const bool collapsed = std::fabs(m.a * m.d - m.b * m.c) < 1e-12f;
      Vec2 local{0, 0};
      if (!collapsed) local = m.Inverse().Apply({screen.x, screen.y, 0}).xy();
      const Rect rect = t.isRect ? t.RectOfSize(s.size) : Rect{};
      for (uint32_t k = n.settings; k < n.count; ++k) {
        auto* g = static_cast<Graphic*>(parts[k].c);
        if (!g->raycastTarget || collapsed || !rect.Contains(local)) continue;
        const int order = s.inCanvas ? s.order : g->SortingOrder();
        _order.push_back({DrawKey(order, n.first + k), _hits.size()});
        _hits.push_back({n.go, order});
      }
    }
    ++i;
  }
  std::sort(_order.begin(), _order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [key, h] : _order) out.push_back({_hits[h].first, screen, _hits[h].second});
}

}  // namespace engine
