#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

// The first scene of a normal start: shows the studio card for a moment, then the loading screen.
class _SplashScene : public engine::Component {
  SP_COMPONENT(_SplashScene)
 public:
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace game
