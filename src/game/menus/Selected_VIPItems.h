#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace game {

// The tab highlight of the skins page: the chosen tab's icon grows and takes the selected
// picture, the one before shrinks back.
class Selected_VIPItems : public engine::Component {
  SP_COMPONENT(Selected_VIPItems)
 public:
  std::shared_ptr<engine::Sprite> SeletedPanel_Sprite;
  std::shared_ptr<engine::Sprite> UnSeletedPanel_Sprite;
  engine::Ref<engine::GameObject> prevItem;
  engine::Ref<engine::GameObject> selectedItem;
  engine::Ref<engine::GameObject> HomeBT;
  engine::Ref<engine::GameObject> SkinBT;

  void Start() override;
  void afterSkin();
  void Item_ButtonClicked(engine::Ref<engine::GameObject> item);
};

}  // namespace game
