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

// The bursts of soft sparks the scenes use, each named once.
struct BurstPreset {
  float size;  // the burst's scale, reference pixels (a spark starts at 0.45 of it)
  int count;   // sparks per burst
  engine::Color color;
};
inline constexpr BurstPreset kTileBurst{60, 24, {1, 0.9f, 0.4f, 1}};      // a win banner's reward tile
inline constexpr BurstPreset kUnlockBurst{80, 28, {1, 0.85f, 0.3f, 1}};   // a booster that opens
inline constexpr BurstPreset kRackWinWarm{90, 40, {1, 0.8f, 0.3f, 1}};    // a rack win, left side
inline constexpr BurstPreset kRackWinCool{90, 40, {0.5f, 0.8f, 1, 1}};    // a rack win, right side
// A burst on a new child object (child 0 when the parent has none yet).
engine::ParticleSystem* MakeBurst(engine::GameObject* parent, const std::string& name, const BurstPreset& preset);
// Confetti over the whole screen for the end of a win.
engine::ParticleSystem* MakeConfetti(engine::GameObject* parent);
// Registers the "ParticlesItems" resource: the pop of a cleared item.
void RegisterItemParticles();
// The board's completion animation: a short happy bounce, played once enabled.
void AddCompletionPulse(engine::GameObject* board);
// Remark pictures ("Great!", "Super!" ...), drawn once.
std::vector<std::shared_ptr<engine::Sprite>> RemarkPictures();

void MakeFreezeOverlays(engine::GameObject* canvas, game::NewGameManager* gm);
// The won and lost panels (data/panels/won.json, lost.json).
void MakeLevelPanels(engine::GameObject* canvas, game::NewGameManager* gm);
// The in-game shop (data/panels/shop.json) and its cart on the top bar.
void MakeGameStore(engine::GameObject* canvas, game::NewGameManager* gm, engine::Text* starsLabel);
// The game's own component types that panel files name.
void RegisterPartTypes();
// The pause panel (data/panels/pause.json), opened by the top bar's pause button and the back key.
void MakePausePanel(engine::GameObject* canvas, engine::GameObject* managers);

}  // namespace scenes
