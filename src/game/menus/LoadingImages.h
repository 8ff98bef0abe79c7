#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace game {

// An in-scene loading overlay: each time it is shown its bar fills in 8 s, then it loads
// ScneName (NewScene Yes) or shows NextLevels.
class LoadingImages : public engine::Component {
  SP_COMPONENT(LoadingImages)
 public:
  enum class _IsNewSceneLoading : int { Yes = 0, No = 1 };

  engine::Ref<engine::Image> InnerImage;
  _IsNewSceneLoading NewScene = _IsNewSceneLoading::No;
  std::string ScneName;
  engine::Ref<engine::GameObject> NextLevels;
  std::vector<engine::Ref<engine::GameObject>> Dots;

  void OnEnable() override;
  engine::Routine DotsAnimation();

 private:
  void FillDone();
};

}  // namespace game
