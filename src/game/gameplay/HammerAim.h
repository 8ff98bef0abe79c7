#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
}

namespace game {

// What the board shows while a hammer waits for its target: a hint with a cancel button and
// a glow on the hammer button. When the press on an item uses it, the hammer swings down
// where the finger is and the smash sounds. Cancel puts the hammer back in stock.
class HammerAim : public engine::Component {
  SP_COMPONENT(HammerAim)
 public:
  engine::Ref<engine::GameObject> hint;   // the "tap an item" pill with its cancel button
  engine::Ref<engine::GameObject> glow;   // the ring round the hammer button
  engine::Ref<engine::GameObject> swing;  // the hammer picture that strikes
  engine::Ref<engine::AudioSource> smashSound;
  bool armed = false;
  int smashes = 0;

  void Update() override;
  void Cancel();

 private:
  void ShowArmed(bool on);
  void Smash();
  engine::Routine Swing(engine::GameObject* h);
};

}  // namespace game
