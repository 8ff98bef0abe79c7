#include "engine/Input.h"

#include <utility>

#include "engine/World.h"

namespace engine {
namespace {
InputState g_processInput;
InputState* g_shown = &g_processInput;

// Takes the frame's pointer events at the start of every frame, before the event system.
struct InputFrame : WorldSystem {
  void InputPhase() override { Input::BeginFrame(); }
  bool RunsWhileSuspended() const override { return true; }
};
const bool kSystem = World::RegisterDefaultSystem([](World& w) { w.Get<InputFrame>(); });
}  // namespace

InputState& CurrentInput() { return *g_shown; }
void ShowInput(InputState* input) { g_shown = input ? input : &g_processInput; }

void Input::QueueReload() { CurrentInput().reloadQueued = true; }

void Input::QueueBack() { ++CurrentInput().backQueued; }

void Input::Queue(Kind k, Vec2 p) { CurrentInput().queue.push_back({k, p}); }

void Input::BeginFrame() {
  InputState& in = CurrentInput();
  in.pointerDown = in.pointerUp = in.pointerMoved = false;
  // One back press per frame, so two quick presses close two panels, not one.
  in.backPressed = in.backQueued > 0;
  if (in.backPressed) --in.backQueued;
  in.reloadPressed = std::exchange(in.reloadQueued, false);
  in.frame.clear();
  while (!in.queue.empty()) {
    Event e = in.queue.front();
    if ((e.kind == Kind::Press && (in.pointerDown || in.pointerUp)) || (e.kind == Kind::Release && in.pointerUp)) break;
    in.queue.pop_front();
    if (e.kind == Kind::Press && in.pointerHeld) continue;  // a second press without release
    if (e.kind == Kind::Release && !in.pointerHeld) continue;
    in.pointerPosition = e.pos;
    in.frame.push_back(e);
    switch (e.kind) {
      case Kind::Press: in.pointerDown = in.pointerHeld = true; break;
      case Kind::Release: in.pointerUp = true; in.pointerHeld = false; break;
      case Kind::Move: in.pointerMoved = true; break;
    }
  }
}

void Input::Reset() { CurrentInput() = InputState{}; }

const std::deque<Input::Event>& Input::FrameEvents() { return CurrentInput().frame; }
}  // namespace engine
