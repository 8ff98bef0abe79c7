/*
 * Turns pointer events and direct Click calls into onClick, and shows the button's state on its
 * target graphic. The pointer handlers set the pressed flag, and it is cleared when the button is
 * disabled or stops being interactable. ApplyLook derives tint and press scale from that flag and
 * IsInteractable.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

SP_DEFINE_COMPONENT(Button, Component)
void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClick)
      .Field("pressedScale", &Button::pressedScale)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Computed("pressed", [](const Button& b) { return Json(b.isPressed()); });
  t.Op("Click", &Button::Click);
}
namespace {
const bool kRegistered = (Button::StaticType(), true);
}

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
  // Checks active and enabled itself, because a direct call does not pass through the event
  // system's filtering of handlers.
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() {
  ApplyLook();
}

void Button::OnDisable() {
  // A button disabled mid-press must not leave its graphic dark or shrunk.
  _pressed = false;
  if (Graphic* g = targetGraphic.get()) {
    g->tint = Color::white();
    g->pressScale = 1;
  }
}

// Interactable can change from anywhere (scene code, a canvas group, the runner): the look
// follows once a frame, before drawing.
void Button::LateUpdate() {
  ApplyLook();
}

void Button::ApplyLook() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // added after the button
  Graphic* g = targetGraphic.get();
  if (!g) return;
  bool can = IsInteractable();
  // Forgets the press, so a button locked and unlocked under one touch does not look pressed
  // again.
  if (!can) _pressed = false;
  g->tint = !can ? disabledColor : _pressed ? pressedColor : Color::white();
  g->pressScale = _pressed ? pressedScale : 1;
}

void Button::OnPointerDown(PointerEventData&) {
  _pressed = IsInteractable();
  ApplyLook();
}

void Button::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
