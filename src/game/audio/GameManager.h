#pragma once
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace game {

// The run-wide settings holder: vibration switch, chosen menu background, and whether the
// menu should show an interstitial when it opens. One for the whole run.
class GameManager : public engine::Component {
  SP_COMPONENT(GameManager)
 public:
  static inline engine::Ref<GameManager> Instance;
  int BGID = 0;
  std::vector<std::shared_ptr<engine::Sprite>> BGSprites;
  bool vibration = true;
  bool showadds = false;

  void Awake() override;
  void Start() override;
};

}  // namespace game
