/*
 * Answers each released press with a click sound and a particle burst at that spot. Awake keeps a
 * single instance alive across scenes, and its Update polls the input every frame.
 */
#include "game/menus/ParticlesPlay.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/anim/ParticleSystem.h"
#include "game/audio/SoundManager.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(ParticlesPlay, Component)
void ParticlesPlay::Reflect(TypeBuilder<ParticlesPlay>& t) {
  t.Field("Particles", &ParticlesPlay::Particles)
      .Field("MousePos", &ParticlesPlay::MousePos)
      .Static("Instance", &ParticlesPlay::Instance);
}

void ParticlesPlay::Awake() {
  // A later copy destroys itself, which also keeps one tap from sounding twice.
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void ParticlesPlay::Update() {
  if (!Input::GetMouseButtonUp(0)) return;
  if (SoundManager::Instance) SoundManager::Instance->ButtonClickSounds();
  Vec3 p = Camera::ScreenToWorld(Input::mousePosition());
  MousePos = {p.x, p.y};
  // Without particles the sound has still played and MousePos is still updated.
  if (!Particles) return;
  Particles->Play();
  Particles->gameObject()->transform().SetPosition({MousePos.x, MousePos.y, 0});
}

}  // namespace game
