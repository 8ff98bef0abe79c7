#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Text;
}

// Small scene components of the rack levels: the buttons to go on or leave, the labels
// that show the stored star total, and the lock cover of a locked bottle.
namespace scenes {

// Shows the stored star total whenever its label's object is shown (the time-up offer
// prices its trade from this label, so it must never show an old number).
class ShowStoredStars : public engine::Component {
  SP_COMPONENT(ShowStoredStars)
 public:
  void OnEnable() override;
};

// The lock cover over a locked bottle: it goes once the bottle's picture is untinted.
class LockBadge : public engine::Component {
  SP_COMPONENT(LockBadge)
 public:
  void Update() override;
};

// The arrow's figures read as one sum: beside the base reward of the segment under the arrow
// it shows the multiplier and what that pays ("x3 = 90").
class RewardPreview : public engine::Component {
  SP_COMPONENT(RewardPreview)
 public:
  engine::Ref<engine::Text> baseText;  // the arrow's base reward label
  engine::Ref<engine::Text> sumText;
  void LateUpdate() override;
};

// The buttons of a rack level's panels.
class RackLevelMenu : public engine::Component {
  SP_COMPONENT(RackLevelMenu)
 public:
  std::string thisScene;
  std::string nextScene;  // empty: the last level goes back to the level selection
  engine::Ref<engine::GameObject> timeOffer;   // the time-up offer's overlay
  engine::Ref<engine::GameObject> offerPanel;  // its panel with the "Out" animation
  engine::Ref<engine::GameObject> store;
  engine::Ref<engine::Button> stopButton;
  engine::Ref<engine::GameObject> noAdNotice;  // "no ad is ready" under the arrow's button

  void NextLevel();
  void LevelSelection();
  void MainMenu();
  void Retry();
  // Uses one unit of the extra-time stock from the time-up offer and plays on.
  void UseStock();
  void CloseStore();
  // The arrow's button: stops the arrow and asks for the ad that pays its reward. With an ad
  // on its way the button goes grey; with none ready a short notice says so and the button
  // stays for another try (the stopped arrow keeps its reward).
  void Claim();
  void ArrowStopped();
  void HideNoAdNotice();
  void HideTimeOffer();
};

}  // namespace scenes
