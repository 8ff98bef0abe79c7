#pragma once
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/DeferredAudioOutput.h"

namespace platform {

// The sound card through SDL's queued audio: the mixer hands over interleaved float stereo
// every frame and SDL plays it out. Not used headless, where the mixer only advances.
class SdlAudioOutput : public engine::AudioOutput {
 public:
  // Null with err set when no device can be opened (the game then plays silent).
  static std::shared_ptr<SdlAudioOutput> Open(std::string& err);
  // Open() on a worker, for a start that does not wait for the sound card (it can take tens of
  // milliseconds, and the window needs the main thread meanwhile).
  static std::shared_ptr<engine::DeferredAudioOutput> OpenInBackground();
  // Silences `out` at once, then closes its device and SDL's sound on a worker (closing waits
  // for SDL's audio threads, up to a tenth of a second), setting `done` at the end. Join the
  // thread before SDL_Quit.
  static std::thread CloseInBackground(std::shared_ptr<engine::AudioOutput> out, std::atomic<bool>& done);
  ~SdlAudioOutput() override;

  void Queue(const float* interleaved, int frames) override;
  int QueuedFrames() const override;

 private:
  explicit SdlAudioOutput(SDL_AudioDeviceID dev) : _dev(dev) {}
  SDL_AudioDeviceID _dev;
};

}  // namespace platform
