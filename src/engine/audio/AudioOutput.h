#pragma once

namespace engine {

// Where mixed sound goes: the platform's device, or a capture in tests. Samples are
// interleaved stereo floats at AudioMixer::kSampleRate, in -1..1.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Queue(const float* interleaved, int frames) = 0;
  // Frames handed over but not yet heard; the mixer tops this up every frame.
  virtual int QueuedFrames() const = 0;
  // A device that turned out not to be there (it failed to open): the world lets it go.
  virtual bool Gone() const { return false; }
};

}  // namespace engine
