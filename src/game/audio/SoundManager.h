#pragma once
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

// The effects sound manager: button clicks, numbered tool sounds, random sounds and the
// menu music. Its own output plays random sounds; children 0..4 carry the music, tool,
// click and two looping outputs. One for the whole run.
class SoundManager : public engine::Component {
  SP_COMPONENT(SoundManager)
 public:
  static inline engine::Ref<SoundManager> Instance;
  std::vector<std::shared_ptr<engine::AudioClip>> RandomSound;
  std::vector<std::shared_ptr<engine::AudioClip>> ToolSoundClips;
  std::vector<std::shared_ptr<engine::AudioClip>> BGMusics;
  std::shared_ptr<engine::AudioClip> ButtonClick;

  void Awake() override;
  void Start() override;

  void PlayRandomSound(int i);
  void PlayToolSounds(int i);
  void PlayBGSounds();
  void ButtonClickSounds();
  void SoundOff(bool val);
  void MusicOff(bool val2);

  // The outputs only; the stored switches are written by SoundOff and MusicOff.
  void MuteEffects(bool mute);
  void MuteMusic(bool mute);

  engine::AudioSource* Own() const;
  engine::AudioSource* Child(int i) const;  // the output of child i, or null
};

}  // namespace game
