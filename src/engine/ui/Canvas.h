#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"
#include "engine/ui/EnumText.h"

namespace engine {

class Camera;
class CanvasScaler;

// A UI canvas. A root canvas (one with no enabled canvas above it) renders in camera space:
// it sizes its rectangle to the screen divided by the scale factor, sits at the camera's
// centre and scales itself so that one canvas unit covers scaleFactor screen pixels. Its
// children are ordinary rect objects with world positions.
//
// A nested canvas only matters for drawing: with overrideSorting set its subtree draws at
// its own sortingOrder (higher on top, equal orders in hierarchy order); without it the
// subtree draws at the order of the canvas above.
class Canvas : public Component {
  SP_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpaceCamera, WorldSpace };
  // WorldSpace canvases keep the transform the scene gave them (scale factor 1).
  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  bool overrideSorting = false;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit of the root canvas (from its CanvasScaler, else 1).
  float scaleFactor() const;
  // The order this canvas's subtree draws at.
  int EffectiveSortingOrder() const;

  // Places and sizes a root canvas for the current screen and camera; nested and world-space
  // canvases are left alone. Runs at Awake and at the start of every frame.
  void Layout();
  void Layout(const Camera* camera);  // the same with the main camera already found
  // Lays out every enabled root canvas of the world (the scene renderer calls it too, so a
  // resize between frames is drawn right).
  static void LayoutAll(World& w, const Camera* camera);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Which canvas is the root and its scaler, as of a structure version of the world: both
  // only change with the hierarchy, and the layout asks for them on every frame.
  struct Above {
    uint64_t version = ~uint64_t(0);
    Canvas* root = nullptr;
    CanvasScaler* scaler = nullptr;  // the root's first scaler, enabled or not
  };
  const Above& AboveNow() const;
  mutable Above _above;
};

inline constexpr std::array<const char*, 2> kRenderModeNames{"ScreenSpaceCamera", "WorldSpace"};
template <>
struct FieldTraits<Canvas::RenderMode> : NamedEnumTraits<Canvas::RenderMode, 2, kRenderModeNames> {};

// Keeps the list of enabled canvases and lays the root ones out in the input phase.
class CanvasRegistry : public WorldSystem {
 public:
  void InputPhase() override;
  void LayoutAll(const Camera* camera);
  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Ref<Canvas>>& canvases() const { return _canvases; }

 private:
  std::vector<Ref<Canvas>> _canvases;
};

}  // namespace engine
