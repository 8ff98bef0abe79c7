#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine
namespace game {
class NewGameManager;
}

// Pieces several scenes share: small scene components and ready-made effect objects.
namespace scenes {

// Removes its object `lifetime` seconds after it wakes (remarks, fly-ins).
class SelfDestruct : public engine::Component {
  SP_COMPONENT(SelfDestruct)
 public:
  float lifetime = 1;
  void Start() override;
};

// Mirrors its own object's active state onto another object.
class FollowActive : public engine::Component {
  SP_COMPONENT(FollowActive)
 public:
  engine::Ref<engine::GameObject> follower;
  void OnEnable() override;
  void OnDisable() override;
};

// A burst of soft sparks on a new child object (child 0 when the parent has none yet).
engine::ParticleSystem* MakeBurst(engine::GameObject* parent, const std::string& name, float size, int count,
                                  engine::Color color);
// Confetti over the whole screen for the end of a win.
engine::ParticleSystem* MakeConfetti(engine::GameObject* parent);
// Registers the "ParticlesItems" resource: the pop of a cleared item.
void RegisterItemParticles();
// The board's completion animation: a short happy bounce, played once enabled.
void AddCompletionPulse(engine::GameObject* board);
// Remark pictures ("Great!", "Super!" ...), drawn once.
std::vector<std::shared_ptr<engine::Sprite>> RemarkPictures();

void MakeFreezeOverlays(engine::GameObject* canvas, game::NewGameManager* gm);
void MakeLevelPanels(engine::GameObject* canvas, game::NewGameManager* gm, engine::Text* starsLabel);
void MakeGameStore(engine::GameObject* canvas, game::NewGameManager* gm, engine::GameObject* topBar,
                   engine::Text* starsLabel);
// The pause panel, opened by the top bar's pause button and the back key.
void MakePausePanel(engine::GameObject* canvas, engine::GameObject* managers, engine::GameObject* topBar);

}  // namespace scenes
