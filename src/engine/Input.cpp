#include "engine/Input.h"

#include <utility>

#include "engine/World.h"

namespace engine {
namespace {
std::deque<Input::Event> g_queue, g_frame;
int g_backQueued = 0;
bool g_reloadQueued = false;

// Takes the frame's pointer events at the start of every frame, before the event system.
struct InputFrame : WorldSystem {
  void InputPhase() override { Input::BeginFrame(); }
  bool RunsWhileSuspended() const override { return true; }
};
const bool kSystem = World::RegisterDefaultSystem([](World& w) { w.Get<InputFrame>(); });
}
bool Input::pointerDown = false, Input::pointerUp = false, Input::pointerHeld = false, Input::pointerMoved = false;
Vec2 Input::pointerPosition{0, 0};
bool Input::backPressed = false;
bool Input::reloadPressed = false;

void Input::QueueBack() { ++g_backQueued; }
void Input::QueueReload() { g_reloadQueued = true; }

void Input::Queue(Kind k, Vec2 p) { g_queue.push_back({k, p}); }

void Input::BeginFrame() {
  pointerDown = pointerUp = pointerMoved = false;
  // One back press per frame, so two quick presses close two panels, not one.
  backPressed = g_backQueued > 0;
  if (backPressed) --g_backQueued;
  reloadPressed = std::exchange(g_reloadQueued, false);
  g_frame.clear();
  while (!g_queue.empty()) {
    Event e = g_queue.front();
    if ((e.kind == Kind::Press && (pointerDown || pointerUp)) || (e.kind == Kind::Release && pointerUp)) break;
    g_queue.pop_front();
    if (e.kind == Kind::Press && pointerHeld) continue;  // a second press without release
    if (e.kind == Kind::Release && !pointerHeld) continue;
    pointerPosition = e.pos;
    g_frame.push_back(e);
    switch (e.kind) {
      case Kind::Press: pointerDown = pointerHeld = true; break;
      case Kind::Release: pointerUp = true; pointerHeld = false; break;
      case Kind::Move: pointerMoved = true; break;
    }
  }
}

void Input::Reset() {
  g_queue.clear();
  g_frame.clear();
  g_backQueued = 0;
  backPressed = false;
  g_reloadQueued = reloadPressed = false;
  pointerDown = pointerUp = pointerHeld = pointerMoved = false;
  pointerPosition = {0, 0};
}

const std::deque<Input::Event>& Input::FrameEvents() { return g_frame; }
}  // namespace engine
