#pragma once
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class EventSystem;

// What the pointer hit: the topmost raycast target under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vec2 screenPosition{0, 0};
  int sortingOrder = 0;
  bool isValid() const { return bool(gameObject); }
};

// The primary pointer as the event system sees it, handed to every handler. Positions are
// screen pixels (top-left origin, y down); convert with the helpers in RectUtility.h.
struct PointerEventData {
  Vec2 position{0, 0};
  // Movement since the last event delivered: for drag events since the previous drag event,
  // the first one counting from the press, so that summed deltas follow the finger exactly.
  Vec2 delta{0, 0};
  Vec2 pressPosition{0, 0};
  Ref<GameObject> pointerPress;     // the object that took the press (up and click go here)
  Ref<GameObject> rawPointerPress;  // the raycast target under the press
  // The object being dragged, once a drag has begun. A begin-drag handler that empties it
  // refuses the drag: no drag or end-drag events follow, and drop handlers find it empty.
  Ref<GameObject> pointerDrag;
  RaycastResult pointerPressRaycast;
  bool dragging = false;
  bool eligibleForClick = false;  // pressed and not dragged yet

  // The raycast target under the pointer now, and the whole hit. A drag moves the pointer
  // every frame while hardly anyone asks where it is, so a move's raycast runs when first
  // asked for, against the scene as it is then; presses and releases raycast at once.
  GameObject* pointerEnter() const { return _current.Get().gameObject.get(); }
  const RaycastResult& pointerCurrentRaycast() const { return _current.Get(); }
  void SetCurrentRaycast(const RaycastResult& hit) { _current.Set(hit); }
  // The raycast at `screen`, leaving out `skip`, is done by `by` when first asked for.
  void SetCurrentRaycastLater(EventSystem* by, Vec2 screen, GameObject* skip) { _current.Later(by, screen, skip); }

 private:
  // A copy holds the answer, never the question: it may outlive the event system.
  class LazyHit {
   public:
    LazyHit() = default;
    LazyHit(const LazyHit& o) : _hit(o.Get()) {}
    LazyHit& operator=(const LazyHit& o) {
      if (this != &o) Set(o.Get());
      return *this;
    }
    const RaycastResult& Get() const;
    void Set(const RaycastResult& hit) {
      _hit = hit;
      _by = nullptr;
      _skip.reset();
    }
    void Later(EventSystem* by, Vec2 at, GameObject* skip) {
      _by = by;
      _at = at;
      _skip = skip;
    }

   private:
    mutable RaycastResult _hit;
    mutable EventSystem* _by = nullptr;
    Vec2 _at{0, 0};
    Ref<GameObject> _skip;
  };
  LazyHit _current;
};

// Handlers a component takes events with by also deriving from these. An event goes to the
// nearest object, at or above the one hit, that has an enabled component handling it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine
