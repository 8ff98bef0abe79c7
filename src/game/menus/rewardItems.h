#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {
class Text;
}

namespace game {

// An unlockable item's button: a lock until it is unlocked (stored as 5 under rewardName +
// ID), an optional price, and the scene's actions run on every unlock. The price is paid in
// stars, the money the player earns on every shelf and sees on every screen (`coins` and
// `coinPrice` keep their names: they mark a priced item and its price label).
class rewardItems : public engine::Component {
  SP_COMPONENT(rewardItems)
 public:
  static constexpr int kUnlocked = 5;

  std::string rewardName;
  int ID = 0;
  bool coins = false;
  int price = 0;
  engine::Ref<engine::Text> coinPrice;       // the price label (scene data)
  engine::Ref<engine::GameObject> locked;    // the padlock (scene data)
  std::vector<engine::OpCall> rewardFunctoion;
  engine::Ref<engine::GameObject> notEnough;  // shown a moment when the stars fall short
  int refusals = 0;

  std::string Key() const;
  void OnEnable() override;
  void watchVideo();
  void rewardDone();
  bool IsUnlocked() const;
  void HideNotice();

 private:
  void Refuse();
};

}  // namespace game
