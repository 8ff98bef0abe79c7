#pragma once
#include <chrono>

namespace platform {

// Keeps the window's loop on the display's beat when frames are skipped (nothing waits for
// vsync then), and lets the game breathe at a lower rate once the player has left it alone:
// ambient motion at half the display's rate still looks smooth, while drags and what a touch
// sets off run at the full rate. Waiting ends early when input arrives.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames per idle frame once the player has not touched the game for a while.
  static constexpr int kIdleDivider = 2;
  // How long after the last touch the full rate holds.
  static constexpr double kFullRateSeconds = 3.0;

  // `refreshHz`: the display's rate (0 or less: unknown, taken as 60).
  explicit FramePacer(int refreshHz);

  // How long to wait after a frame that began at `frameStart` and ends `now`, from whether it
  // was presented (under vsync that already waited for the display) and whether the player
  // touched the game in it (pressed, moved, released, held, the back key). The start of the
  // run counts as a touch.
  Clock::duration Plan(Clock::time_point frameStart, Clock::time_point now, bool presented, bool touched);
  // Waits as planned: for input, at most `wait`, and never less than a fraction of a frame
  // (a flood of mouse motion must not step the game a thousand times a second).
  void Wait(Clock::duration wait);

  // Plan and Wait; the loop calls this once a frame.
  void AfterFrame(bool presented, bool touched);

  Clock::duration period() const { return _period; }
  bool idle() const { return _idle; }

 private:
  Clock::duration _period;
  Clock::time_point _frameStart = Clock::now();  // when the frame now ending began
  Clock::time_point _lastTouch{};
  bool _started = false;
  bool _idle = false;
};

}  // namespace platform
