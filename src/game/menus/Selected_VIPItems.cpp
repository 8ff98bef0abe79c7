/*
 * Keeps one tab highlighted by swapping panel sprites and tweening icon scales. Start runs
 * afterSkin, which puts the highlight on HomeBT; later choices arrive at Item_ButtonClicked, which
 * repaints the two tabs held in selectedItem and prevItem.
 */
#include "game/menus/Selected_VIPItems.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/menus/MainMenuControl.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(Selected_VIPItems, Component)
void Selected_VIPItems::Reflect(TypeBuilder<Selected_VIPItems>& t) {
  using S = Selected_VIPItems;
  t.Field("SeletedPanel_Sprite", &S::SeletedPanel_Sprite)
      .Field("UnSeletedPanel_Sprite", &S::UnSeletedPanel_Sprite)
      .Field("prevItem", &S::prevItem)
      .Field("selectedItem", &S::selectedItem)
      .Field("HomeBT", &S::HomeBT)
      .Field("SkinBT", &S::SkinBT);
  t.Op("afterSkin", &S::afterSkin).Op("Item_ButtonClicked", &S::Item_ButtonClicked);
}

namespace {
void ScaleIcon(GameObject* tab, float to) {
  if (GameObject* icon = TabIcon(tab)) tween::ScaleTo(icon, to, 0.3f).SetEase(Ease::Linear);
}
}  // namespace

void Selected_VIPItems::Start() { afterSkin(); }

// This only paints: selectedItem and prevItem keep their values, so the next click still starts
// from the pair chosen before.
void Selected_VIPItems::afterSkin() {
  ScaleIcon(HomeBT.get(), 1.25f);
  ScaleIcon(SkinBT.get(), 1);
  ShowSprite(HomeBT.get(), SeletedPanel_Sprite);
  ShowSprite(SkinBT.get(), UnSeletedPanel_Sprite);
}

void Selected_VIPItems::Item_ButtonClicked(Ref<GameObject> item) {
  // SelectItem comes first because the painting below reads the references passed to it; either
  // may be null, and that half is then skipped.
  SelectItem(prevItem, selectedItem, item.get());
  if (selectedItem) {
    ScaleIcon(selectedItem.get(), 1.25f);
    ShowSprite(selectedItem.get(), SeletedPanel_Sprite);
  }
  if (prevItem) {
    ScaleIcon(prevItem.get(), 1);
    ShowSprite(prevItem.get(), UnSeletedPanel_Sprite);
  }
}

}  // namespace game
