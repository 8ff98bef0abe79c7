/*
 * Drives the panels and small labels of a rack level. The label components poll or read game state
 * and rewrite their own text, while RackLevelMenu holds the button handlers and registers them
 * under string names in Reflect. Those handlers reach the running level through
 * GamePlayHandler::Instance and leave it through Loading_New::RequestScene. Scene references may
 * be unset, so each is tested before it is used.
 */
#include "scenes/RackSceneParts.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/TimmerScript.h"
#include "game/racks/RackLayers.h"
#include "game/racks/WinPanel.h"

namespace scenes {
using namespace engine;

SP_DEFINE_COMPONENT(ShowStoredStars, Component)
void ShowStoredStars::Reflect(TypeBuilder<ShowStoredStars>&) {}
void ShowStoredStars::OnEnable() {
  if (auto* t = GetComponent<Text>()) t->text = std::to_string(game::GlobalValues::TotalStars());
}

SP_DEFINE_COMPONENT(RewardPreview, Component)
void RewardPreview::Reflect(TypeBuilder<RewardPreview>& t) {
  t.Field("baseText", &RewardPreview::baseText).Field("sumText", &RewardPreview::sumText);
}
// A multiplier of 0, an unset base label or text that does not parse as a number leaves the sum
// blank. A base of "40" under a multiplier of 2 gives "x2 = 80".
void RewardPreview::LateUpdate() {
  if (!sumText) return;
  const game::WinPanel* segment = game::WinPanel::instance.get();
  const int m = game::GamePlayHandler::Multiplier(segment ? segment->Name : std::string());
  int base = 0;
  std::string shown;
  if (m && baseText && game::ParseDecimal(baseText->text, base))
    shown = "x" + std::to_string(m) + " = " + std::to_string(MulSaturated(base, m));
  // Written only on a change, since this runs every frame and the figures mostly stay the same.
  if (sumText->text != shown) sumText->text = std::move(shown);
}

SP_DEFINE_COMPONENT(LockBadge, Component)
void LockBadge::Reflect(TypeBuilder<LockBadge>&) {}
void LockBadge::Update() {
  // The cover has to be a direct child of the bottle, because the tint is read from the parent's
  // Image.
  GameObject* bottle = gameObject()->parent();
  auto* img = bottle ? bottle->GetComponent<Image>() : nullptr;
  // One colour channel below 1 is enough to keep the cover. Nothing in this class turns it on
  // again once it is hidden.
  if (img && img->color.r >= 1 && img->color.g >= 1 && img->color.b >= 1) gameObject()->SetActive(false);
}

SP_DEFINE_COMPONENT(RackLevelMenu, Component)
void RackLevelMenu::Reflect(TypeBuilder<RackLevelMenu>& t) {
  t.Field("thisScene", &RackLevelMenu::thisScene)
      .Field("nextScene", &RackLevelMenu::nextScene)
      .Field("timeOffer", &RackLevelMenu::timeOffer)
      .Field("offerPanel", &RackLevelMenu::offerPanel)
      .Field("store", &RackLevelMenu::store)
      .Field("stopButton", &RackLevelMenu::stopButton)
      .Field("noAdNotice", &RackLevelMenu::noAdNotice);
  t.Op("NextLevel", &RackLevelMenu::NextLevel)
      .Op("LevelSelection", &RackLevelMenu::LevelSelection)
      .Op("MainMenu", &RackLevelMenu::MainMenu)
      .Op("Retry", &RackLevelMenu::Retry)
      .Op("UseStock", &RackLevelMenu::UseStock)
      .Op("CloseStore", &RackLevelMenu::CloseStore)
      .Op("Claim", &RackLevelMenu::Claim)
      .Op("ArrowStopped", &RackLevelMenu::ArrowStopped)
      .Op("HideNoAdNotice", &RackLevelMenu::HideNoAdNotice)
      .Op("HideTimeOffer", &RackLevelMenu::HideTimeOffer);
}

void RackLevelMenu::NextLevel() {
  // A mistyped or not yet built scene name ends up in the level selection too, just like an empty
  // one.
  if (nextScene.empty() || !World::SceneExists(nextScene))
    LevelSelection();
  else
    game::Loading_New::RequestScene(nextScene);
}

void RackLevelMenu::LevelSelection() {
  // The level selection lists the rack levels; before it exists the menu stands in.
  game::Loading_New::RequestScene(World::SceneExists("Levels") ? "Levels" : "Scenes/MainMenu");
}

void RackLevelMenu::MainMenu() { game::Loading_New::RequestScene("Scenes/MainMenu"); }
void RackLevelMenu::Retry() { game::Loading_New::RequestScene(thisScene); }

void RackLevelMenu::UseStock() {
  auto* h = game::GamePlayHandler::Instance.get();
  if (!h || !h->TimeText) return;
  h->timeIncreaseByBar();
  // With stock left the time grew: close the offer and play on; with none the store shows.
  if (h->TimeText->totalTime > 0) {
    if (offerPanel) tween::RestartById(offerPanel.get(), "Out");
    // The countdown restarts 0.3 seconds after the "Out" animation does. The method is named by a
    // string, so renaming it means changing this line as well.
    h->Invoke("timeRUn", 0.3f);
  }
}

void RackLevelMenu::CloseStore() {
  if (store) store->SetActive(false);
  auto* h = game::GamePlayHandler::Instance.get();
  bool offerOpen = timeOffer && timeOffer->activeSelf();
  // The store may have stopped a running countdown; without the time-up offer it goes on,
  // unless the level is won: its countdown stopped for good with the last rack.
  const bool won = h && h->wincount <= 0;
  if (h && h->TimeText && !offerOpen && !won && h->TimeText->totalTime > 0) h->timeRUn();
}

void RackLevelMenu::Claim() {
  // Asked before the request: showing an ad uses it up.
  game::AdsHandler* ads = game::AdsHandler::Find();
  bool adReady = ads && ads->IsRewardedAdsBothReady();
  // Runs in both cases, so the arrow is stopped even when no ad is ready.
  if (auto* h = game::GamePlayHandler::Instance.get()) h->StopArrow();
  if (adReady) {
    ArrowStopped();
    // A notice from an earlier try may still be on screen when an ad has since become ready.
    HideNoAdNotice();
    return;
  }
  if (!noAdNotice) return;
  noAdNotice->SetActive(true);
  tween::RestartById(noAdNotice.get(), "In");
  // Drops the hide left over from an earlier press. With presses at 0 and 1.5 seconds, the old
  // call would hide the second notice at 2 seconds instead of 3.5.
  CancelInvoke("HideNoAdNotice");
  Invoke("HideNoAdNotice", 2);
}

void RackLevelMenu::ArrowStopped() {
  if (stopButton) stopButton->interactable = false;
}

void RackLevelMenu::HideNoAdNotice() {
  if (noAdNotice) noAdNotice->SetActive(false);
}

void RackLevelMenu::HideTimeOffer() {
  if (timeOffer) timeOffer->SetActive(false);
}

}  // namespace scenes
