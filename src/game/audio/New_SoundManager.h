/*
 * Declares a sound manager whose switches and volumes are static and live in Prefs, so they can be
 * read without an instance, while playing and muting need the component and its outputs.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

// The newer sound manager: five outputs and a table from tool sound to clip. It follows the
// settings panel's switches: "Sound" and "Music" are off when stored as 1.
class New_SoundManager : public engine::Component {
  SP_COMPONENT(New_SoundManager)
 public:
  // Not interchangeable with ToolSound of the other manager: 1 is Star here and Pick there. A new
  // value also needs a case in ToolName.
  enum class ToolsSound : int { LayerPop = 0, Star = 1, LevelComplete = 2, Lose = 3, ComboFinish = 4 };
  struct Clip {
    ToolsSound tools = ToolsSound::LayerPop;
    std::shared_ptr<engine::AudioClip> clip;
  };

  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::AudioSource> music;
  engine::Ref<engine::AudioSource> toolAudioSource;
  engine::Ref<engine::AudioSource> loopAudioSource;
  engine::Ref<engine::AudioSource> pageTurn;
  // The list as set on the component. Awake copies it into toolSoundDict, which the play methods
  // search, so a later change to the list does not reach them.
  std::vector<Clip> toolSounds;
  std::map<ToolsSound, std::shared_ptr<engine::AudioClip>> toolSoundDict;
  // Set by the first manager to wake; later ones destroy themselves.
  static inline engine::Ref<New_SoundManager> Instance;

  static bool Sound();
  static void SetSoundSetting(bool on);
  static bool Music();
  static void SetMusicSetting(bool on);
  static float SoundVolume();
  static float MusicVolume();

  void Awake() override;
  void Start() override;

  void SetSound();
  void SetMusic();
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  void PlayBgMusic();
  void Click();
  void SoundReciprocal();
  void MusicReciprocal();
  void PageTurn();
  void PlayOneShotTool(ToolsSound tool);
  void PlayOnShotTool(std::shared_ptr<engine::AudioClip> clip);
  void PlayVoiceOver(std::shared_ptr<engine::AudioClip> clip);
  void PlayLoopSource(ToolsSound tool);
  void PlayLoopSource();
  void StopLoopAudioSource();
  void StopToolSound();

  static const char* ToolName(ToolsSound t);
};

}  // namespace game
