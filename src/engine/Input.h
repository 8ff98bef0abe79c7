#pragma once
#include <deque>

#include "engine/Math.h"

namespace engine {

// The primary pointer: the first touch or the left mouse button. Screen pixels, origin at
// the top-left of the drawing surface, y down.
class Input {
 public:
  enum class Kind { Press, Move, Release };
  struct Event {
    Kind kind;
    Vec2 pos;
  };

  // Fed by the platform or the runner at any time; consumed in the input phase.
  static void Queue(Kind k, Vec2 screenPos);
  // Input phase: takes queued events until a second press or release would fall in the same
  // frame, so a fast click still shows as a press frame and a release frame.
  static void BeginFrame();
  static void Reset();
  // The phone's back key (Escape on a keyboard): queued like the pointer, seen for one frame.
  static void QueueBack();
  static bool backPressed;  // pressed this frame
  // The designer's reload key (F5 in a window): re-read the running scene's data files.
  static void QueueReload();
  static bool reloadPressed;  // pressed this frame

  static bool pointerDown;       // pressed this frame
  static bool pointerUp;         // released this frame
  static bool pointerHeld;       // held now
  static Vec2 pointerPosition;   // last known position
  static bool pointerMoved;      // moved this frame

  static bool GetMouseButtonDown(int b) { return b == 0 && pointerDown; }
  static bool GetMouseButtonUp(int b) { return b == 0 && pointerUp; }
  static bool GetMouseButton(int b) { return b == 0 && pointerHeld; }
  static Vec2 mousePosition() { return pointerPosition; }

  // This frame's events in order, for the event system.
  static const std::deque<Event>& FrameEvents();
};

}  // namespace engine
