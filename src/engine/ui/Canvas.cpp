/*
 * Fits root canvases to the camera's view and answers which canvas is the root, how it scales and
 * at what order a subtree draws. Canvases join CanvasRegistry when enabled and leave it when
 * disabled; the registry lays them out in the input phase, and each also lays itself out on Awake
 * and OnEnable. Root and scaler lookups share a cache keyed by the world's structure version.
 */
#include "engine/ui/Canvas.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

SP_DEFINE_COMPONENT(Canvas, Component)
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Computed("scaleFactor", [](const Canvas& c) { return Json(c.scaleFactor()); })
      .Computed("isRootCanvas", [](const Canvas& c) { return Json(c.isRootCanvas()); });
}

namespace {
const bool kRegistered = (Canvas::StaticType(), true);
const bool kSystem = World::RegisterDefaultSystem([](World& w) { w.Get<CanvasRegistry>(); });

Canvas* EnabledCanvasOn(const GameObject* g) {
  // The exact type match makes the static_cast below valid; a class derived from Canvas is not
  // found.
  for (auto& c : g->components())
    if (&c->GetType() == &Canvas::StaticType() && c->enabled() && !c->isDestroyed())
      return static_cast<Canvas*>(c.get());
  return nullptr;
}
}  // namespace

const Canvas::Above& Canvas::AboveNow() const {
  const uint64_t version = gameObject()->world().structureVersion();
  if (_above.version == version) return _above;
  // The climb does not stop at the first match, so the outermost enabled canvas wins. With none
  // above, this canvas is its own root.
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (Canvas* c = EnabledCanvasOn(g)) root = c;
  _above = {version, root, root->GetComponent<CanvasScaler>()};
  return _above;
}

bool Canvas::isRootCanvas() const {
  return AboveNow().root == this;
}

Canvas* Canvas::rootCanvas() {
  return AboveNow().root;
}

float Canvas::scaleFactor() const {
  const Above& above = AboveNow();
  const Canvas* root = above.root;
  if (root->renderMode == RenderMode::WorldSpace) return 1;
  CanvasScaler* scaler = above.scaler;
  // The cache holds the scaler whether enabled or not, so its state is read on each call.
  if (!scaler || !scaler->enabled()) return 1;
  World& w = root->gameObject()->world();
  return scaler->ScaleFactorFor(float(w.screenWidth), float(w.screenHeight));
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  // Passes over nested canvases that do not override: under a parent with override order 5 inside
  // a root of order 0, the result is 5.
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (Canvas* c = EnabledCanvasOn(g))
      if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
  return sortingOrder;  // a root canvas
}

void Canvas::Layout() {
  Layout(MainCameraOf(gameObject()->world()));
}

void Canvas::Layout(const Camera* cam) {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  World& w = gameObject()->world();
  // Keeps the old transform, since the height is a divisor below.
  if (w.screenWidth <= 0 || w.screenHeight <= 0) return;
  float sf = scaleFactor();
  const auto [centre, orthoSize] = Camera::ViewOf(cam);
  Transform& t = transform();
  t.isRect = true;
  t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
  // At scale factor 2 a 1080x1920 screen gives a 540x960 rectangle. With orthoSize 5, k is
  // 2*5/1920*2, about 0.0104, so 960 units span 10 world units, the full view height.
  t.sizeDelta = {w.screenWidth / sf, w.screenHeight / sf};
  // World units per canvas unit: the camera shows 2*orthoSize units over the screen height.
  float k = 2 * orthoSize / w.screenHeight * sf;
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one();
  // Dividing by the parent's scale keeps the world size at k; a near-zero scale leaves k undivided
  // instead of giving infinity.
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
  t.SetLocalEulerAngles({0, 0, 0});
  t.SetLocalScale({safeDiv(k, parentScale.x), safeDiv(k, parentScale.y), safeDiv(k, parentScale.z)});
  // Only x and y follow the camera; the depth is kept.
  t.SetPosition({centre.x, centre.y, t.position().z});
}

void Canvas::LayoutAll(World& w, const Camera* camera) {
  if (auto* reg = w.Find<CanvasRegistry>()) reg->LayoutAll(camera);
}

void Canvas::Awake() {
  Layout();
}

void Canvas::OnEnable() {
  if (auto* reg = gameObject()->world().Find<CanvasRegistry>()) reg->Add(this);
  Layout();  // a panel shown mid-frame has its world positions right at once
}

void Canvas::OnDisable() {
  if (auto* reg = gameObject()->world().Find<CanvasRegistry>()) reg->Remove(this);
}

void CanvasRegistry::Add(Canvas* c) {
  for (auto& r : _canvases)
    if (r.get() == c) return;
  _canvases.push_back(c);
}

void CanvasRegistry::Remove(Canvas* c) {
  std::erase_if(_canvases, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

void CanvasRegistry::InputPhase() {
  std::erase_if(_canvases, [](const Ref<Canvas>& r) { return !r; });
  // The dead references are dropped first, so front() is a live canvas to take the world from.
  if (_canvases.empty()) return;
  LayoutAll(MainCameraOf(_canvases.front()->gameObject()->world()));
}

void CanvasRegistry::LayoutAll(const Camera* camera) {
  std::erase_if(_canvases, [](const Ref<Canvas>& r) { return !r; });
  for (size_t i = 0; i < _canvases.size(); ++i)
    if (Canvas* c = _canvases[i].get(); c && c->isActiveAndEnabled()) c->Layout(camera);
}

}  // namespace engine
