/*
 * Shows a booster button as locked or open by switching its icon, stock badge and padlock, and
 * keeps isOpen in step with them. NewGameManager::ButtonsEnabels writes the unlock level and
 * OpenButton calls ShowOpen; a tap reads isOpen and nudges the button only while it is false.
 */
#include "game/gameplay/BoosterLock.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/BackItemNudge.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(BoosterLock, Component)
void BoosterLock::Reflect(TypeBuilder<BoosterLock>& t) {
  t.Field("icon", &BoosterLock::icon)
      .Field("stockBadge", &BoosterLock::stockBadge)
      .Field("lockSign", &BoosterLock::lockSign)
      .Field("unlockLevelText", &BoosterLock::unlockLevelText)
      .Field("isOpen", &BoosterLock::isOpen);
  t.Op("ShowLocked", &BoosterLock::ShowLocked).Op("ShowOpen", &BoosterLock::ShowOpen);
}

std::string BoosterLock::UnlockLabel(int level) { return "Level " + std::to_string(level); }

void BoosterLock::SetUnlockLevel(int level) {
  if (unlockLevelText) unlockLevelText->text = UnlockLabel(level);
}

namespace {
// A part the scene left unset is skipped, so a button works with whichever of the three it has.
void Show(Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void BoosterLock::ShowLocked() {
  isOpen = false;
  Show(icon, false);
  Show(stockBadge, false);
  Show(lockSign, true);
}

void BoosterLock::ShowOpen() {
  isOpen = true;
  Show(lockSign, false);
  Show(icon, true);
  Show(stockBadge, true);
}

void BoosterLock::OnPointerClick(PointerEventData&) {
  if (!isOpen) BackItemNudge::Nudge(gameObject());
}

}  // namespace game
