/*
 * Turns elapsed real time into whole mixer frames and feeds them to the output, or only advances
 * the voices when there is none.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = World::RegisterDefaultSystem([](World& w) { w.Get<AudioSystem>(); });
}  // namespace

void AudioSystem::AfterFrame() { Advance(Time::unscaledDeltaTime); }

void AudioSystem::Advance(double realSeconds) {
  // 10.1 ms is 445.41 frames: 445 fall due now, and 0.41 is carried into the next call.
  double exact = std::max(0.0, realSeconds) * AudioMixer::kSampleRate + _carry;
  double whole = std::floor(exact);
  _carry = exact - whole;
  int due = int(std::min(whole, double(1 << 30)));
  if (_output && _output->Gone()) _output.reset();
  if (!_output) {
    _mixer.Skip(due);
    return;
  }
  int queued = std::max(0, _output->QueuedFrames());
  int room = std::max(0, kQueueLimitFrames - queued);
  // With 8500 queued and 735 due, room is 320: those are rendered and the other 415 only skipped.
  int render = std::min(std::max(due, kQueueTargetFrames - queued), room);
  _mixer.Render(render);
  _mixer.Skip(due - render);
  auto samples = _mixer.TakeSamples();  // also anything rendered outside the frame
  int frames = int(samples.size() / AudioMixer::kChannels);
  if (frames > 0) _output->Queue(samples.data(), frames);
}

}  // namespace engine
