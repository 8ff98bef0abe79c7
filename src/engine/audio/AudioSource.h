#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace engine {

// A sound output on a scene object. Its main voice plays `clip` (Play restarts it); one-shots
// play over it without stopping it. The fields apply at once, also to what is playing.
// Disabling the component, deactivating or destroying its object stops its voices.
class AudioSource : public Component {
  SP_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);

  std::shared_ptr<AudioClip> clip;
  float volume = 1;          // 0..1
  float pitch = 1;           // playback rate, 1 = as recorded; 0 holds the sound
  bool loop = false;         // the main voice starts over at its end
  bool mute = false;         // silent, but plays on, so it still ends on time
  bool playOnAwake = false;  // play the clip whenever the source becomes enabled

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;  // the main voice is playing (not paused, not ended)
  bool isPaused() const { return _paused; }
  double time() const;     // seconds into the main voice's clip
  void SetTime(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool _paused = false;
};

}  // namespace engine
