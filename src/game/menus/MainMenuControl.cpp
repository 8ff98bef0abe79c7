/*
 * Drives the main menu: its title, background choice, scene changes and bottom tabs. Tab presses
 * arrive in two ways: Item_ButtonClicked moves the highlight between tab buttons, while
 * BottomBarControll switches between the home items and the pages in EnableItems. Two of the tabs
 * only show a short notice through Notice and ShowNotice, after which NoticeEnded gives the
 * highlight back to the home tab. Starting a game or opening the levels goes through
 * Loading_New::RequestScene.
 */
#include "game/menus/MainMenuControl.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsHandler.h"
#include "game/audio/GameManager.h"
#include "game/audio/SoundManager.h"
#include "game/menus/Loading_New.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(MainMenuControl, Component)
void MainMenuControl::Reflect(TypeBuilder<MainMenuControl>& t) {
  using M = MainMenuControl;
  t.Field("mainmenuBG", &M::mainmenuBG)
      .Field("SkinBG", &M::SkinBG)
      .Field("SeletedPanel_Sprite", &M::SeletedPanel_Sprite)
      .Field("UnSeletedPanel_Sprite", &M::UnSeletedPanel_Sprite)
      .Field("prevItem", &M::prevItem)
      .Field("selectedItem", &M::selectedItem)
      .Field("HomeBT", &M::HomeBT)
      .Field("title", &M::title)
      .Field("homeitem", &M::homeitem)
      .Field("EnableItems", &M::EnableItems)
      .Field("UnSeletedPanel_Sprite1", &M::UnSeletedPanel_Sprite1);
  t.Op("StartGame", &M::StartGame)
      .Op("Levels", &M::Levels)
      .Op("BGChnage", &M::BGChnage)
      .Op("BottomBarControll", &M::BottomBarControll)
      .Op("Item_ButtonClicked", &M::Item_ButtonClicked)
      .Op("playButtonsound", &M::playButtonsound)
      .Op("StartGameLater", &M::StartGameLater);
}

void SelectItem(Ref<GameObject>& prevItem, Ref<GameObject>& selectedItem, GameObject* item) {
  if (!item) return;
  // Choosing the same item again keeps the older prevItem; otherwise both would name one object
  // and Item_ButtonClicked would paint it as unselected.
  if (selectedItem && selectedItem.get() != item) prevItem = selectedItem;
  selectedItem = item;
}

GameObject* TabIcon(GameObject* tab) { return tab ? tab->Find("Icon") : nullptr; }

void ShowSprite(GameObject* go, const std::shared_ptr<Sprite>& sprite) {
  if (!go) return;
  if (auto* img = go->GetComponent<Image>()) img->sprite = sprite;
}

void MainMenuControl::Start() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->Hide_SmallBanner2Event();
  // The interstitial needs both a GameManager and its showadds flag; hiding the small banner does
  // not depend on either.
  if (GameManager::Instance && GameManager::Instance->showadds)
    if (AdsHandler* ads = AdsHandler::Find()) ads->ShowInterstitialAd();
  // The title reaches full size 0.9 s after the start, well before the first spin at 3 s.
  if (title) tween::ScaleTo(title.get(), Vec3{1, 1, 1}, 0.4f).SetEase(Ease::OutBack).SetDelay(0.5f);
  StartCoroutine(TitleSpin());
}

Routine MainMenuControl::TitleSpin() {
  for (;;) {
    co_await Wait(3);
    // A missing title only skips this round; the wait at the top of the loop still runs, so the
    // routine never spins without a pause.
    if (!title) continue;
    // A whole turn ends where it began; starting each from 0 keeps every turn a full one.
    title->transform().SetLocalEulerAngles({0, 0, 0});
    tween::LocalRotateTo(title.get(), {0, 0, 360}, 0.2f, RotateMode::FullTurn).SetEase(Ease::Linear);
    co_await Wait(0.2);
  }
}

void MainMenuControl::playButtonsound() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonClickSounds();
}

void MainMenuControl::StartGame() {
  playButtonsound();
  // The short delay separates the click sound from the scene change.
  Invoke("StartGameLater", 0.2f);
}

void MainMenuControl::StartGameLater() { Loading_New::RequestScene("Scenes/GamPlayNew"); }

void MainMenuControl::Levels() { Loading_New::RequestScene("Levels"); }

void MainMenuControl::BGChnage(int i) {
  playButtonsound();
  if (!GameManager::Instance) return;
  GameManager& gm = *GameManager::Instance;
  gm.BGID = i;
  // An index outside BGSprites leaves both pictures as they are.
  if (i < 0 || i >= int(gm.BGSprites.size())) return;
  if (mainmenuBG) mainmenuBG->sprite = gm.BGSprites[size_t(i)];
  if (SkinBG) SkinBG->sprite = gm.BGSprites[size_t(i)];
}

void MainMenuControl::Item_ButtonClicked(Ref<GameObject> item) {
  // From tab A, choosing B makes A the previous one, so B gets the selected picture and A the
  // unselected one. A null item changes neither, and the current pair is just painted again.
  SelectItem(prevItem, selectedItem, item.get());
  if (selectedItem) ShowSprite(selectedItem.get(), SeletedPanel_Sprite);
  if (prevItem) ShowSprite(prevItem.get(), UnSeletedPanel_Sprite);
}

void MainMenuControl::HomeTabOff() {
  if (!HomeBT) return;
  if (GameObject* icon = TabIcon(HomeBT.get())) tween::ScaleTo(icon, 1.f, 0.3f).SetEase(Ease::Linear);
  ShowSprite(HomeBT.get(), UnSeletedPanel_Sprite1);
}

void MainMenuControl::Notice(GameObject* page, float firstScaleTime) {
  if (!page) return;
  // Shrinks the page to nothing in a moment, so that ShowNotice can grow it from there.
  tween::ScaleTo(page, 0.f, firstScaleTime);
  // Hides every page, this one included, so it must come before the page is switched on below.
  for (auto& p : EnableItems)
    if (p) p->SetActive(false);
  // A notice pops over the home page; opened from a page that hid it, the menu would be left
  // empty once the notice goes.
  for (auto& h : homeitem)
    if (h) h->SetActive(true);
  page->SetActive(true);
  StartCoroutine(ShowNotice(page));
  HomeTabOff();
}

// The notice grows in, stays a second and goes by itself.
Routine MainMenuControl::ShowNotice(GameObject* page) {
  co_await tween::ScaleTo(page, 1.1f, 0.6f).SetEase(Ease::Linear);
  // The scale is already 1.1, so this tween serves as the one second pause. In all the notice
  // stays for about 1.6 s.
  co_await tween::ScaleTo(page, 1.1f, 0.001f).SetDelay(1);
  // Read before hiding: if another tab has closed the notice meanwhile, the highlight now belongs
  // to that tab and must not jump back to home.
  bool wasShowing = page->activeSelf();
  page->SetActive(false);
  if (wasShowing) NoticeEnded();
}

void MainMenuControl::NoticeEnded() {
  // Back on the home page: the highlight goes back to its tab unless another page opened.
  for (auto& p : EnableItems)
    if (p && p->activeSelf()) return;
  if (HomeBT) Item_ButtonClicked(HomeBT);
}

// Tab numbers and page numbers differ: tab 0 opens page 0, tab 1 shows page 1 as a notice, tab 2
// is home, tab 3 shows page 2 as a notice and tab 4 opens page 3. Other numbers only play the
// click.
void MainMenuControl::BottomBarControll(int i) {
  playButtonsound();
  // Gives null for a page the list does not have, which the callers and Notice accept by doing
  // nothing with it.
  auto page = [this](int k) -> GameObject* { return k < int(EnableItems.size()) ? EnableItems[size_t(k)].get() : nullptr; };
  switch (i) {
    case 0:
      for (auto& h : homeitem)
        if (h) h->SetActive(false);
      // An open store would hide the skins page under it.
      for (auto& p : EnableItems)
        if (p && p.get() != page(0)) p->SetActive(false);
      if (GameObject* p = page(0)) {
        p->SetActive(true);
        // Set back to 1.1 on each press, so the growth to 1.25 plays again even when the page is
        // already open.
        p->transform().SetLocalScale({1.1f, 1.1f, 1.1f});
        tween::ScaleTo(p, 1.25f, 0.4f).SetEase(Ease::OutCubic);
      }
      HomeTabOff();
      break;
    case 1:
      Notice(page(1), 0.0001f);
      break;
    case 2:
      for (auto& p : EnableItems)
        if (p) p->SetActive(false);
      for (auto& h : homeitem)
        if (h) h->SetActive(true);
      break;
    case 3:
      Notice(page(2), 0.005f);
      break;
    case 4:
      // Unlike tab 0, this one leaves the home items as they are.
      for (auto& p : EnableItems)
        if (p) p->SetActive(false);
      if (GameObject* p = page(3)) p->SetActive(true);
      break;
    default:
      break;
  }
}

}  // namespace game
