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
  Ref<Text> label = this->label;
  Ref<GameObject> self = gameObject();
  Ref<GameObject> tref = tgt;
  std::shared_ptr<int> due = owed;
  _unpaid = std::make_shared<bool>(true);
  std::shared_ptr<bool> unpaid = _unpaid;
  // The star stays (unseen) until the counter has taken it, so that whenever it goes before
  // that, its OnDestroy still pays.
  auto land = [self, label, due, unpaid] {
    Text* text = label.get();
    int n = 0;
    if (text && ParseDecimal(text->text, n) && (!due || *due > 0)) {
      if (due) --*due;
      *unpaid = false;
      n = AddSaturated(n, 1);
      text->text = std::to_string(n);
      GlobalValues::SetTotalStars(n);
      Prefs::Save();
    } else if (due) {
      *unpaid = false;  // the spawner's pool is paid already
    }
    if (self) Destroy(self.get());
  };
  tween::MoveTo(gameObject(), dest, 0.8f).SetDelay(0.1f).SetEase(Ease::InBack).OnComplete([self, tref, label, land] {
    if (self)
      if (auto* img = self->GetComponent<Image>()) img->SetEnabled(false);
    if (!tref) return;
    tween::ScaleTo(tref.get(), {1.1f, 1.1f, 1.1f}, 0.05f).SetEase(Ease::OutBounce).OnComplete([tref, label, land] {
      if (label)
        tween::ScaleTo(label->gameObject(), {1.1f, 1.1f, 1.1f}, 0.1f).OnComplete(land);
      else
        land();
      if (tref) tween::ScaleTo(tref.get(), {1, 1, 1}, 0.05f).SetEase(Ease::Linear);
    });
  });
}

void PrefabStars::OnDestroy() {
  if (!_unpaid || !*_unpaid || owed) return;
  *_unpaid = false;
  GlobalValues::SetTotalStars(AddSaturated(GlobalValues::TotalStars(), 1));
  Prefs::Save();
}

}  // namespace game
