#pragma once
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

// The tool sounds by what they mark; the value is the clip's place in ToolSoundClips (and
// the argument a scene's binding passes to PlayToolSounds).
enum class ToolSound {
  Drop = 0,           // an item or bottle set down
  Pick = 1,
  LevelComplete = 2,  // a goods level won
  Lose = 3,
  Unlock = 4,
  TripleClear = 5,    // three of a kind popping
  Freeze = 6,
  Shuffle = 7,
  Hammer = 8,
  Coin = 9,           // a purchase paid
  Tick = 10,          // a refused press
  RewardStar = 11,
  WinStep = 12,       // each step of a win's flourish
  BottlePlace = 13,
  RackStep = 14,      // a rack clearing
  Count
};

// The effects sound manager: button clicks, tool sounds, random sounds and the menu music.
// Its own output plays random sounds; the builder hands it the music, tool, click and two
// looping outputs. One for the whole run.
class SoundManager : public engine::Component {
  SP_COMPONENT(SoundManager)
 public:
  static inline engine::Ref<SoundManager> Instance;
  std::vector<std::shared_ptr<engine::AudioClip>> RandomSound;
  std::vector<std::shared_ptr<engine::AudioClip>> ToolSoundClips;
  std::vector<std::shared_ptr<engine::AudioClip>> BGMusics;
  std::shared_ptr<engine::AudioClip> ButtonClick;
  engine::Ref<engine::AudioSource> musicOutput;
  engine::Ref<engine::AudioSource> toolOutput;
  engine::Ref<engine::AudioSource> clickOutput;
  engine::Ref<engine::AudioSource> winLoop;   // the win's flourish
  engine::Ref<engine::AudioSource> starLoop;  // stars being spawned

  void Awake() override;
  void Start() override;

  void PlayRandomSound(int i);
  void PlayToolSounds(ToolSound sound);
  void PlayBGSounds();
  void ButtonClickSounds();
  void SoundOff(bool val);
  void MusicOff(bool val2);

  // The outputs only; the stored switches are written by SoundOff and MusicOff.
  void MuteEffects(bool mute);
  void MuteMusic(bool mute);

  engine::AudioSource* Own() const;
};

}  // namespace game
