#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Text;
}

namespace game {

// The two faces of a booster button. Locked: the padlock and the level that opens it.
// Open: the booster's icon and its stock badge. The parts are set by the scene, so extra
// children (an unlock burst, say) never shift what is shown.
// A tap on the locked face is answered with a small shake, so it never goes unheard.
class BoosterLock : public engine::Component, public engine::IPointerClickHandler {
  SP_COMPONENT(BoosterLock)
 public:
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::GameObject> stockBadge;
  engine::Ref<engine::GameObject> lockSign;  // the padlock, with the level label inside it
  engine::Ref<engine::Text> unlockLevelText;
  bool isOpen = false;

  void SetUnlockLevel(int level);
  void ShowLocked();
  void ShowOpen();
  void OnPointerClick(engine::PointerEventData& eventData) override;

  static std::string UnlockLabel(int level);
};

}  // namespace game
