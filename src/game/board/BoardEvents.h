#pragma once
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {
class Component;
class GameObject;
struct Sprite;
}  // namespace engine

namespace game {

// What the board tells the level around it. The board knows only this interface; the level's
// manager (a component) implements it and says so with ListenToBoard, so the board builds and
// runs without the gameplay code.
class BoardListener {
 public:
  virtual ~BoardListener() = default;
  // An item was pressed while the hammer was armed: every item of `kind` is to be smashed.
  virtual void OnSmashRequested(const std::string& kind) = 0;
  // Three of a kind popped; `at` is the middle item's world position and `shelf` what the box
  // stands on, where the match's pile of stars belongs.
  virtual void OnTripleCleared(engine::Vec3 at, engine::GameObject* shelf) = 0;
  // The last item has left the board (the win follows after a pause).
  virtual void OnBoardEmptied() = 0;
  // The pause after the last clear is over: the win plays. The board's boxes stay put until
  // the board is asked to send them off (LevelHolder::FlyBoxesAway).
  virtual void OnWinBegins() = 0;
  // The boxes have flown off after a win: the level is complete.
  virtual void OnBoxesFlownAway() = 0;
  // The picture of item id `kind` (a grid's cell value), null when there is none.
  virtual std::shared_ptr<engine::Sprite> ItemPicture(int kind) const = 0;
};

// `listener` is the component that also implements BoardListener; it stops listening when it
// is destroyed. Null stops listening at once.
void ListenToBoard(engine::Component* listener);
// The current listener, or null when none is there (a board on its own).
BoardListener* BoardEventsListener();

}  // namespace game
