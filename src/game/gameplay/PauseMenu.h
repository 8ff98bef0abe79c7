#pragma once
#include "engine/Component.h"

namespace game {

// The goods level's pause: the top bar's button (or the back key) stops the countdown the way
// the shop does and shows the panel; Resume runs it on. Retry and Home leave through the
// level's own exits, so progress and analytics see an ordinary retry or exit.
class PauseMenu : public engine::Component {
  SP_COMPONENT(PauseMenu)
 public:
  engine::Ref<engine::GameObject> panel;
  bool paused = false;

  void Open();
  void Resume();
  void Toggle();
  void Retry();
  void Home();
  // Open is refused while the level is over or another panel holds the countdown.
  bool CanOpen() const;
};

}  // namespace game
