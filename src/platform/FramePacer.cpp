#include "platform/FramePacer.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

FramePacer::FramePacer(int refreshHz)
    : _period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : 60)))) {}

FramePacer::Clock::duration FramePacer::Plan(Clock::time_point frameStart, Clock::time_point now, bool presented,
                                             bool touched) {
  if (touched || !_started) _lastTouch = now;
  _started = true;
  _idle = now - _lastTouch >= std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFullRateSeconds));
  const int frames = _idle ? kIdleDivider : 1;
  Clock::time_point due;
  if (presented) {
    if (frames == 1) return Clock::duration::zero();  // the display's own wait paced this frame
    // Start the next frame half a frame before its refresh, so that its present lands on it.
    due = now + _period * (frames - 1) - _period / 2;
  } else {
    due = frameStart + _period * frames;
  }
  return std::max(Clock::duration::zero(), due - now);
}

void FramePacer::Wait(Clock::duration wait) {
  const auto start = Clock::now();
  const auto until = start + wait, earliest = start + std::min(wait, _period / 2);
  for (;;) {
    const auto now = Clock::now();
    if (now >= until) break;
    const int ms = int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
    // Peeks only: the event stays queued for the next frame's poll.
    if (SDL_WaitEventTimeout(nullptr, ms) == 1) {
      const auto after = Clock::now();
      if (after < earliest) SDL_Delay(Uint32(std::chrono::ceil<std::chrono::milliseconds>(earliest - after).count()));
      break;
    }
  }
}

void FramePacer::AfterFrame(bool presented, bool touched) {
  Wait(Plan(_frameStart, Clock::now(), presented, touched));
  _frameStart = Clock::now();
}

}  // namespace platform
