#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// A level button of the level selection: pressable once the player has reached its number;
// stores the number as the current level and opens the level intro 8 s after the press.
// A locked one answers a tap with a small shake.
class ChangeScene : public engine::Component, public engine::IPointerClickHandler {
  SP_COMPONENT(ChangeScene)
 public:
  engine::Ref<engine::GameObject> loadingScene;
  engine::Ref<engine::GameObject> toSetActiveFalse;
  int levelNumber = 0;

  // The highest level the buttons open: the stored "Level", and never less than the level
  // the player is on, so a fresh install opens level 1.
  static int HighestOpenLevel();

  void Start() override;
  void LoadScene();
  void LoadLater();
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace game
