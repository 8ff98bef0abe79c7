/*
 * Runs the button of an item that a tap unlocks, for stars if it is priced. OnEnable draws a price
 * and sets padlock and label from the stored state; watchVideo takes the payment or hands over to
 * Refuse, and rewardDone stores the unlock and runs the actions. The value stored under Key()
 * decides what counts as unlocked, and it is read anew at each check.
 */
#include "game/menus/rewardItems.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(rewardItems, Component)
void rewardItems::Reflect(TypeBuilder<rewardItems>& t) {
  using R = rewardItems;
  t.Field("rewardName", &R::rewardName)
      .Field("ID", &R::ID)
      .Field("coins", &R::coins)
      .Field("price", &R::price)
      .Field("coinPrice", &R::coinPrice)
      .Field("locked", &R::locked)
      .Field("rewardFunctoion", &R::rewardFunctoion)
      .Field("notEnough", &R::notEnough)
      .Field("refusals", &R::refusals);
  t.Op("watchVideo", &R::watchVideo).Op("rewardDone", &R::rewardDone).Op("HideNotice", &R::HideNotice);
}

std::string rewardItems::Key() const { return keys::RewardItem(rewardName, ID); }

void rewardItems::OnEnable() {
  // The price is drawn again at every enabling and replaces any value set in the scene, so it
  // holds only until the next showing.
  price = Random::Range(250, 400);
  GameObject* go = gameObject();
  if (Prefs::GetInt(Key(), 0) == kUnlocked) {
    if (locked) locked->SetActive(false);
    if (coins && coinPrice) coinPrice->gameObject()->SetActive(false);
  } else {
    if (locked) locked->SetActive(true);
    if (coins) {
      if (coinPrice) {
        coinPrice->gameObject()->SetActive(true);
        coinPrice->text = std::to_string(price);
      }
    }
  }
  // Every showing adds the listener once more; the earlier ones stay.
  if (auto* b = go->GetComponent<Button>()) b->onClick.AddBinding(this, "watchVideo");
}

bool rewardItems::IsUnlocked() const {
  return Prefs::GetInt(Key(), 0) == kUnlocked;
}

void rewardItems::watchVideo() {
  // Every showing adds a listener, so one tap may come here more than once: only the first
  // pays, the rest find the item unlocked.
  if (coins && !IsUnlocked()) {
    // Exactly the price is enough: 300 stars against 300 leave 0, while 299 are refused and stay
    // untouched.
    if (GlobalValues::TotalStars() < price) {
      Refuse();
      return;
    }
    GlobalValues::SetTotalStars(GlobalValues::TotalStars() - price);
    if (coinPrice) coinPrice->gameObject()->SetActive(false);
  }
  // Unpriced and already unlocked items come here too, so their actions run without a charge.
  rewardDone();
}

void rewardItems::Refuse() {
  ++refusals;
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::Tick);
  // Ends a shake still running, so quick refusals do not pile several onto the button.
  tween::KillTweensOf(gameObject(), true);
  tween::ShakePosition(gameObject(), 0.35f, {12, 0, 0}, 24, 10);
  if (notEnough) {
    notEnough->SetActive(true);
    // Restarts the 1.5 seconds: without it, a second refusal 1 second after the first would lose
    // its notice after only 0.5 seconds.
    CancelInvoke("HideNotice");
    Invoke("HideNotice", 1.5f);
  }
}

void rewardItems::HideNotice() {
  if (notEnough) notEnough->SetActive(false);
}

void rewardItems::rewardDone() {
  // Stored before the actions run, so an action that checks IsUnlocked already gets true.
  Prefs::SetInt(Key(), kUnlocked);
  if (locked) locked->SetActive(false);
  for (const auto& a : rewardFunctoion) a.Invoke();
}

}  // namespace game
