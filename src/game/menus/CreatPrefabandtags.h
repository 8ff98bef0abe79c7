#pragma once
#include "engine/Component.h"

namespace game {

// A marker the scenes put on template holders; it has no behaviour of its own.
class CreatPrefabandtags : public engine::Component {
  SP_COMPONENT(CreatPrefabandtags)
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
