#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Sits on the object holding the racks; the events of its exit animation play the
// effects, stop the win loop and show the star objects and the win panel.
class AnimController : public engine::Component {
  SP_COMPONENT(AnimController)
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  engine::Ref<engine::GameObject> starprefabs;
  engine::Ref<engine::GameObject> WinGame;

  void Start() override;
  void particlesplay();
  void winningBox();
  void afterBoxes();

 private:
  engine::Routine ShowStars();
};

}  // namespace game
