/*
 * Passes a button press on to the animator of the same object; without an animator the call does
 * nothing.
 */
#include "game/menus/PlayButtonNIM.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"

namespace game {

SP_DEFINE_COMPONENT(PlayButtonNIM, engine::Component)
void PlayButtonNIM::Reflect(engine::TypeBuilder<PlayButtonNIM>& t) { t.Op("PlayAnimations", &PlayButtonNIM::PlayAnimations); }

void PlayButtonNIM::PlayAnimations() {
  if (auto* a = GetComponent<engine::Animator>()) a->SetTrigger("Trigger");
}

}  // namespace game
