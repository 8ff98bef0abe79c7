/*
 * Plays music and effects through the audio outputs set on it and keeps the player's switches and
 * volumes in Prefs. Awake keeps one instance across scenes and builds toolSoundDict from
 * toolSounds; Start then brings the outputs in line with the stored values and starts the music.
 * Effects ask the stored switch at the moment of play, while music is silenced by its mute flag.
 * Changing a switch touches Prefs alone, so SetSound or SetMusic has to run afterwards to update
 * the mute flags.
 */
#include "game/audio/New_SoundManager.h"


#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/GlobalValues.h"

namespace engine {
// Tells the engine's reflection how to handle a Clip record. It has to stand before Reflect, which
// registers toolSounds, a vector of these records.
template <>
struct FieldTraits<game::New_SoundManager::Clip> {
  static Json ToJson(const game::New_SoundManager::Clip& c) {
    // The tool is written by name rather than number, and a record without a clip gives a JSON
    // null instead of reading through an empty pointer.
    return Json{{"tools", game::New_SoundManager::ToolName(c.tools)}, {"clip", c.clip ? Json(c.clip->name) : Json(nullptr)}};
  }
  // Refuses any text and leaves the record as it was, so a Clip cannot be set from a string.
  static bool FromText(const std::string&, game::New_SoundManager::Clip&) { return false; }
  static void Remap(game::New_SoundManager::Clip&, const Remapper&) {}
};
}  // namespace engine

namespace game {
using engine::Prefs;

SP_DEFINE_COMPONENT(New_SoundManager, engine::Component)
void New_SoundManager::Reflect(engine::TypeBuilder<New_SoundManager>& t) {
  t.Field("click", &New_SoundManager::click)
      .Field("music", &New_SoundManager::music)
      .Field("toolAudioSource", &New_SoundManager::toolAudioSource)
      .Field("loopAudioSource", &New_SoundManager::loopAudioSource)
      .Field("pageTurn", &New_SoundManager::pageTurn)
      .Field("toolSounds", &New_SoundManager::toolSounds)
      .Computed("toolSoundDict", [](const New_SoundManager& m) {
        engine::Json o = engine::Json::object();
        // An entry whose clip is empty still shows up, with null as its value, so it can be told
        // from a tool that has no entry.
        for (auto& [k, v] : m.toolSoundDict) o[ToolName(k)] = v ? engine::Json(v->name) : engine::Json(nullptr);
        return o;
      })
      .Computed("Sound", [](const New_SoundManager&) { return engine::Json(Sound()); })
      .Computed("Music", [](const New_SoundManager&) { return engine::Json(Music()); })
      .Computed("SoundVolume", [](const New_SoundManager&) { return engine::Json(SoundVolume()); })
      .Computed("MusicVolume", [](const New_SoundManager&) { return engine::Json(MusicVolume()); });
  // PlayLoopSource has two overloads; the lambda below picks the one without an argument.
  t.Op("SetSound", &New_SoundManager::SetSound)
      .Op("SetMusic", &New_SoundManager::SetMusic)
      .Op("SetSoundVolume", &New_SoundManager::SetSoundVolume)
      .Op("SetMusicVolume", &New_SoundManager::SetMusicVolume)
      .Op("PlayBgMusic", &New_SoundManager::PlayBgMusic)
      .Op("Click", &New_SoundManager::Click)
      .Op("SoundReciprocal", &New_SoundManager::SoundReciprocal)
      .Op("MusicReciprocal", &New_SoundManager::MusicReciprocal)
      .Op("PageTurn", &New_SoundManager::PageTurn)
      .Op("StopLoopAudioSource", &New_SoundManager::StopLoopAudioSource)
      .Op("StopToolSound", &New_SoundManager::StopToolSound)
      .Op0("PlayLoopSource", [](New_SoundManager& m) { m.PlayLoopSource(); })
      .Op("PlayOneShotTool", static_cast<void (New_SoundManager::*)(ToolsSound)>(&New_SoundManager::PlayOneShotTool));
}

const char* New_SoundManager::ToolName(ToolsSound t) {
  switch (t) {
    case ToolsSound::LayerPop: return "LayerPop";
    case ToolsSound::Star: return "Star";
    case ToolsSound::LevelComplete: return "LevelComplete";
    case ToolsSound::Lose: return "Lose";
    case ToolsSound::ComboFinish: return "ComboFinish";
  }
  // Reached when a number outside the enum was cast to ToolsSound. A new enum value needs its own
  // case above, or it is reported as "?" too.
  return "?";
}

// "Sound" and "Music" hold what the settings panel stores: 1 for off, 0 (or nothing) for on.
// Reading them any other way would play effects exactly when the player switched them off.
bool New_SoundManager::Sound() { return Prefs::GetInt(keys::Sound, 0) != 1; }
// The stored value is the reverse of the argument: SetSoundSetting(true) writes 0, which Sound()
// reads back as on.
void New_SoundManager::SetSoundSetting(bool on) { Prefs::SetInt(keys::Sound, on ? 0 : 1); }
bool New_SoundManager::Music() { return Prefs::GetInt(keys::Music, 0) != 1; }
void New_SoundManager::SetMusicSetting(bool on) { Prefs::SetInt(keys::Music, on ? 0 : 1); }
// With nothing stored yet the volume is full, 1.
float New_SoundManager::SoundVolume() { return Prefs::GetFloat(keys::SoundVolume, 1); }
float New_SoundManager::MusicVolume() { return Prefs::GetFloat(keys::MusicVolume, 1); }

void New_SoundManager::Awake() {
  // A second manager, such as one brought in by a later scene, removes its own object and leaves
  // before it can replace Instance or the table.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  toolSoundDict.clear();
  for (auto& c : toolSounds) toolSoundDict[c.tools] = c.clip;  // a later record wins
}

void New_SoundManager::Start() {
  SetSound();
  SetMusic();
  // Reads the stored volume and hands it back to the setter, which passes it to the outputs. On a
  // first run this also writes the default 1 into Prefs.
  SetSoundVolume(SoundVolume());
  SetMusicVolume(MusicVolume());
}

void New_SoundManager::SetSound() {
  // The other effect outputs need no mute here, because the methods that play them ask Sound()
  // first.
  if (click) click->mute = !Sound();
}
void New_SoundManager::SetMusic() {
  if (!music) return;
  music->mute = !Music();
  // Play is called even when the music is switched off; the mute set just before keeps it silent.
  music->Play();
}
void New_SoundManager::SetSoundVolume(float volume) {
  Prefs::SetFloat(keys::SoundVolume, volume);
  if (toolAudioSource) toolAudioSource->volume = volume;
  if (click) click->volume = volume;
}
void New_SoundManager::SetMusicVolume(float volume) {
  Prefs::SetFloat(keys::MusicVolume, volume);
  // Music plays at half the chosen volume: a setting of 0.8 is stored as 0.8 but reaches the
  // output as 0.4. MusicVolume() returns the stored figure, so the halving does not add up when
  // Start feeds it back.
  if (music) music->volume = volume * 0.5f;
}
void New_SoundManager::PlayBgMusic() {
  if (music) music->Play();
}
void New_SoundManager::Click() {
  if (Sound() && click) click->Play();
}
// Flips the stored switch: 0 reads as on, so SetSoundSetting(false) stores 1, and the next call
// stores 0 again.
void New_SoundManager::SoundReciprocal() { SetSoundSetting(!Sound()); }
void New_SoundManager::MusicReciprocal() { SetMusicSetting(!Music()); }
void New_SoundManager::PageTurn() {
  if (Sound() && pageTurn) pageTurn->Play();
}

void New_SoundManager::PlayOneShotTool(ToolsSound tool) {
  // Tested before the lookup, so a missing entry is not logged while sound is off.
  if (!Sound()) return;
  auto it = toolSoundDict.find(tool);
  if (it == toolSoundDict.end()) {
    // The scene designer's hint; the trailing blank is part of it. It goes to the log, not
    // to standard output, which belongs to the automation runner's answers.
    engine::Log::Debug(std::string("The ") + ToolName(tool) + " is not present in Dictionary. Add from Inspector ");
    return;
  }
  // A tool that is listed with an empty clip stays silent and logs nothing.
  if (toolAudioSource && it->second) toolAudioSource->PlayOneShot(it->second);
}

void New_SoundManager::PlayOnShotTool(std::shared_ptr<engine::AudioClip> clip) {
  if (!Sound() || !toolAudioSource) return;
  // Unlike PlayOneShotTool, this puts the clip on the output itself and skips the table, so the
  // caller can play a clip that has no ToolsSound.
  toolAudioSource->clip = std::move(clip);
  toolAudioSource->Play();
}
void New_SoundManager::PlayVoiceOver(std::shared_ptr<engine::AudioClip> clip) {
  if (!Sound() || !pageTurn) return;
  pageTurn->clip = std::move(clip);
  pageTurn->Play();
}
void New_SoundManager::PlayLoopSource(ToolsSound tool) {
  if (!Sound() || !loopAudioSource) return;
  auto it = toolSoundDict.find(tool);
  loopAudioSource->clip = it == toolSoundDict.end() ? nullptr : it->second;
  // Play is skipped while the loop is running, so repeated calls do not start it over.
  if (!loopAudioSource->isPlaying()) loopAudioSource->Play();
}
void New_SoundManager::PlayLoopSource() {
  // Plays whatever clip the loop output already holds; the overload with a tool is the one that
  // chooses it.
  if (Sound() && loopAudioSource && !loopAudioSource->isPlaying()) loopAudioSource->Play();
}
void New_SoundManager::StopLoopAudioSource() {
  // Stopping does not ask Sound(), so a loop begun before the switch was turned off can still be
  // ended.
  if (loopAudioSource) loopAudioSource->Stop();
}
void New_SoundManager::StopToolSound() {
  if (toolAudioSource) toolAudioSource->Stop();
}

}  // namespace game
