#pragma once
#include <string>

#include "engine/Component.h"

namespace game {

// Remembers the segment ("2X".."5X") the multiplier arrow last entered.
class WinPanel : public engine::Component {
  SP_COMPONENT(WinPanel)
 public:
  static inline engine::Ref<WinPanel> instance;
  std::string Name;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
