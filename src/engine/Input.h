#pragma once
#include <deque>

#include "engine/Math.h"
#include "engine/StateField.h"

namespace engine {

enum class InputKind { Press, Move, Release };
struct InputEvent {
  InputKind kind;
  Vec2 pos;
};

// One run's pointer and back key: what is queued for the coming frames and what this frame
// took. A world owns the input of the run it plays, as it owns its clock.
struct InputState {
  std::deque<InputEvent> queue, frame;
  int backQueued = 0;
  bool backPressed = false;  // pressed this frame
  bool reloadQueued = false;
  bool reloadPressed = false;  // pressed this frame
  bool pointerDown = false;  // pressed this frame
  bool pointerUp = false;    // released this frame
  bool pointerHeld = false;  // held now
  Vec2 pointerPosition{0, 0};  // last known position, screen pixels
  bool pointerMoved = false;   // moved this frame
};

// The input Input shows: the current world's, or with no world the process's own.
InputState& CurrentInput();
// Shows `input` from now on (null: the process's own). Worlds call it as they come and go.
void ShowInput(InputState* input);

// A field of the input in use, read and written as the plain value it holds.
template <typename T, T InputState::*Field>
using InputField = StateField<InputState, CurrentInput, T, Field>;

class Input {
 public:
  using Kind = InputKind;
  using Event = InputEvent;

  static void Queue(Kind k, Vec2 screenPos);
  static void BeginFrame();
  static void Reset();
  static void QueueBack();
  static inline InputField<bool, &InputState::backPressed> backPressed;  // pressed this frame
  // The designer's reload key (F5 in a window): re-read the running scene's data files.
  static void QueueReload();
  static inline InputField<bool, &InputState::reloadPressed> reloadPressed;  // pressed this frame

  static inline InputField<bool, &InputState::pointerDown> pointerDown;        // pressed this frame
  static inline InputField<bool, &InputState::pointerUp> pointerUp;            // released this frame
  static inline InputField<bool, &InputState::pointerHeld> pointerHeld;        // held now
  static inline InputField<Vec2, &InputState::pointerPosition> pointerPosition;  // last known position
  static inline InputField<bool, &InputState::pointerMoved> pointerMoved;      // moved this frame

  static bool GetMouseButtonDown(int b) { return b == 0 && pointerDown; }
  static bool GetMouseButtonUp(int b) { return b == 0 && pointerUp; }
  static bool GetMouseButton(int b) { return b == 0 && pointerHeld; }
  static Vec2 mousePosition() { return pointerPosition; }

  static const std::deque<Event>& FrameEvents();
};

}  // namespace engine
