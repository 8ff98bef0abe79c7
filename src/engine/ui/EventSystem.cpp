/*
 * Replays the frame's pointer events as press, move and release, and sends each to UI handlers
 * found by raycasting and then climbing to the nearest object that takes them. _data holds the
 * state of one press: Press resets and fills it, Move may turn it into a drag, which rules out a
 * click, and Release or Cancel ends it with a reset that keeps the last position. Without an
 * attached world, raycasts hit nothing.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Graphic.h"

#include <utility>

namespace engine {

namespace {
const bool kSystem = World::RegisterDefaultSystem([](World& w) { w.Get<EventSystem>().Attach(w); });

template <class H>
bool HasHandler(const GameObject* g) {
  if (!g->activeInHierarchy()) return false;
  for (auto& c : g->components())
    if (!c->isDestroyed() && c->enabled() && ComponentCast<H>(c.get())) return true;
  return false;
}

// The nearest object at or above g with an enabled handler of kind H.
template <class H>
GameObject* NearestWith(GameObject* g) {
  for (; g; g = g->parent())
    if (HasHandler<H>(g)) return g;
  return nullptr;
}

// Runs fn on every enabled handler of kind H on g. Handlers may change the scene, so the
// list is copied and each one checked again just before its turn.
template <class H, class F>
void Send(GameObject* g, F fn) {
  if (!g) return;
  auto comps = g->components();
  for (auto& c : comps) {
    if (c->isDestroyed() || !c->enabled() || !g->activeInHierarchy()) continue;
    if (auto* h = ComponentCast<H>(c.get())) fn(*h);
  }
}
}  // namespace

// The raycast runs on the first call only: the exchange clears _by, and later calls return the
// stored hit. Drag moves whose handlers never ask cost no raycast.
const RaycastResult& PointerEventData::LazyHit::Get() const {
  // A skipped object destroyed since the move leaves nothing out, as it is gone from the scene.
  if (EventSystem* by = std::exchange(_by, nullptr)) _hit = by->Raycast(_at, _skip.get());
  return _hit;
}

EventSystem* EventSystem::current() {
  return World::HasCurrent() ? World::Current().Find<EventSystem>() : nullptr;
}

void EventSystem::PointerPhase() {
  // Runs before the new events. Once cancelled, the rest of that touch is ignored, as Move and
  // Release return when nothing is pressed. A press begun during the suspension goes on.
  if (_pressed && !_pressedSuspended && _world && _world->suspended()) Cancel();
  // Copied: a handler may step the input (a test, the runner) while we walk the events.
  const auto& frame = Input::FrameEvents();
  _events.assign(frame.begin(), frame.end());
  for (const auto& e : _events) Process(e);
}

void EventSystem::OnSceneUnloaded() {
  Reset();
}

void EventSystem::Reset() {
  _data = PointerEventData{};
  _pressed = false;
  _pressedSuspended = false;
}

void EventSystem::Cancel() {
  if (!_pressed) return;
  Send<IPointerUpHandler>(_data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
  if (_data.dragging)
    Send<IEndDragHandler>(_data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
  // Reset clears the position too, so it is saved and put back.
  const Vec2 at = _data.position;
  Reset();
  _data.position = at;
}

void EventSystem::Process(const Input::Event& e) {
  switch (e.kind) {
    case Input::Kind::Press:
      Press(e.pos);
      break;
    case Input::Kind::Move:
      Move(e.pos);
      break;
    case Input::Kind::Release:
      Release(e.pos);
      break;
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen, const GameObject* skip) {
  std::vector<RaycastResult> hits;
  if (_world) _targets.Hits(*_world, screen, skip, hits);
  return hits;
}

RaycastResult EventSystem::Raycast(Vec2 screen, const GameObject* skip) {
  if (!_world) return RaycastResult{nullptr, screen, 0};
  _targets.Hits(*_world, screen, skip, _hits);
  return _hits.empty() ? RaycastResult{nullptr, screen, 0} : _hits.front();
}

bool EventSystem::IsPointerOverGameObject() {
  return Raycast(Input::pointerPosition).isValid();
}

void EventSystem::Press(Vec2 p) {
  Reset();
  _pressed = true;
  _pressedSuspended = _world && _world->suspended();
  _data.position = _data.pressPosition = _lastDragPos = p;
  _data.eligibleForClick = true;
  RaycastResult hit = Raycast(p);
  _data.SetCurrentRaycast(hit);
  _data.pointerPressRaycast = hit;
  _data.rawPointerPress = hit.gameObject;
  GameObject* target = hit.gameObject.get();
  // A press handler further up is preferred to a nearer object that only takes clicks.
  GameObject* pressed = NearestWith<IPointerDownHandler>(target);
  if (!pressed) pressed = NearestWith<IPointerClickHandler>(target);
  _data.pointerPress = pressed;
  Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
}

void EventSystem::Move(Vec2 p) {
  if (!_pressed) return;  // no hover events
  _data.delta = p - _data.position;
  _data.position = p;
  // Measured from the press point, so slow movement adds up: with threshold 10, a move from (0,0)
  // to (6,8) starts the drag. With no drag handler above the pressed target, the press stays
  // eligible for a click however far it goes.
  if (!_data.dragging && Vec2::Distance(p, _data.pressPosition) >= dragThreshold) {
    if (GameObject* raw = _data.rawPointerPress.get()) {
      if (GameObject* drag = NearestWith<IDragHandler>(raw)) {
        _data.pointerDrag = drag;
        _data.dragging = true;
        _data.eligibleForClick = false;
        // _lastDragPos is still the press point here, so no movement is lost: after moves to x 6
        // and then x 12, the drag begins with a delta of 12, not 6.
        _data.delta = p - _lastDragPos;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
      }
    }
  }
  if (_data.dragging) {
    GameObject* drag = _data.pointerDrag.get();
    // Drag events stop when the object is gone or inactive, but dragging stays set, so the release
    // is still handled as the end of a drag.
    if (!drag || !drag->activeInHierarchy()) return;
    _data.SetCurrentRaycastLater(this, p, drag);
    _data.delta = p - _lastDragPos;
    _lastDragPos = p;
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(_data); });
  }
}

void EventSystem::Release(Vec2 p) {
  if (!_pressed) return;
  // This move can itself pass the threshold, so a press and a distant release with no move between
  // them become a drag, not a click.
  if (p != _data.position) Move(p);  // the release point counts as the last move
  _data.delta = {0, 0};
  GameObject* dragged = _data.dragging ? _data.pointerDrag.get() : nullptr;
  RaycastResult hit = Raycast(p, dragged);
  _data.SetCurrentRaycast(hit);

  GameObject* pressed = _data.pointerPress.get();
  Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
  pressed = _data.pointerPress.get();  // the up handler may have destroyed it
  // Compares handler objects, not raw hits, so pressing one child of a button and releasing over
  // another still clicks it.
  if (pressed && _data.eligibleForClick && NearestWith<IPointerClickHandler>(hit.gameObject.get()) == pressed)
    Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
  if (_data.dragging) {
    if (GameObject* drop = NearestWith<IDropHandler>(hit.gameObject.get()))
      Send<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(_data); });
    // End-drag follows the drop, and pointerDrag is read again because the drop handler may have
    // destroyed the object.
    Send<IEndDragHandler>(_data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
  }
  Reset();
  _data.position = p;
}

}  // namespace engine
