/*
 * Provides the small components and builders that the menu scenes share. Scene builders attach the
 * components and fill their fields; buttons then reach the operations by the names given in each
 * Reflect, and navigation ends in Loading_New::RequestScene. Other components poll instead: the
 * star counter, the back key and the overlay cue check for a change in Update. The store table and
 * the purchase toast serve the shop pages, and the registration function at the end has to run
 * before panels that name these types are loaded.
 */
#include "scenes/MenuParts.h"

#include "assets/art/ArtKit.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/showAD.h"
#include "game/audio/SoundManager.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/Loading_New.h"
#include "game/menus/MainMenuControl.h"
#include "game/menus/PurchaseToast.h"
#include "game/menus/Selected_VIPItems.h"
#include "game/menus/StorePurchasing.h"
#include "game/progress/GlobalValues.h"
#include "scenes/SceneKit.h"

namespace scenes {
using namespace engine;

SP_DEFINE_COMPONENT(SceneRequest, Component)
void SceneRequest::Reflect(TypeBuilder<SceneRequest>& t) { t.Op("Request", &SceneRequest::Request); }

// The scene name comes from the button's binding, so one component can serve buttons that lead to
// different scenes. The sound is skipped when there is no SoundManager, but the request still goes
// out.
void SceneRequest::Request(std::string scene) {
  if (game::SoundManager::Instance) game::SoundManager::Instance->ButtonClickSounds();
  game::Loading_New::RequestScene(scene);
}

SP_DEFINE_COMPONENT(BackKey, Component)
void BackKey::Reflect(TypeBuilder<BackKey>& t) { t.Field("buttons", &BackKey::buttons); }

// The list order is the priority: the first button that is visible and interactable takes the
// press. Buttons on hidden pages are passed over, so a scene can list the close buttons of all its
// panels at once.
void BackKey::Update() {
  if (!Input::backPressed) return;
  for (auto& b : buttons)
    if (b && b->gameObject()->activeInHierarchy() && b->IsInteractable()) {
      b->Click();
      // Stopping here keeps one press to one click; otherwise a button revealed by the first click
      // could be clicked in the same frame.
      return;
    }
}

SP_DEFINE_COMPONENT(MediumBannerSlot, Component)
void MediumBannerSlot::Reflect(TypeBuilder<MediumBannerSlot>&) {}

void MediumBannerSlot::OnEnable() {
  if (game::showAD::instance) game::showAD::instance->bigBanner();
}

// Hiding goes straight to the ads handler, not through showAD, and does nothing if no handler is
// found.
void MediumBannerSlot::OnDisable() {
  if (game::AdsHandler* ads = game::AdsHandler::Find()) ads->HideMediumBannerEvent();
}

SP_DEFINE_COMPONENT(PageSwitch, Component)
void PageSwitch::Reflect(TypeBuilder<PageSwitch>& t) {
  t.Field("pages", &PageSwitch::pages);
  t.Op("Show", &PageSwitch::Show);
}

// Shows the page at the index and hides the rest; null entries are skipped but keep their index.
// An index outside the list, such as -1, hides every page.
void PageSwitch::Show(int i) {
  for (size_t k = 0; k < pages.size(); ++k)
    if (pages[k]) pages[k]->SetActive(int(k) == i);
}

SP_DEFINE_COMPONENT(StarCounter, Component)
void StarCounter::Reflect(TypeBuilder<StarCounter>& t) { t.Field("label", &StarCounter::label); }

void StarCounter::Update() {
  int stars = game::GlobalValues::TotalStars();
  // The missing label is checked before _shown is updated, so a label assigned later still
  // receives the current total.
  if (stars == _shown || !label) return;
  _shown = stars;
  label->text = std::to_string(stars);
}

SP_DEFINE_COMPONENT(OverlayCue, Component)
void OverlayCue::Reflect(TypeBuilder<OverlayCue>&) {}

// Acts once per scene load by comparing the load count with the last one seen. Entering
// LoadingScene brings the overlay in, and the next other scene sends it out; _in keeps loads that
// did not pass through LoadingScene from triggering the exit. The LoadingScene component must be
// on the same object.
void OverlayCue::Update() {
  World& w = World::Current();
  if (w.SceneLoadCount() == _seenLoads) return;
  _seenLoads = w.SceneLoadCount();
  auto* overlay = GetComponent<game::LoadingScene>();
  if (!overlay) return;
  if (w.SceneName() == "LoadingScene") {
    overlay->LoadingSceneTrue();
    _in = true;
  } else if (_in) {
    overlay->LoadingSceneFalse();
    _in = false;
  }
}

SP_DEFINE_COMPONENT(LevelIntro, Component)
void LevelIntro::Reflect(TypeBuilder<LevelIntro>& t) {
  t.Field("levelText", &LevelIntro::levelText).Field("difficultyText", &LevelIntro::difficultyText);
  t.Op("Play", &LevelIntro::Play).Op("Back", &LevelIntro::Back);
}

// Both limits are inclusive: 7 is still Easy, 8 and 15 are Medium, and 16 is the first Hard level.
std::string LevelIntro::DifficultyOf(int level) { return level <= 7 ? "Easy" : level <= 15 ? "Medium" : "Hard"; }

void LevelIntro::Start() {
  int level = game::GlobalValues::CurrentLevel();
  if (levelText) levelText->text = "Level " + std::to_string(level);
  if (difficultyText) difficultyText->text = DifficultyOf(level);
}

void LevelIntro::Play() {
  if (game::SoundManager::Instance) game::SoundManager::Instance->ButtonClickSounds();
  game::Loading_New::RequestScene("Scenes/GamPlayNew");
}

void LevelIntro::Back() {
  if (game::SoundManager::Instance) game::SoundManager::Instance->ButtonClickSounds();
  game::Loading_New::RequestScene("Levels");
}

// The second text names the operation that the Buy button calls on StorePurchasing, so its
// spelling must match the name registered there. The numbers feed the card and the toast: the
// first row reads "+10" and "x2 each". MakeStorePage pairs rows with button colours by position.
const StoreBundle kStoreBundles[4] = {{"Basic bundle", "BasicBudle", 10, 2},
                                      {"Limited bundle", "LimitedPackageBundle", 20, 3},
                                      {"Premium bundle", "PremiumBundle", 100, 8},
                                      {"Mega bundle", "Premium_PremiumBundle", 200, 8}};

// The component goes on the store object and not on the card, because the card starts hidden and
// the component must be reachable to show it. The caller gets the component back and can bind
// buttons to it.
game::PurchaseToast* MakePurchaseToast(GameObject* store, GameObject* starCounter, float y, int order) {
  using namespace kit;
  auto* t = store->AddComponent<game::PurchaseToast>();
  Image* card = Img(store, "PurchaseToast", ArtKit::Get("pill_purple", 900, 130), {900, 130}, {0, y});
  card->raycastTarget = false;
  Layer(card->gameObject(), order);
  Img(card->gameObject(), "Star", ArtKit::Get("star"), {80, 80}, {-375, 2})->raycastTarget = false;
  Text* text = Label(card->gameObject(), "Text", "", 40, kWhite, {720, 90}, {40, 0});
  card->gameObject()->SetActive(false);
  t->toast = card->gameObject();
  t->text = text;
  t->starCounter = starCounter;
  return t;
}

// Asking for each StaticType makes the type known by name, which panel data relies on when it
// names a component or a button target. A new type used in a panel file belongs in this list.
void RegisterMenuPanelTypes() {
  PageSwitch::StaticType();
  StarCounter::StaticType();
  game::Selected_VIPItems::StaticType();
  game::StorePurchasing::StaticType();
  game::PurchaseToast::StaticType();
  game::MainMenuControl::StaticType();  // the pages' close buttons name it
}

}  // namespace scenes
