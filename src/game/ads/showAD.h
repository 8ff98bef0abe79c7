#pragma once
#include "engine/Component.h"

namespace game {

// A persistent place other scenes ask for ads through; forwards to the facade when one exists.
class showAD : public engine::Component {
  SP_COMPONENT(showAD)
 public:
  static inline engine::Ref<showAD> instance;

  void Start() override;
  void showBanner();
  void loadInter();
  void showInt();
  void showReward();
  void bigBanner();

 private:
  void rewardDone();
};

}  // namespace game
