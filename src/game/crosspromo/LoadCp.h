#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class RawImage;
}

namespace game {

// One promotion tile: shows entry `CpID` of the manager on its raw image once the picture is
// there (fetching it itself when the manager has not yet), and opens the entry's link when
// pressed.
class LoadCp : public engine::Component {
  SP_COMPONENT(LoadCp)
 public:
  int CpID = 0;
  engine::Ref<engine::RawImage> YourRawImage;  // carries the button
  engine::Ref<engine::GameObject> caption;      // the tile's name, shown with the picture

  void Start() override;
  void OpenLink();

 private:
  engine::Routine GetTextureOnline();
  engine::Routine GetTextOnline();
  void ShowTile();
  std::string link;
};

}  // namespace game
