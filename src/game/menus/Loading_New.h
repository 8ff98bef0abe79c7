#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace game {

// The loading screen's fake progress bar. When it is full it runs the single pending
// scene-change action (or loads sceneNameToLoad when none is pending).
class Loading_New : public engine::Component {
  SP_COMPONENT(Loading_New)
 public:
  engine::Ref<engine::Image> fillBar;
  std::string sceneNameToLoad = "Scenes/MainMenu";
  float speed = 1;
  static inline std::function<void()> SceneLoadingCompleted;
  bool loadingComplete = false;
  std::vector<engine::Ref<engine::GameObject>> Dots;

  void Start() override;
  void Update() override;
  virtual void LoadingComplete();
  engine::Routine DotsAnimation();
  // The waiting dots shared by the loading screens: all hidden, then shown one by one every
  // 0.2 s, for as long as the owner lives.
  static engine::Routine DotsLoop(const std::vector<engine::Ref<engine::GameObject>>& dots);

  // A scene-change request: the pending action becomes "load `scene`", replacing any
  // earlier one, and the loading screen is shown.
  static void RequestScene(const std::string& scene);
  // The scene the last request came from and the one it asked for, so the loading screen
  // can speak of the mode being left or entered.
  static inline std::string requestedFrom, requestedScene;
};

}  // namespace game
