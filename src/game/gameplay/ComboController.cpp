/*
 * Keeps the combo count and the bar that drains while a combo lasts. UpdateValue raises the count,
 * refills the bar and starts a new drain; EndWhenDrained waits for that drain and clears the count
 * when it runs out. The count lives in GlobalValues, where NewGameManager reads it as the reward
 * for a cleared triple.
 */
#include "game/gameplay/ComboController.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/New_SoundManager.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(ComboController, Component)
void ComboController::Reflect(TypeBuilder<ComboController>& t) {
  t.Field("comboText", &ComboController::comboText)
      .Field("fillBar", &ComboController::fillBar)
      .Field("duration", &ComboController::duration)
      .Computed("_tween", [](const ComboController& c) { return Json(c._tween.IsActive()); })
      .Static("ComboCount", &GlobalValues::ComboCount);
  t.Op("UpdateValue", &ComboController::UpdateValue).Op("StopCombo", &ComboController::StopCombo);
}

void ComboController::Awake() { Instance = this; }

void ComboController::UpdateValue() {
  // The old drain has to go first: left running, it would reach zero and reset the combo that was
  // just renewed.
  _tween.Kill(false);
  GlobalValues::ComboCount = AddSaturated(GlobalValues::ComboCount, 1);
  if (fillBar) {
    fillBar->fillAmount = 1;
    fillBar->gameObject()->SetActive(true);
  }
  if (comboText) {
    comboText->gameObject()->SetActive(true);
    tween::PunchScale(comboText->gameObject(), {0.5f, 0.5f, 0.5f}, 0.5f, 2, 1);
    comboText->text = "Combo x" + std::to_string(GlobalValues::ComboCount);
  }
  // With no bar nothing drains, so the count keeps growing until LevelComplete clears it.
  if (!fillBar) return;
  _tween = tween::To(fillBar.get(), &Image::fillAmount, 0.f, duration).SetEase(Ease::Linear);
  StartCoroutine(EndWhenDrained(_tween));
}

// A new match or StopCombo kills the drain, and with it this run: the combo goes on.
Routine ComboController::EndWhenDrained(TweenHandle drain) {
  co_await drain;
  GlobalValues::ComboCount = 0;
  if (comboText) comboText->gameObject()->SetActive(false);
  if (fillBar) fillBar->gameObject()->SetActive(false);
  if (New_SoundManager::Instance) New_SoundManager::Instance->PlayOneShotTool(New_SoundManager::ToolsSound::ComboFinish);
}

// Leaves the count and the bar as they are.
void ComboController::StopCombo() { _tween.Kill(false); }

}  // namespace game
