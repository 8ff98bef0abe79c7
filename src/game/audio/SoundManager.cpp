/*
 * Plays effects and menu music on separate outputs and carries the player's two switches over to
 * them as mute flags. Start applies the stored switches; SoundOff and MusicOff store a new one and
 * apply it at once. The play methods do not look at the switches, so silence rests on the mute
 * flags alone.
 */
#include "game/audio/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/GlobalValues.h"

namespace game {
using engine::AudioSource;

SP_DEFINE_COMPONENT(SoundManager, engine::Component)
void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
  t.Field("RandomSound", &SoundManager::RandomSound)
      .Field("ToolSoundClips", &SoundManager::ToolSoundClips)
      .Field("BGMusics", &SoundManager::BGMusics)
      .Field("ButtonClick", &SoundManager::ButtonClick)
      .Field("musicOutput", &SoundManager::musicOutput)
      .Field("toolOutput", &SoundManager::toolOutput)
      .Field("clickOutput", &SoundManager::clickOutput)
      .Field("winLoop", &SoundManager::winLoop)
      .Field("starLoop", &SoundManager::starLoop);
  t.Op("PlayRandomSound", &SoundManager::PlayRandomSound)
      .Op("PlayToolSounds", &SoundManager::PlayToolSounds)
      .Op("PlayBGSounds", &SoundManager::PlayBGSounds)
      .Op("ButtonClickSounds", &SoundManager::ButtonClickSounds)
      .Op("SoundOff", &SoundManager::SoundOff)
      .Op("MusicOff", &SoundManager::MusicOff);
}

void SoundManager::Awake() {
  if (Instance && Instance.get() != this) {
    // The first manager stays; a later one removes its object before touching Instance.
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

// The source on this same object, looked up at each call. It is null when there is none, which
// both callers test for.
AudioSource* SoundManager::Own() const { return GetComponent<AudioSource>(); }

void SoundManager::PlayRandomSound(int i) {
  AudioSource* s = Own();
  // With four clips, 0 to 3 play; -1 and 4 are ignored.
  if (!s || i < 0 || i >= int(RandomSound.size())) return;
  s->Stop();
  s->PlayOneShot(RandomSound[size_t(i)]);
}

void SoundManager::PlayToolSounds(ToolSound sound) {
  AudioSource* s = toolOutput.get();
  int i = int(sound);
  // The enum value is the index, so a shorter table leaves the later sounds silent: with 13 clips,
  // BottlePlace (13) is skipped.
  if (!s || i < 0 || i >= int(ToolSoundClips.size()) || !ToolSoundClips[size_t(i)]) return;
  s->PlayOneShot(ToolSoundClips[size_t(i)]);
}

void SoundManager::PlayBGSounds() {
  AudioSource* s = musicOutput.get();
  if (!s || BGMusics.empty()) return;
  s->playOnAwake = true;
  // Relies on Range leaving out its upper bound: with three clips the index has to be 0, 1 or 2.
  s->clip = BGMusics[size_t(engine::Random::Range(0, int(BGMusics.size())))];
  s->loop = true;
  s->Play();
}

void SoundManager::ButtonClickSounds() {
  if (AudioSource* s = clickOutput.get(); s && ButtonClick) s->PlayOneShot(ButtonClick);
}

void SoundManager::Start() {
  // The switches the player set last time hold from the first sound on, not only once the
  // settings panel has been opened.
  MuteEffects(engine::Prefs::GetInt(keys::Sound, 0) == 1);
  // A missing key reads as 0, so music is on until the player turns it off.
  MuteMusic(engine::Prefs::GetInt(keys::Music, 0) == 1);
}

void SoundManager::MuteEffects(bool mute) {
  // The two looping outputs are effects too (the win's flourish, stars being spawned).
  for (AudioSource* s : {Own(), toolOutput.get(), clickOutput.get(), winLoop.get(), starLoop.get()})
    if (s) s->mute = mute;
}

void SoundManager::MuteMusic(bool mute) {
  if (AudioSource* s = musicOutput.get()) s->mute = mute;
}

void SoundManager::SoundOff(bool val) {
  // True means off and stores 1. New_SoundManager::SetSoundSetting writes the same key but takes
  // true as on.
  engine::Prefs::SetInt(keys::Sound, val ? 1 : 0);
  engine::Prefs::Save();
  MuteEffects(val);
}

void SoundManager::MusicOff(bool val2) {
  engine::Prefs::SetInt(keys::Music, val2 ? 1 : 0);
  engine::Prefs::Save();
  // The track is muted, not stopped, so switching back on needs no new call to PlayBGSounds.
  MuteMusic(val2);
}

}  // namespace game
