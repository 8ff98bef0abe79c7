#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A star that flies to a counter's icon and adds exactly one to the counter's label (set by
// the spawner with the target), storing the new number as the star total.
class PrefabStars : public engine::Component {
  SP_COMPONENT(PrefabStars)
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Text> label;
  // Stars still owed by whoever spawned this one: when set, the star counts only while some
  // are owed and takes one off. The spawner pays what is left if it goes before they land.
  std::shared_ptr<int> owed;
  void Start() override;
  // A star of no spawner's pool that goes before it lands (the player left the level while it
  // flew) pays its one on the way out: the rack that sent it was cleared.
  void OnDestroy() override;

 private:
  engine::Routine Fly(engine::Vec3 dest, engine::Ref<engine::GameObject> icon, engine::Ref<engine::GameObject> label);
  void Land(engine::GameObject* label);
  bool _unpaid = false;  // set while in flight
};

}  // namespace game
