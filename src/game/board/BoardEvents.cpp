#include "game/board/BoardEvents.h"

#include "engine/Component.h"

namespace game {

namespace {
// Held by a reference that empties when the component goes, so a board never calls into a
// manager that is gone.
engine::Ref<engine::Component>& Listener() {
  static engine::Ref<engine::Component> listener;
  return listener;
}
}  // namespace

void ListenToBoard(engine::Component* listener) { Listener() = listener; }

BoardListener* BoardEventsListener() { return dynamic_cast<BoardListener*>(Listener().get()); }

}  // namespace game
