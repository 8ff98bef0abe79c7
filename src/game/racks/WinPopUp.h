#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace game {

// The win panel's popup: ten stars fly into the star counter while its bar fills, then the
// popup moves up ("MoveUpper") and its shine goes.
class WinPopUp : public engine::Component {
  SP_COMPONENT(WinPopUp)
 public:
  engine::Ref<engine::GameObject> prefab;
  engine::Ref<engine::GameObject> Target;
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::Image> innerbar;
  engine::Ref<engine::GameObject> Popup;
  engine::Ref<engine::GameObject> shinepic;

  void Start() override;
  engine::Routine delaytime();
};

}  // namespace game
