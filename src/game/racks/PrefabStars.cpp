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
void PrefabStars::Reflect(TypeBuilder<PrefabStars>& t) { t.Field("target", &PrefabStars::target); }

void PrefabStars::Start() {
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(11);
  GameObject* tgt = target.get();
  if (!tgt) return;
  // Where the target is now: a target that moves later does not steer the star.
  Vec3 dest = tgt->transform().position();
  GameObject* counterParent = tgt->parent();
  Ref<GameObject> label = counterParent ? counterParent->GetChild(1) : nullptr;
  Ref<GameObject> self = gameObject();
  Ref<GameObject> tref = tgt;
  std::shared_ptr<int> due = owed;
  tween::MoveTo(gameObject(), dest, 0.8f).SetDelay(0.1f).SetEase(Ease::InBack).OnComplete([self, tref, label, due] {
    if (self)
      if (auto* img = self->GetComponent<Image>()) img->SetEnabled(false);
    if (!tref) return;
    tween::ScaleTo(tref.get(), {1.1f, 1.1f, 1.1f}, 0.05f).SetEase(Ease::OutBounce).OnComplete([self, tref, label, due] {
      if (label)
        tween::ScaleTo(label.get(), {1.1f, 1.1f, 1.1f}, 0.1f).OnComplete([label, due] {
          auto* text = label ? label->GetComponent<Text>() : nullptr;
          int n = 0;
          if (!text || !ParseDecimal(text->text, n)) return;
          if (due) {
            if (*due <= 0) return;  // already paid
            --*due;
          }
          n = AddSaturated(n, 1);
          text->text = std::to_string(n);
          GlobalValues::SetTotalStars(n);
          Prefs::Save();
        });
      if (tref)
        tween::ScaleTo(tref.get(), {1, 1, 1}, 0.05f).SetEase(Ease::Linear).OnComplete([self] {
          if (self) Destroy(self.get());
        });
    });
  });
}

}  // namespace game
