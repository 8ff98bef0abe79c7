#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace game {
class PurchaseToast;
}

// Small scene components of the menus: button glue and the phone's back key.
namespace scenes {

// A button's way to make a scene-change request through the loading screen.
class SceneRequest : public engine::Component {
  SP_COMPONENT(SceneRequest)
 public:
  void Request(std::string scene);
};

// The phone's back key (Escape): presses the first of `buttons` that is showing and can be
// pressed, so the back key closes what a player would close by hand, topmost first.
class BackKey : public engine::Component {
  SP_COMPONENT(BackKey)
 public:
  std::vector<engine::Ref<engine::Button>> buttons;
  void Update() override;
};

// Shows page i of `pages` and hides the rest (sub-tabs inside a menu page).
class PageSwitch : public engine::Component {
  SP_COMPONENT(PageSwitch)
 public:
  std::vector<engine::Ref<engine::GameObject>> pages;
  void Show(int i);
};

// A label that shows the stars owned, kept current while it shows.
class StarCounter : public engine::Component {
  SP_COMPONENT(StarCounter)
 public:
  engine::Ref<engine::Text> label;
  void Update() override;

 private:
  int _shown = -1;
};

// Lives on the run-wide loading overlay: moves it in over the loading screen and out again
// when the scene after it has been built.
class OverlayCue : public engine::Component {
  SP_COMPONENT(OverlayCue)
 public:
  void Update() override;

 private:
  int _seenLoads = -1;
  bool _in = false;
};

// A place kept free for the medium banner in the middle of the screen: the banner shows while
// the place shows, and goes with it.
class MediumBannerSlot : public engine::Component {
  SP_COMPONENT(MediumBannerSlot)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// The level intro of "LevelSelectionScene": the chosen level, its difficulty, and Play.
class LevelIntro : public engine::Component {
  SP_COMPONENT(LevelIntro)
 public:
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> difficultyText;
  void Start() override;
  void Play();
  void Back();
  // What the gameplay scene's board pools mean for a level number.
  static std::string DifficultyOf(int level);
};

// The card a store shows when a bundle is added, under `store` at `y` (reference pixels from
// the centre), and the component that shows it.
game::PurchaseToast* MakePurchaseToast(engine::GameObject* store, engine::GameObject* starCounter, float y, int order);

// The store's bundles: the names the cards show and what each adds.
struct StoreBundle {
  const char* name;
  const char* op;
  int stars, each;
};
extern const StoreBundle kStoreBundles[4];

// The component types the menu's panel files name, so that a file finds them before any scene
// has made one.
void RegisterMenuPanelTypes();

}  // namespace scenes
