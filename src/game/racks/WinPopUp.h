#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Text;
}

namespace game {

// The win panel's popup: ten stars fly into the star counter while its bar fills, then the
// popup moves up ("MoveUpper") and its shine goes. The ten are the player's from the moment
// the popup shows (each further run of delaytime owes ten more): those that have not landed
// when it goes (the player leaves) are paid then.
class WinPopUp : public engine::Component {
  SP_COMPONENT(WinPopUp)
 public:
  engine::Ref<engine::GameObject> prefab;
  engine::Ref<engine::GameObject> Target;
  engine::Ref<engine::Text> TargetLabel;  // the counter the stars raise
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::Image> innerbar;
  engine::Ref<engine::GameObject> Popup;
  engine::Ref<engine::GameObject> shinepic;

  static constexpr int kStars = 10;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  engine::Routine delaytime();
  int starsOwed() const { return _owed ? *_owed : 0; }

 private:
  std::shared_ptr<int> _owed;  // shared with the stars in flight
  bool _firstRunOwed = false;  // the first run's ten were owed as the popup showed
};

}  // namespace game
