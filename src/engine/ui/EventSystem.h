#pragma once
#include <vector>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RaycastTargets.h"

namespace engine {

// Delivers the primary pointer's events to the UI, in the pointer phase of every frame.
//
// Press: to the nearest press handler above the topmost raycast target (or, with none, the
// nearest click handler). After dragThreshold pixels of movement: begin-drag to the nearest
// drag handler above the pressed target, then a drag event per move. Release: pointer-up to
// the pressed object, click when not dragged and released over it, drop to the nearest drop
// handler under the pointer, then end-drag to the dragged object. While dragging, the
// dragged object's subtree is left out of raycasts so the drop lands on what lies beneath.
//
// Raycasts find the topmost Graphic with raycastTarget on an active object (draw order, then
// hierarchy order), skipping disabled graphics and subtrees under a canvas group that does
// not block raycasts.
class EventSystem : public WorldSystem {
 public:
  // The event system of the current world, or null.
  static EventSystem* current();

  float dragThreshold = 10;  // screen pixels

  void PointerPhase() override;
  void OnSceneUnloaded() override;
  // Touches reach whatever covers a suspended app (an ad's own screen); a press the app held
  // when it was suspended is cancelled, as a phone's system does.
  bool RunsWhileSuspended() const override { return true; }

  // Handles one pointer event at once; the pointer phase feeds the frame's events here.
  void Process(const Input::Event& e);
  // The topmost raycast target under a screen point, leaving out the subtree of `skip`.
  RaycastResult Raycast(Vec2 screen, const GameObject* skip = nullptr);
  // Every raycast target under the point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen, const GameObject* skip = nullptr);
  // Whether the primary pointer is over a raycast target now.
  bool IsPointerOverGameObject();
  bool isPressed() const { return _pressed; }
  const PointerEventData& pointer() const { return _data; }

  void Attach(World& w) { _world = &w; }

 private:
  void Press(Vec2 p);
  void Move(Vec2 p);
  void Release(Vec2 p);
  // Ends the press without a click or a drop: pointer-up, then end-drag when dragging.
  void Cancel();
  void Reset();

  World* _world = nullptr;
  PointerEventData _data;
  bool _pressed = false;
  bool _pressedSuspended = false;  // the press began while the app was suspended
  Vec2 _lastDragPos{0, 0};
  RaycastTargets _targets;
  std::vector<RaycastResult> _hits;  // reused by raycasts
  std::vector<Input::Event> _events;
};

}  // namespace engine
