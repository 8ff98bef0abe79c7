/*
 * Walks the active object tree, parents before children, and lists the enabled drawables with the
 * matrix, alpha, sorting order and clip that hold for them. Each visit starts from a copy of its
 * parent's state, folds in the object's own canvas, group, press scale and mask, and passes the
 * result down, so siblings don't affect each other. Component classes are turned into bit flags
 * once per type to spare repeated casts. The main camera lookup and the world-to-screen matrix
 * that the walk relies on are here too.
 */
#include "engine/ui/SceneWalk.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectUtility.h"

namespace engine {

Camera* MainCameraOf(World& w) {
  // Asked for by layout, raycasts and drawing every frame, from the main thread.
  static KeptPerStructure<Camera*> kept;
  return kept.Get(w, [&]() -> Camera* {
    const TypeInfo* cameraType = &Camera::StaticType();
    // The first match in component order wins, and the type must be Camera itself, as a derived
    // class has a different TypeInfo.
    for (Component* c : w.AllComponents())
      if (c && !c->isDestroyed() && &c->GetType() == cameraType && c->gameObject()->activeInHierarchy())
        return static_cast<Camera*>(c);
    return nullptr;
  });
}

Affine2 WorldToScreenMatrix(World& w) {
  return WorldToScreenMatrix(w, MainCameraOf(w));
}

Affine2 WorldToScreenMatrix(const World& w, const Camera* cam) {
  const auto [centre, size] = Camera::ViewOf(cam);
  // The view's size is half its height in world units: a screen 1000 pixels high with size 5 gives
  // 100 pixels per unit. The offsets below put the view's centre in the middle of the screen, and
  // the negated scale turns y downwards.
  float ppu = w.screenHeight / (2 * size);
  Affine2 m;
  m.a = ppu;
  m.d = -ppu;
  m.tx = w.screenWidth / 2.f - centre.x * ppu;
  m.ty = w.screenHeight / 2.f + centre.y * ppu;
  return m;
}

namespace {
uint8_t KindOfType(Component* c, const std::type_info* t) {
  // The flags depend only on the dynamic type, so the casts below run once for each type and later
  // components of that type reuse the result.
  static std::unordered_map<const std::type_info*, uint8_t> known;
  auto it = known.find(t);
  if (it != known.end()) return it->second;
  uint8_t k = 0;
  if (dynamic_cast<Drawable*>(c)) k |= kWalkDrawable;
  if (dynamic_cast<Graphic*>(c)) k |= kWalkGraphic;
  if (dynamic_cast<Canvas*>(c)) k |= kWalkCanvas;
  if (dynamic_cast<CanvasGroup*>(c)) k |= kWalkGroup;
  if (dynamic_cast<RectMask*>(c)) k |= kWalkMask;
  known.emplace(t, k);
  return k;
}
}  // namespace

// A direct-mapped memo in front of the table: the walk asks twice per component per frame.
uint8_t WalkKindOf(Component* c) {
  struct Slot {
    const std::type_info* type = nullptr;
    uint8_t kind = 0;
  };
  static Slot memo[64];
  const std::type_info* t = &typeid(*c);
  // Two types that fall on the same slot simply replace each other; the full pointer is compared,
  // so a clash costs a table lookup and never gives a wrong kind.
  Slot& s = memo[(reinterpret_cast<uintptr_t>(t) >> 4) & 63];
  if (s.type != t) s = {t, KindOfType(c, t)};
  return s.kind;
}

namespace {
Rect Intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that don't meet must give zero width, not a negative one, which would read as no
  // clip at all. Spans 0..10 and 20..30 give a width of 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct WalkState {
  Affine2 world;
  Vec2 size{0, 0};  // the object's size(), handed down so children need not climb for it
  float alpha = 1;
  int order = 0;
  bool inCanvas = false;
  bool blocks = true;
  Rect clip{0, 0, -1, -1};  // screen pixels, from the masks above; w < 0: none
};

struct Walker {
  const Affine2& screen;
  const WalkOptions& opts;
  std::vector<WalkItem>& out;

  void Visit(GameObject* g, const WalkState& parent) {
    if (g == opts.skip) return;
    WalkState s = parent;
    const Transform& t = g->transform();
    s.world = parent.world * t.LocalMatrixWithin(parent.size);
    s.size = t.SizeWithin(parent.size);
    const auto& comps = g->components();
    bool anyDrawable = false;
    RectMask* mask = nullptr;
    // This pass gathers the object's settings before the second one emits anything, so a canvas or
    // group applies to a graphic listed ahead of it. If several masks are enabled, the last one is
    // used.
    for (auto& sp : comps) {
      Component* c = sp.get();
      if (!c->enabled() || c->isDestroyed()) continue;
      uint8_t kind = WalkKindOf(c);
      if (kind & kWalkDrawable) anyDrawable = true;
      if (kind & kWalkMask) mask = static_cast<RectMask*>(c);
      if (kind & kWalkCanvas) {
        auto* cv = static_cast<Canvas*>(c);
        // The outermost canvas sets the order, and a nested one changes it only with
        // overrideSorting.
        if (!s.inCanvas || cv->overrideSorting) s.order = cv->sortingOrder;
        s.inCanvas = true;
      } else if (kind & kWalkGroup) {
        auto* cg = static_cast<CanvasGroup*>(c);
        // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25.
        s.alpha *= cg->alpha;
        if (!cg->blocksRaycasts) s.blocks = false;
      } else if ((kind & kWalkGraphic) && opts.pressVisuals) {
        if (auto* gr = static_cast<Graphic*>(c); gr->pressScale != 1) {
          // Shrink about the rectangle's centre, children included.
          Rect r = t.isRect ? t.RectOfSize(s.size) : Rect{};
          float k = gr->pressScale, cx = r.x + r.w / 2, cy = r.y + r.h / 2;
          Affine2 m;
          m.a = m.d = k;
          // The offset keeps the centre in place: with cx = 50 and k = 0.9 it is 5, and 50 * 0.9 +
          // 5 is 50 again.
          m.tx = cx * (1 - k);
          m.ty = cy * (1 - k);
          s.world = s.world * m;
        }
      }
    }
    if (anyDrawable) {
      Affine2 toScreen = screen * s.world;
      for (auto& sp : comps) {
        Component* c = sp.get();
        if (!c->enabled() || c->isDestroyed()) continue;
        uint8_t kind = WalkKindOf(c);
        if (!(kind & kWalkDrawable)) continue;
        // Graphics are the common case and need no search of the class tree.
        Drawable* d = (kind & kWalkGraphic) ? static_cast<Drawable*>(static_cast<Graphic*>(c)) : dynamic_cast<Drawable*>(c);
        // Outside a canvas the drawable's own sorting order is used.
        out.push_back({d, c, toScreen, s.alpha, s.inCanvas ? s.order : d->SortingOrder(), s.blocks,
                       (kind & kWalkGraphic) != 0, t.isRect ? t.RectOfSize(s.size) : Rect{}, s.clip});
      }
    }
    if (mask && (mask->area ? mask->area->transform().isRect : t.isRect)) {
      // The mask's own drawing is not clipped by it, its children's is.
      const Transform& at = mask->area ? mask->area->transform() : t;
      Rect r = mask->area ? at.rect() : t.RectOfSize(s.size);
      Affine2 m = mask->area ? LocalToScreenMatrix(at) : screen * s.world;
      Vec3 a = m.Apply(Vec3{r.x, r.y, 0}), b = m.Apply(Vec3{r.x + r.w, r.y + r.h, 0});
      // The screen's y runs down, so the local bottom corner has the larger y; taking the minimum
      // and the absolute difference gives a proper top-left and size.
      Rect own{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      // The first mask on the way down sets the clip, and later ones can only narrow it.
      s.clip = s.clip.w < 0 ? own : Intersection(s.clip, own);
    }
    const auto& kids = g->children();
    for (size_t i = 0; i < kids.size(); ++i) {
      GameObject* k = kids[i].get();
      if (k->activeSelf() && !k->isDestroyed()) Visit(k, s);
    }
  }
};
}  // namespace

void WalkScene(World& w, const WalkOptions& opts, std::vector<WalkItem>& out) {
  WalkScene(w, WorldToScreenMatrix(w), opts, out);
}

void WalkScene(World& w, const Affine2& screen, const WalkOptions& opts, std::vector<WalkItem>& out) {
  out.clear();
  Walker walker{screen, opts, out};
  WalkState root;
  const auto& roots = w.Roots();
  for (size_t i = 0; i < roots.size(); ++i) {
    GameObject* g = roots[i].get();
    if (g->activeSelf() && !g->isDestroyed()) walker.Visit(g, root);
  }
}

}  // namespace engine
