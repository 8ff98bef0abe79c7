#include "game/gameplay/HammerAim.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/NewGameManager.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(HammerAim, Component)
void HammerAim::Reflect(TypeBuilder<HammerAim>& t) {
  t.Field("hint", &HammerAim::hint)
      .Field("glow", &HammerAim::glow)
      .Field("swing", &HammerAim::swing)
      .Field("smashSound", &HammerAim::smashSound)
      .Field("armed", &HammerAim::armed)
      .Field("smashes", &HammerAim::smashes);
  t.Op("Cancel", &HammerAim::Cancel);
}

void HammerAim::Update() {
  bool selected = GlobalValues::HammerSelected;
  if (selected == armed) return;
  // Cleared by anything but Cancel, the flag was spent on the item just pressed.
  if (!selected) Smash();
  ShowArmed(selected);
}

void HammerAim::ShowArmed(bool on) {
  armed = on;
  if (hint) hint->SetActive(on);
  if (glow) {
    glow->SetActive(on);
    tween::KillTweensOf(glow.get(), false);
    glow->transform().SetLocalScale({1, 1, 1});
    if (on) tween::ScaleTo(glow.get(), 1.12f, 0.45f).SetLoops(-1, LoopType::Yoyo);
  }
}

void HammerAim::Cancel() {
  if (!GlobalValues::HammerSelected) return;
  if (SoundManager::Instance) SoundManager::Instance->ButtonClickSounds();
  GlobalValues::HammerSelected = false;
  // Nothing was smashed: the hammer goes back to stock and its button takes touches again.
  if (NewGameManager* gm = NewGameManager::Instance.get()) {
    gm->TotalHammerAdd();
    if (gm->hammerBtn)
      if (auto* img = gm->hammerBtn->GetComponent<Image>()) img->raycastTarget = true;
  }
  ShowArmed(false);
}

void HammerAim::Smash() {
  ++smashes;
  if (smashSound) {
    // The level's effects follow the sound switch ("Sound" 1 is off).
    smashSound->mute = Prefs::GetInt(keys::Sound, 0) == 1;
    smashSound->Play();
  }
  if (!swing) return;
  GameObject* h = swing.get();
  Vec3 at = Camera::ScreenToWorld(Input::pointerPosition);
  tween::KillTweensOf(h, false);
  h->transform().SetPosition({at.x + 0.35f, at.y + 0.45f, 0});
  h->transform().SetLocalEulerAngles({0, 0, 50});
  h->transform().SetLocalScale({1, 1, 1});
  h->SetActive(true);
  StartCoroutine(Swing(h));
}

// Down, a jolt on impact, then away. A new smash kills these tweens, which ends this run.
Routine HammerAim::Swing(GameObject* h) {
  co_await tween::LocalRotateTo(h, {0, 0, -25}, 0.14f).SetEase(Ease::InBack);
  co_await tween::PunchScale(h, {0.25f, 0.25f, 0}, 0.2f, 4, 1);
  h->SetActive(false);
}

}  // namespace game
