#pragma once
#include "engine/Component.h"

namespace game {

// The loading overlay that lives for the whole run: a background that moves in over the
// screen with a figure on it, and moves out again. One for the run; later copies remove
// themselves.
class LoadingScene : public engine::Component {
  SP_COMPONENT(LoadingScene)
 public:
  static inline engine::Ref<LoadingScene> instance;
  engine::Ref<engine::GameObject> BgMoveImage;  // prepared animations "MoveIn", "MoveOut"
  engine::Ref<engine::GameObject> character;    // prepared animation "Enabless"

  void Awake() override;
  void LoadingSceneTrue();
  void LoadingSceneFalse();
};

}  // namespace game
