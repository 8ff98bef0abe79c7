#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/render/Drawable.h"
#include "engine/ui/EnumText.h"

namespace engine {

// Bursts and streams of small coloured squares or sprites that fly, fall, fade and shrink.
// Sizes, speeds and gravity are in the object's local units. It simulates in game time in
// its Update and draws its live particles as a Drawable.
class ParticleSystem : public Component, public Drawable {
  SP_COMPONENT(ParticleSystem)
 public:
  // What any one system may hold, whatever its maxParticles says: a field set far too high
  // must not ask for gigabytes on the next tap.
  static constexpr int kMostParticles = 20000;
  // Local: particles move with the object. World: once emitted they stay where they are in
  // the world when the object moves on (a tap effect moved to each tap).
  enum class Space { Local, World };

  float duration = 1;        // seconds of one emission cycle
  bool loop = false;         // start a new cycle (with its burst) when one ends
  bool playOnAwake = true;   // plays whenever the object becomes active
  int burstCount = 10;       // particles at the start of each cycle
  float emissionRate = 0;    // particles per second during a cycle
  int maxParticles = 200;    // emission stops at this many live particles (at most kMostParticles)
  float lifetimeMin = 0.5f;  // seconds
  float lifetimeMax = 1.f;
  float speedMin = 1;  // units per second
  float speedMax = 3;
  float direction = 90;   // degrees, 0 = +x, 90 = up
  float spread = 360;     // degrees, the whole cone around direction
  Vec2 gravity{0, 0};     // units per second per second, e.g. (0, -10)
  float shapeRadius = 0;  // particles start within this distance of the object's origin
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life (fades by default)
  float startSize = 0.2f;      // edge of the square, units
  float endSize = 0.2f;
  std::shared_ptr<Sprite> sprite;  // none: a soft-edged square
  Space simulationSpace = Space::Local;
  int sortingOrder = 0;

  void Play();   // starts a new cycle from its burst; live particles stay
  void Stop();   // stops emitting; live particles play out
  void Clear();  // removes every live particle
  void Emit(int count);
  bool isPlaying() const { return _rt.emitting || !_rt.particles.empty(); }
  bool isEmitting() const { return _rt.emitting; }
  int particleCount() const { return int(_rt.particles.size()); }
  int particleLimit() const { return std::clamp(maxParticles, 0, kMostParticles); }

  // Advances the particles by dt seconds (Update does this in game time).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;
  int SortingOrder() const override { return sortingOrder; }

 private:
  struct Particle {
    Vec2 pos, vel;  // local or world units, by simulationSpace
    float age, life;
    float sizeScale;  // world space: the object's scale when it was emitted
  };
  // Live particles are not copied with the component: a copy starts empty.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    std::vector<Particle> particles;  // flat; a dead particle is replaced by the last one
    bool emitting = false;
    bool burstDue = false;
    float time = 0;       // within the current cycle
    float rateCarry = 0;  // fractional particles owed by emissionRate
  };
  Runtime _rt;
};

inline constexpr std::array<const char*, 2> kParticleSpaceNames{"Local", "World"};
template <>
struct FieldTraits<ParticleSystem::Space> : NamedEnumTraits<ParticleSystem::Space, 2, kParticleSpaceNames> {};

}  // namespace engine
