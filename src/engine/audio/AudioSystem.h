#pragma once
#include <memory>

#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

// The world's sound: one mixer for every audio source, advanced once per frame (after
// destroys and scene loads) by the real time that passed, whatever the time scale.
//
// Without an output (headless) the voices only advance, so a clip is playing for exactly its
// length in frames. With an output, each frame hands over at least the frames that are due,
// more when the device's queue runs below kQueueTargetFrames, and never lets the queue grow
// past kQueueLimitFrames (a stalled device loses sound rather than falling behind).
class AudioSystem : public WorldSystem {
 public:
  static constexpr int kQueueTargetFrames = AudioMixer::kSampleRate / 20;  // 50 ms
  static constexpr int kQueueLimitFrames = AudioMixer::kSampleRate / 5;    // 200 ms

  AudioMixer& mixer() { return _mixer; }
  void SetOutput(std::shared_ptr<AudioOutput> out) { _output = std::move(out); }
  AudioOutput* output() const { return _output.get(); }
  std::shared_ptr<AudioOutput> TakeOutput() { return std::move(_output); }

  void Advance(double realSeconds);
  void AfterFrame() override;

 private:
  AudioMixer _mixer;
  std::shared_ptr<AudioOutput> _output;
  double _carry = 0;  // fraction of a frame left over from earlier frames
};

}  // namespace engine
