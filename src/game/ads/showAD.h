#pragma once
#include "engine/Component.h"

namespace game {

// A persistent place other scenes ask for ads through; forwards to the facade when one exists.
class showAD : public engine::Component {
  SP_COMPONENT(showAD)
 public:
  static inline engine::Ref<showAD> instance;

  void Start() override;
  void Update() override;
  void showBanner();
  void loadInter();
  void showInt();
  void showReward();
  void bigBanner();

 private:
  void rewardDone();
  // The first banner is asked for once it has an ad: before the manager has started the
  // networks there is no view to show, and nothing would ever ask again.
  bool _bannerPending = false;
  double _nextLook = 0;  // real time of the next readiness check
};

}  // namespace game
