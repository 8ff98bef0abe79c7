/*
 * Carries out the steps of the win display as separate ops: particlesplay starts the effects,
 * winningBox launches ShowStars for the sound and the stars, and afterBoxes opens the WinGame
 * object. References left unset are skipped.
 */
#include "game/racks/AnimController.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(AnimController, Component)
void AnimController::Reflect(TypeBuilder<AnimController>& t) {
  t.Field("particles", &AnimController::particles)
      .Field("starprefabs", &AnimController::starprefabs)
      .Field("WinGame", &AnimController::WinGame);
  t.Op("particlesplay", &AnimController::particlesplay)
      .Op("winningBox", &AnimController::winningBox)
      .Op("afterBoxes", &AnimController::afterBoxes);
}

void AnimController::Start() {
  // The Animator stays off from the start, so its animation does not play until something enables
  // it.
  if (auto* a = GetComponent<Animator>()) a->SetEnabled(false);
}

void AnimController::particlesplay() {
  for (auto& p : particles)
    if (p) p->Play();
}

void AnimController::winningBox() { StartCoroutine(ShowStars()); }

Routine AnimController::ShowStars() {
  co_await Wait(0.2);
  if (SoundManager::Instance) {
    if (AudioSource* loop = SoundManager::Instance->winLoop.get()) {
      loop->Stop();
      // Clearing the flag as well as stopping means a later Play of this source sounds once,
      // unless looping is set again.
      loop->loop = false;
    }
    SoundManager::Instance->PlayToolSounds(ToolSound::WinStep);
  }
  if (starprefabs) starprefabs->SetActive(true);
}

void AnimController::afterBoxes() {
  if (WinGame) WinGame->SetActive(true);
}

}  // namespace game
