/*
 * Plays the mixer's float frames by pushing them into an SDL device queue. Opening and closing can
 * each be moved to a worker thread, with a deferred output standing in until the device exists.
 * The device lives as long as the output object, whose destructor closes it.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include "engine/audio/AudioMixer.h"

namespace platform {

namespace {
constexpr int kBytesPerFrame = engine::AudioMixer::kChannels * int(sizeof(float));
}

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& err) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = engine::AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = engine::AudioMixer::kChannels;
  want.samples = 1024;
  // No changes allowed: SDL converts, so the mixer's format is always what the queue takes.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    err = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  // SDL opens a device paused; until this call nothing queued would play.
  SDL_PauseAudioDevice(dev, 0);
  return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(dev));
}

std::shared_ptr<engine::DeferredAudioOutput> SdlAudioOutput::OpenInBackground() {
  return std::make_shared<engine::DeferredAudioOutput>([](std::string& err) -> std::shared_ptr<engine::AudioOutput> {
    return Open(err);
  });
}

std::thread SdlAudioOutput::CloseInBackground(std::shared_ptr<engine::AudioOutput> out, std::atomic<bool>& done) {
  // Silence now where the device is already there; one still opening is waited for on the
  // worker, as is the close itself.
  auto* deferred = dynamic_cast<engine::DeferredAudioOutput*>(out.get());
  if (deferred && deferred->Ready()) {
    out = deferred->TakeDevice();
    deferred = nullptr;
  }
  if (auto* sdl = dynamic_cast<SdlAudioOutput*>(out.get())) {
    SDL_PauseAudioDevice(sdl->_dev, 1);
    SDL_ClearQueuedAudio(sdl->_dev);
  }
  // The worker owns `out`, which keeps `deferred` valid until TakeDevice has returned. `done` is
  // captured by reference and must outlive the thread.
  return std::thread([out = std::move(out), deferred, &done]() mutable {
    if (deferred) out = deferred->TakeDevice();
    // Dropping the last reference runs the blocking device close here, before the audio subsystem
    // is shut down.
    out.reset();
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    done.store(true, std::memory_order_release);
  });
}

SdlAudioOutput::~SdlAudioOutput() { SDL_CloseAudioDevice(_dev); }

void SdlAudioOutput::Queue(const float* interleaved, int frames) {
  if (frames > 0) SDL_QueueAudio(_dev, interleaved, Uint32(frames) * kBytesPerFrame);
}

// SDL counts bytes, so this divides back: at 8 bytes a frame, 8192 queued bytes are 1024 frames.
int SdlAudioOutput::QueuedFrames() const { return int(SDL_GetQueuedAudioSize(_dev) / kBytesPerFrame); }

}  // namespace platform
