#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// An interstitial on a fixed cycle while its object is active: load, show five seconds later,
// every 29 seconds of game time. The count starts again when any full-screen ad closes, and
// the show waits while one of `panels` is open.
class Adstimmer : public engine::Component {
  SP_COMPONENT(Adstimmer)
 public:
  // Panels the player works in (set in the scene): no interstitial opens over them.
  std::vector<engine::Ref<engine::GameObject>> panels;

  void Start() override;

 private:
  void LoadInt();
  void ShowInt();
  bool PanelOpen() const;
  engine::Routine delycallads(float time);
};

}  // namespace game
