#include "game/racks/PrefabStars.h"

#include "engine/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/RackLayers.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(PrefabStars, Component)
void PrefabStars::Reflect(TypeBuilder<PrefabStars>& t) {
  t.Field("target", &PrefabStars::target).Field("label", &PrefabStars::label);
}

void PrefabStars::Start() {
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::RewardStar);
  GameObject* tgt = target.get();
  if (!tgt) return;
  // Where the target is now: a target that moves later does not steer the star.
  Vec3 dest = tgt->transform().position();
  _unpaid = true;
  StartCoroutine(Fly(dest, tgt, label ? label->gameObject() : nullptr));
}

// The star stays (unseen) until the counter has taken it, so that whenever it goes before
// that, its OnDestroy still pays; and the flight ends with it.
Routine PrefabStars::Fly(Vec3 dest, Ref<GameObject> icon, Ref<GameObject> label) {
  co_await tween::MoveTo(gameObject(), dest, 0.8f).SetDelay(0.1f).SetEase(Ease::InBack);
  if (auto* img = GetComponent<Image>()) img->SetEnabled(false);
  if (!icon) co_return;
  co_await tween::ScaleTo(icon.get(), {1.1f, 1.1f, 1.1f}, 0.05f).SetEase(Ease::OutBounce);
  TweenHandle count = label ? tween::ScaleTo(label.get(), {1.1f, 1.1f, 1.1f}, 0.1f) : TweenHandle{};
  if (icon) tween::ScaleTo(icon.get(), {1, 1, 1}, 0.05f).SetEase(Ease::Linear);
  if (label) co_await count;
  Land(label.get());
}

void PrefabStars::Land(GameObject* label) {
  auto* text = label ? label->GetComponent<Text>() : nullptr;
  int n = 0;
  if (text && ParseDecimal(text->text, n) && (!owed || *owed > 0)) {
    if (owed) --*owed;
    _unpaid = false;
    n = AddSaturated(n, 1);
    text->text = std::to_string(n);
    GlobalValues::SetTotalStars(n);
    Prefs::Save();
  } else if (owed) {
    _unpaid = false;  // the spawner's pool is paid already
  }
  Destroy(gameObject());
}

void PrefabStars::OnDestroy() {
  if (!_unpaid || owed) return;
  _unpaid = false;
  GlobalValues::SetTotalStars(AddSaturated(GlobalValues::TotalStars(), 1));
  Prefs::Save();
}

}  // namespace game
