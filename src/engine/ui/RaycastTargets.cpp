#include "engine/ui/RaycastTargets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

void RaycastTargets::Rebuild(World& w) {
  const bool sameWorld = _built && _world == &w;
  _world = &w;
  _version = w.structureVersion();
  _built = true;
  _camera = MainCameraOf(w);
  std::swap(_nodes, _oldNodes);
  std::swap(_geometry, _oldGeometry);
  _nodes.clear();
  _parts.clear();
  const auto& roots = w.Roots();
  for (size_t i = 0; i < roots.size(); ++i) {
    GameObject* g = roots[i].get();
    if (g->activeSelf() && !g->isDestroyed()) Collect(g, -1);
  }
  _states.resize(_nodes.size());
  // Most rebuilds follow a small change (an effect object made or destroyed), so the nodes
  // of both lists mostly line up in order: the kept geometry of an object found a few places
  // ahead carries over. Reuse is safe even when a freed object's address comes back: kept
  // geometry is only used while the transform's fields and the parent's stamp match.
  if (!sameWorld) _oldNodes.clear();
  _geometry.resize(_nodes.size());
  size_t j = 0;
  for (size_t i = 0; i < _nodes.size(); ++i) {
    constexpr size_t kLookAhead = 8;
    const size_t last = std::min(_oldNodes.size(), j + kLookAhead);
    size_t k = j;
    while (k < last && _oldNodes[k].go != _nodes[i].go) ++k;
    if (k < last) {
      _geometry[i] = _oldGeometry[k];
      j = k + 1;
    } else {
      _geometry[i].parentGen = ~uint64_t(0);  // recomputed at the next raycast
      _geometry[i].inverseGen = 0;
    }
  }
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

namespace {
// Without early exits, so the compiler compares whole vectors at once.
bool Same(const Transform::LocalBits& a, const Transform::LocalBits& b) {
  uint32_t diff = 0;
  for (int i = 0; i < 20; ++i) diff |= a.v[i] ^ b.v[i];
  return diff == 0;
}
}  // namespace

void RaycastTargets::Hits(World& w, Vec2 screen, const GameObject* skip, std::vector<RaycastResult>& out) {
  out.clear();
  if (!_built || _world != &w || _version != w.structureVersion()) Rebuild(w);
  const Affine2 toScreenOfWorld = WorldToScreenMatrix(w, _camera);
  if (_cameraStamp == 0 || std::memcmp(&toScreenOfWorld, &_toScreen, sizeof(Affine2)) != 0) {
    _toScreen = toScreenOfWorld;
    _cameraStamp = ++_stamp;
  }
  _order.clear();
  _hits.clear();
  const State root;
  const Geometry rootGeometry;
  for (int i = 0; i < int(_nodes.size());) {
    const Node& n = _nodes[i];
    if (n.go == skip) {
      i = n.end;
      continue;
    }
    const State& parent = n.parent < 0 ? root : _states[n.parent];
    const Geometry& pg = n.parent < 0 ? rootGeometry : _geometry[n.parent];
    State& s = _states[i];
    s = parent;
    const Transform& t = n.go->transform();
    Geometry& g = _geometry[i];
    const Transform::LocalBits local = t.localBits();
    if (g.parentGen != pg.gen || !Same(g.local, local)) {
      g.local = local;
      g.parentGen = pg.gen;
      g.gen = ++_stamp;
      g.world = pg.world * t.LocalMatrixWithin(pg.size);
      g.size = t.SizeWithin(pg.size);
    }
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
      if (g.inverseGen != g.gen || g.inverseCamera != _cameraStamp) {
        g.inverseGen = g.gen;
        g.inverseCamera = _cameraStamp;
        const Affine2 m = toScreenOfWorld * g.world;
        g.collapsed = std::fabs(m.a * m.d - m.b * m.c) < 1e-12f;
        if (!g.collapsed) g.toLocal = m.Inverse();
      }
      const Rect rect = t.isRect ? t.RectOfSize(g.size) : Rect{};
      // The graphics are only looked at under the point: most nodes are elsewhere.
      const bool inside = !g.collapsed && rect.Contains(g.toLocal.Apply({screen.x, screen.y, 0}).xy());
      for (uint32_t k = n.settings; inside && k < n.count; ++k) {
        auto* gr = static_cast<Graphic*>(parts[k].c);
        if (!gr->raycastTarget) continue;
        const int order = s.inCanvas ? s.order : gr->SortingOrder();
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
