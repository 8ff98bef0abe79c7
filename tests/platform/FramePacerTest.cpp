#include <gtest/gtest.h>

#include "platform/FramePacer.h"

using platform::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

namespace {
Clock::duration Ms(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}
}  // namespace

// At 50 Hz (20 ms a frame): a presented frame waited for the display already; a skipped one
// waits out the rest of its frame; once the player has left the game alone for a while,
// every other refresh is used, and a touch brings the full rate back at once.
TEST(FramePacer, WaitsOnlyWhatTheDisplayDidNotAndHalvesTheRateWhenLeftAlone) {
  FramePacer p(50);
  EXPECT_EQ(p.period(), Ms(20));
  const Clock::time_point t0{};
  struct Frame {
    double start, end;  // ms
    bool presented, touched;
    double wait;  // expected, ms
    bool idle;
  };
  const Frame frames[] = {
      {0, 5, false, false, 15, false},         // skipped: the rest of its frame
      {0, 18, true, true, 0, false},           // presented: the display paced it
      {2480, 2500, true, false, 0, false},     // not left alone long enough yet
      {3050, 3100, true, false, 10, true},     // left alone: the refresh after next, half a frame early
      {3100, 3110, false, false, 30, true},    // skipped while left alone: two frames from its start
      {3140, 3145, false, true, 15, false},    // a touch: the full rate at once
      {3150, 3175, false, false, 0, false},    // a frame that overran waits nothing
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.end);
    EXPECT_EQ(p.Plan(t0 + Ms(f.start), t0 + Ms(f.end), f.presented, f.touched), Ms(f.wait));
    EXPECT_EQ(p.idle(), f.idle);
  }
}

TEST(FramePacer, AnUnknownRefreshRateIsTakenAsSixtyHertz) {
  EXPECT_EQ(FramePacer(0).period(), FramePacer(60).period());
  EXPECT_EQ(FramePacer(-5).period(), FramePacer(60).period());
}
