#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// A sound device opened on a worker, so that the start does not wait for it. Until the device
// is there, what the mixer hands over is held (the mixer's own queue limit bounds it) and then
// given to the device in order, so the first sounds are heard, only later. A device that fails
// to open logs its reason once and reports itself gone; the mixer then only advances.
//
// Queue, QueuedFrames, Gone and TakeDevice belong to one thread (the main one); the worker only
// runs the opener and publishes its result.
class DeferredAudioOutput : public AudioOutput {
 public:
  using Opener = std::function<std::shared_ptr<AudioOutput>(std::string& err)>;
  explicit DeferredAudioOutput(Opener open);
  ~DeferredAudioOutput() override;  // waits for an opener still at work

  void Queue(const float* interleaved, int frames) override;
  int QueuedFrames() const override;
  bool Gone() const override;

  // True once the opener has finished (either way); never blocks.
  bool Ready() const { return _done.load(std::memory_order_acquire); }
  // Waits for the opener, hands over what is held and returns the device (null if it failed),
  // which this output then no longer uses: for closing it off the main thread.
  std::shared_ptr<AudioOutput> TakeDevice();

 private:
  void Settle() const;  // takes the worker's result once it is published
  std::thread _worker;
  std::atomic<bool> _done{false};
  std::shared_ptr<AudioOutput> _opened;  // written by the worker before _done
  std::string _openError;                // likewise
  mutable bool _settled = false;
  mutable std::shared_ptr<AudioOutput> _device;
  mutable std::vector<float> _held;
};

}  // namespace engine
