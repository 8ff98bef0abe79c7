#pragma once
#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A pressable control: a click (press and release over it without a drag) runs onClick
// while it is interactable. It answers the touch on its target graphic: pressed, the
// graphic and its children shrink a little and darken; not interactable (itself or through
// a canvas group above it), the graphic is greyed out. The look is applied through the
// graphic's tint and press scale, never through its colour or transform.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  SP_COMPONENT(Button)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when left empty
  UIEvent onClick;
  float pressedScale = 0.94f;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }
  // Runs onClick as a click would (when interactable); for the runner and keyboard paths.
  void Click();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ApplyLook();
  bool _pressed = false;
};

}  // namespace engine
