#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

class LevelHolder;

// The draggable item: follows the finger above everything else, and at the end of every
// drag runs the board's box rules. A press while the hammer is armed smashes its kind.
class Drag : public engine::Component,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler {
  SP_COMPONENT(Drag)
 public:
  engine::Vec3 offset{0, 0, 0};     // rest anchored position inside a slot
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::GameObject> _item;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<LevelHolder> _levelHolder;
  engine::Vec3 _anchoredPos{0, 0, 0};
  // The item image whose picture gives the item its identity (template data).
  engine::Ref<engine::Image> icon;
  // Set once the item's clear has begun: it takes part in no further checks.
  bool _clearing = false;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // The picture name that gives the item its identity (the icon's picture).
  std::string ItemName() const;
  void SetSortingOrder(int order);
};

}  // namespace game
