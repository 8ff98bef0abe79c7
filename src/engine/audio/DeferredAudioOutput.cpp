/*
 * Runs the opener on a worker thread and stands in for the device until it has answered. Queue,
 * QueuedFrames and Gone first call Settle, which takes over the worker's result once and passes on
 * the held samples; from then on a device that opened is fed directly.
 */
#include "engine/audio/DeferredAudioOutput.h"

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

DeferredAudioOutput::DeferredAudioOutput(Opener open) {
  _worker = std::thread([this, open = std::move(open)] {
    std::string err;
    std::shared_ptr<AudioOutput> dev = open ? open(err) : nullptr;
    if (!dev && err.empty()) err = "no sound: the device did not open";
    _opened = std::move(dev);
    _openError = std::move(err);
    // Pairs with the acquire in Settle: the result members are not atomic, so they must be written
    // before this store.
    _done.store(true, std::memory_order_release);
  });
}

DeferredAudioOutput::~DeferredAudioOutput() {
  if (_worker.joinable()) _worker.join();
}

void DeferredAudioOutput::Settle() const {
  if (_settled || !_done.load(std::memory_order_acquire)) return;
  auto* self = const_cast<DeferredAudioOutput*>(this);
  if (self->_worker.joinable()) self->_worker.join();
  _settled = true;
  _device = std::move(self->_opened);
  if (!_device) {
    Log::Error(_openError);
    _held.clear();
    _held.shrink_to_fit();
    return;
  }
  if (!_held.empty()) _device->Queue(_held.data(), int(_held.size() / AudioMixer::kChannels));
  _held.clear();
  _held.shrink_to_fit();
}

void DeferredAudioOutput::Queue(const float* interleaved, int frames) {
  Settle();
  if (frames <= 0) return;
  // After a failed open neither branch applies, and the samples are dropped.
  if (_device) {
    _device->Queue(interleaved, frames);
  } else if (!_settled) {
    _held.insert(_held.end(), interleaved, interleaved + size_t(frames) * AudioMixer::kChannels);
  }
}

int DeferredAudioOutput::QueuedFrames() const {
  Settle();
  if (_device) return _device->QueuedFrames();
  return int(_held.size() / AudioMixer::kChannels);
}

bool DeferredAudioOutput::Gone() const {
  Settle();
  return _settled && !_device;
}

std::shared_ptr<AudioOutput> DeferredAudioOutput::TakeDevice() {
  // After the join _done is set, so Settle cannot leave the result behind.
  if (_worker.joinable()) _worker.join();
  Settle();
  return std::move(_device);
}

}  // namespace engine
