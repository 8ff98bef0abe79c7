/*
 * Plays the win popup's star sequence and keeps count of the stars still owed. Awake sets up the
 * debt before Start launches delaytime, which makes the stars one by one and hands each the same
 * shared counter. OnDestroy adds whatever that counter still holds to the stored total, so leaving
 * early loses no stars.
 */
#include "game/racks/WinPopUp.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/PrefabStars.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(WinPopUp, Component)
void WinPopUp::Reflect(TypeBuilder<WinPopUp>& t) {
  t.Field("prefab", &WinPopUp::prefab)
      .Field("Target", &WinPopUp::Target)
      .Field("TargetLabel", &WinPopUp::TargetLabel)
      .Field("parent", &WinPopUp::parent)
      .Field("innerbar", &WinPopUp::innerbar)
      .Field("Popup", &WinPopUp::Popup)
      .Field("shinepic", &WinPopUp::shinepic);
  t.Computed("starsOwed", [](const WinPopUp& w) { return engine::Json(w.starsOwed()); });
  t.Op0("delaytime", [](WinPopUp& w) { w.StartCoroutine(w.delaytime()); });
}

void WinPopUp::Awake() {
  _owed = std::make_shared<int>(kStars);
  _firstRunOwed = true;
}

void WinPopUp::Start() { StartCoroutine(delaytime()); }

void WinPopUp::OnDestroy() {
  if (!_owed || *_owed <= 0) return;
  // With 4 stars still owed and a stored total of 50, this stores 54. The counter is then zeroed,
  // so a star still holding it reads nothing owed.
  int total = GlobalValues::TotalStars() + *_owed;
  GlobalValues::SetTotalStars(total);
  Prefs::Save();
  *_owed = 0;
  // The counter the stars were flying to shows the total, should it outlast the popup.
  if (TargetLabel) TargetLabel->text = std::to_string(total);
}

Routine WinPopUp::delaytime() {
  if (!_owed) _owed = std::make_shared<int>(0);
  // The first run uses up the flag because Awake already counted its ten. A second run with 3
  // still owed raises the debt to 13.
  if (!std::exchange(_firstRunOwed, false)) *_owed += kStars;
  for (int i = 0; i < kStars; ++i) {
    if (prefab && parent) {
      // Made under its parent at once, so its own canvas never lays itself out at the root.
      GameObject* star = Instantiate(prefab.get(), parent->transform().position(), parent.get());
      if (auto* ps = star->GetComponent<PrefabStars>()) {
        ps->target = Target;
        ps->label = TargetLabel;
        ps->owed = _owed;
      }
      star->SetParent(parent.get(), true);
      star->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
      star->SetActive(true);
      if (auto* img = star->GetComponent<Image>()) img->SetNativeSize();
    }
    // Ten steps of 0.1 add one full bar over about two seconds, even when no star can be made.
    if (innerbar) innerbar->fillAmount += 0.1f;
    co_await Wait(0.2);
  }
  if (SoundManager::Instance)
    if (AudioSource* loop = SoundManager::Instance->starLoop.get()) loop->loop = false;
  co_await Wait(0.5);
  if (Popup) tween::RestartById(Popup.get(), "MoveUpper");
  if (shinepic) shinepic->SetActive(false);
}

}  // namespace game
