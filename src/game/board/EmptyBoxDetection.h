#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// A drop area of a box: a drop that missed every slot plays the box's reject animation.
class EmptyBoxDetection : public engine::Component, public engine::IDropHandler {
  SP_COMPONENT(EmptyBoxDetection)
 public:
  void OnDrop(engine::PointerEventData& eventData) override;
};

}  // namespace game
