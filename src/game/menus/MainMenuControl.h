#pragma once
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace game {

// The main menu: start a game, open the level selection, choose the background, and the
// five tabs of the bottom bar.
class MainMenuControl : public engine::Component {
  SP_COMPONENT(MainMenuControl)
 public:
  engine::Ref<engine::Image> mainmenuBG;
  engine::Ref<engine::Image> SkinBG;
  std::shared_ptr<engine::Sprite> SeletedPanel_Sprite;
  std::shared_ptr<engine::Sprite> UnSeletedPanel_Sprite;
  engine::Ref<engine::GameObject> prevItem;
  engine::Ref<engine::GameObject> selectedItem;
  engine::Ref<engine::GameObject> HomeBT;
  engine::Ref<engine::GameObject> title;
  std::vector<engine::Ref<engine::GameObject>> homeitem;
  std::vector<engine::Ref<engine::GameObject>> EnableItems;  // pages 0..3
  std::shared_ptr<engine::Sprite> UnSeletedPanel_Sprite1;

  void Start() override;
  void StartGame();
  void Levels();
  void BGChnage(int i);
  void BottomBarControll(int i);
  void Item_ButtonClicked(engine::Ref<engine::GameObject> item);
  void playButtonsound();
  void StartGameLater();  // the delayed half of StartGame

 private:
  engine::Routine TitleSpin();
  void Notice(engine::GameObject* page, float firstScaleTime);
  void HomeTabOff();
  engine::Routine ShowNotice(engine::GameObject* page);
  void NoticeEnded();
};

// Selection bookkeeping shared by the menu and the skins page: `item` becomes the selected
// one, the one before it (when different) the previous one.
void SelectItem(engine::Ref<engine::GameObject>& prevItem, engine::Ref<engine::GameObject>& selectedItem,
                engine::GameObject* item);
// A tab button's picture, which grows while its tab is chosen: the child named "Icon".
engine::GameObject* TabIcon(engine::GameObject* tab);
// Shows a picture on an object's image, when it has one.
void ShowSprite(engine::GameObject* go, const std::shared_ptr<engine::Sprite>& sprite);

}  // namespace game
