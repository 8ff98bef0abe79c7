#pragma once
#include "engine/Component.h"

namespace game {

// The first level's lesson: a hand drags an item to where it makes three of a kind, over and
// over, until the player clears a triple. It steps aside while a finger is down.
class DragHint : public engine::Component {
  SP_COMPONENT(DragHint)
 public:
  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::GameObject> caption;
  int forLevel = 1;         // the level that teaches
  float idleDelay = 1.0f;   // seconds without a touch before the hand shows
  float strokeTime = 1.8f;  // one drag of the hand, with its pause
  bool done = false;
  int strokes = 0;

  void Start() override;
  void Update() override;

 private:
  void Hide();
  bool StartStroke();
  int _startItems = -1;
  float _idle = 0, _stroke = -1;
};

}  // namespace game
