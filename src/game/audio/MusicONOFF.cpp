/*
 * Runs three toggles whose flags hold what the next press will apply. Start loads the flags from
 * the stored settings and calls each toggle once, which applies the stored state and leaves the
 * flag flipped for the first real press.
 */
#include "game/audio/MusicONOFF.h"

#include "engine/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/audio/GameManager.h"
#include "game/audio/New_SoundManager.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValues.h"

namespace game {
using engine::Prefs;

SP_DEFINE_COMPONENT(MusicONOFF, engine::Component)
void MusicONOFF::Reflect(engine::TypeBuilder<MusicONOFF>& t) {
  t.Field("SoundButton", &MusicONOFF::SoundButton)
      .Field("MusicButton", &MusicONOFF::MusicButton)
      .Field("VibrationsButton", &MusicONOFF::VibrationsButton)
      .Field("Sound", &MusicONOFF::Sound)
      .Field("Music", &MusicONOFF::Music)
      .Field("Vibrations", &MusicONOFF::Vibrations)
      .Field("val", &MusicONOFF::_val)
      .Field("val2", &MusicONOFF::_val2)
      .Field("val3", &MusicONOFF::_val3);
  t.Op("Sounds", &MusicONOFF::Sounds)
      .Op("Mussic", &MusicONOFF::Mussic)
      .Op("VibrationOff", &MusicONOFF::VibrationOff)
      .Op("buttonclicksound", &MusicONOFF::buttonclicksound);
}

namespace {
// With no image, or a list too short for the index, the current picture stays.
void Show(engine::Ref<engine::Image>& img, const std::vector<std::shared_ptr<engine::Sprite>>& pics, int i) {
  if (img && i < int(pics.size())) img->sprite = pics[size_t(i)];
}
}  // namespace

void MusicONOFF::Start() {
  // With 1 stored, _val becomes true, so Sounds() calls SoundOff(true), shows picture 1 and leaves
  // _val false; the next press then calls SoundOff(false) and shows picture 0. With nothing stored
  // the order is reversed.
  _val = Prefs::GetInt(keys::Sound, 0) == 1;
  _val2 = Prefs::GetInt(keys::Music, 0) == 1;
  _val3 = Prefs::GetInt(keys::Vibration, 0) == 1;
  Sounds();
  Mussic();
  VibrationOff();
}

void MusicONOFF::Sounds() {
  if (SoundManager::Instance) SoundManager::Instance->SoundOff(_val);
  // The newer manager reads the switch at every request; its click output follows here.
  if (New_SoundManager::Instance) New_SoundManager::Instance->SetSound();
  Show(Sound, SoundButton, _val ? 1 : 0);
  _val = !_val;
}

void MusicONOFF::Mussic() {
  if (SoundManager::Instance) SoundManager::Instance->MusicOff(_val2);
  Show(Music, MusicButton, _val2 ? 1 : 0);
  _val2 = !_val2;
}

// Unlike the other two toggles, this one writes its preference itself and saves at once. The
// stored 1 and GameManager's vibration flag have opposite senses, so both must change together in
// each branch.
void MusicONOFF::VibrationOff() {
  if (_val3) {
    Show(Vibrations, VibrationsButton, 1);
    Prefs::SetInt(keys::Vibration, 1);
    Prefs::Save();
    if (GameManager::Instance) GameManager::Instance->vibration = false;
    _val3 = false;
  } else {
    Show(Vibrations, VibrationsButton, 0);
    Prefs::SetInt(keys::Vibration, 0);
    Prefs::Save();
    if (GameManager::Instance) GameManager::Instance->vibration = true;
    _val3 = true;
  }
}

void MusicONOFF::buttonclicksound() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonClickSounds();
}

}  // namespace game
