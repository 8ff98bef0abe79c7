#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Ref.h"

namespace engine {

class AudioSource;

// A mono clip from raw samples (-1..1), for sounds made at start-up.
std::shared_ptr<AudioClip> MakeAudioClip(const std::string& name, std::vector<float> samples,
                                         int sampleRate = 44100);

// Leaves quiet signals untouched and bends everything above the knee smoothly towards
// ±1, so that many voices at once saturate instead of wrapping or cracking.
float SoftClip(float x);

// Mixes the voices of the world's audio sources into float stereo. Everything runs on the
// main thread: the frame advances the mixer by the time that passed (see AudioSystem).
//
// A voice belongs to a source and follows the source's volume, pitch, mute, loop and pause
// as they are at each render; it ends with its clip, with Stop, or when the source is gone.
// A source has at most one main voice (Play) and any number of one-shots over it. Muted
// voices, and everything under master mute, still advance: a muted sound ends on time.
class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  float masterVolume = 1;   // 0..1, before the soft clip
  bool masterMute = false;  // silence; play positions still advance

  void PlayMain(AudioSource* source);  // restarts the main voice from the source's clip
  void PlayOneShot(AudioSource* source, std::shared_ptr<AudioClip> clip, float volumeScale);
  void Stop(const AudioSource* source);  // every voice of the source
  bool HasMain(const AudioSource* source) const;
  double MainTime(const AudioSource* source) const;  // seconds into the main voice's clip, 0 when none
  void SeekMain(const AudioSource* source, double seconds);
  int VoiceCount() const;  // voices still sounding or waiting (paused)

  // Mixes `frames` frames onto the internal buffer.
  void Render(int frames);
  // Advances every voice by `frames` without mixing, as when no device listens.
  void Skip(int frames);
  // The samples rendered since the last call, interleaved stereo.
  std::vector<float> TakeSamples();
  int BufferedFrames() const { return int(_buffer.size() / kChannels); }
  int64_t framesAdvanced() const { return _advanced; }

 private:
  struct Voice {
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    double pos = 0;  // in clip samples
    float volumeScale = 1;
    bool main = false;
    bool done = false;
  };
  void Advance(Voice& v, int frames, float* mix);  // mix null: advance only
  Voice* FindMain(const AudioSource* s);
  const Voice* FindMain(const AudioSource* s) const;

  std::vector<Voice> _voices;
  std::vector<float> _buffer;
  int64_t _advanced = 0;
};

}  // namespace engine
