// Particles: a fountain that emits for ever under gravity, and a burst replayed every
// second from a routine, as a clear's pop is.
#include "Examples.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"

namespace examples {
using namespace engine;

namespace {
class BurstEverySecond : public Component {
  SP_COMPONENT(BurstEverySecond)
 public:
  int bursts = 0;
  void Start() override { StartCoroutine(Run()); }

 private:
  Routine Run() {
    for (;;) {
      co_await Wait(1.0);
      if (auto* p = GetComponent<ParticleSystem>()) p->Play();
      ++bursts;
    }
  }
};
SP_DEFINE_COMPONENT(BurstEverySecond, Component)
void BurstEverySecond::Reflect(TypeBuilder<BurstEverySecond>& t) { t.Field("bursts", &BurstEverySecond::bursts); }

void Build() {
  CameraAndCanvas();
  // Particles live in world units: the screen is 10 units high.
  GameObject* fountain = GameObject::Create("Fountain");
  fountain->transform().SetPosition({-1.5f, -2, 0});
  auto* f = fountain->AddComponent<ParticleSystem>();
  f->loop = true;
  f->burstCount = 0;
  f->emissionRate = 60;  // per second
  f->direction = 90;
  f->spread = 25;
  f->speedMin = 4;
  f->speedMax = 6;
  f->gravity = {0, -9};
  f->lifetimeMin = f->lifetimeMax = 1.2f;
  f->startColor = Color::RGB8(40, 80, 190);

  GameObject* pop = GameObject::Create("Pop");
  pop->transform().SetPosition({1.5f, 1, 0});
  auto* p = pop->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->burstCount = 24;
  p->speedMin = 1;
  p->speedMax = 3;
  p->lifetimeMin = 0.4f;
  p->lifetimeMax = 0.8f;
  p->startColor = Color::RGB8(245, 200, 60);
  p->startSize = 0.25f;
  p->endSize = 0.05f;
  pop->AddComponent<BurstEverySecond>();
}
}  // namespace

void RegisterParticles() { World::RegisterScene("Examples/Particles", Build); }

}  // namespace examples
