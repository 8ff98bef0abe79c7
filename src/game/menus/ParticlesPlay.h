#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The tap effect of the whole run: every released tap, in any scene, clicks and sparkles
// where the finger left the screen. One for the run; later copies remove themselves.
class ParticlesPlay : public engine::Component {
  SP_COMPONENT(ParticlesPlay)
 public:
  static inline engine::Ref<ParticlesPlay> Instance;
  engine::Ref<engine::ParticleSystem> Particles;
  engine::Vec2 MousePos{0, 0};  // last tap, world units

  void Awake() override;
  void Update() override;
};

}  // namespace game
