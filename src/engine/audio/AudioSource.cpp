/*
 * Turns a component's playback calls into requests to the mixer of its world, looked up afresh on
 * each call. The source itself keeps only its settings and the pause flag; whether a main voice
 * exists and how far it has got is asked of the mixer. Enabling may start the clip, while
 * disabling and destroying both end in Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

SP_DEFINE_COMPONENT(AudioSource, Component)
void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Computed("isPlaying", [](const AudioSource& s) { return Json(s.isPlaying()); })
      .Computed("time", [](const AudioSource& s) { return Json(s.time()); });
  t.Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("PlayOneShot", &AudioSource::PlayOneShot);
}

namespace {
// Null for a source that is on no object; requests then do nothing, and the main voice reads as
// not playing, at time 0.
AudioMixer* MixerOf(const AudioSource& s) {
  if (!s.gameObject()) return nullptr;
  return &s.gameObject()->world().Get<AudioSystem>().mixer();
}
}  // namespace

// A copy has the settings, not the sound: nothing of the original's playback carries over.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake) {}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Debug("Can not play a disabled audio source on '" + name() + "'");
    return;
  }
  // The flag belongs to the source, not to a voice, so without this a restart after Pause would
  // begin paused.
  _paused = false;
  if (auto* m = MixerOf(*this)) m->PlayMain(this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Debug("Can not play a disabled audio source on '" + name() + "'");
    return;
  }
  // The pause flag is left alone here: a one-shot asked of a paused source waits with the rest.
  if (auto* m = MixerOf(*this)) m->PlayOneShot(this, std::move(oneShot), volumeScale);
}

void AudioSource::Stop() {
  _paused = false;
  if (auto* m = MixerOf(*this)) m->Stop(this);
}

void AudioSource::Pause() { _paused = true; }
void AudioSource::UnPause() { _paused = false; }

// A paused main voice still exists in the mixer, so the flag has to be looked at too.
bool AudioSource::isPlaying() const {
  auto* m = MixerOf(*this);
  return !_paused && m && m->HasMain(this);
}

double AudioSource::time() const {
  auto* m = MixerOf(*this);
  return m ? m->MainTime(this) : 0.0;
}

void AudioSource::SetTime(double seconds) {
  if (auto* m = MixerOf(*this)) m->SeekMain(this, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
