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
  if (!fillBar) return;
  Ref<ComboController> self = this;
  Image* bar = fillBar.get();
  _tween = tween::To(bar, &Image::fillAmount, 0.f, duration).SetEase(Ease::Linear).OnComplete([self] {
    GlobalValues::ComboCount = 0;
    if (!self) return;
    if (self->comboText) self->comboText->gameObject()->SetActive(false);
    if (self->fillBar) self->fillBar->gameObject()->SetActive(false);
    if (New_SoundManager::Instance) New_SoundManager::Instance->PlayOneShotTool(New_SoundManager::ToolsSound::ComboFinish);
  });
}

void ComboController::StopCombo() { _tween.Kill(false); }

}  // namespace game
