#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace platform {

// The sound card through SDL's queued audio: the mixer hands over interleaved float stereo
// every frame and SDL plays it out. Not used headless, where the mixer only advances.
class SdlAudioOutput : public engine::AudioOutput {
 public:
  // Null with err set when no device can be opened (the game then plays silent).
  static std::shared_ptr<SdlAudioOutput> Open(std::string& err);
  ~SdlAudioOutput() override;

  void Queue(const float* interleaved, int frames) override;
  int QueuedFrames() const override;

 private:
  explicit SdlAudioOutput(SDL_AudioDeviceID dev) : _dev(dev) {}
  SDL_AudioDeviceID _dev;
};

}  // namespace platform
