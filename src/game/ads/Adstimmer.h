#pragma once
#include "engine/Component.h"

namespace game {

// An interstitial on a fixed cycle while its object is active: load, show five seconds later,
// every 29 seconds of game time.
class Adstimmer : public engine::Component {
  SP_COMPONENT(Adstimmer)
 public:
  void Start() override;

 private:
  void LoadInt();
  void ShowInt();
  engine::Routine delycallads(float time);
};

}  // namespace game
