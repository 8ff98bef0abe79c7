// "Splash": the first scene of a normal start, a short card before the loading screen.
#include "assets/art/ArtKit.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/_SplashScene.h"
#include "platform/AppMain.h"
#include "scenes/RunObjects.h"
#include "scenes/Scenes.h"
#include "scenes/SceneKit.h"

namespace scenes {
using namespace engine;
using namespace kit;

void BuildSplashScene() {
  LoadStartAssets();
  CreateRunObjects();
  // With both engine and kit opened above, the prefix makes plain which Camera is meant: the
  // helper that builds the object.
  kit::Camera();
  GameObject* canvas = RootCanvas("SplashCanvas", 0.5f);
  Image* bg = Img(canvas, "Background", ArtKit::Get("background_peach"), {1080, 1920});
  // This has to follow Img, which sets centre anchors and a fixed size through Rect; stretching
  // first would be undone.
  bg->gameObject()->transform().Stretch();
  Img(canvas, "Sunburst", ArtKit::Get("sunburst"), {1100, 1100}, {0, 120})->color = Color(1, 1, 1, 0.5f);
  Img(canvas, "Mascot", ArtKit::Get("mascot"), {420, 420}, {0, 160});
  Text* title = Label(canvas, "Title", "ShelfPop", 150, kWhite, {940, 200}, {0, -200});
  // Label has already given this white text the kTextEdge outline, so the colour must be replaced
  // after the call. The width stays what Label worked out: 150 * 0.06 = 9.
  title->outlineColor = kTitleEdge;
  title->outlineWidth = 9;
  Label(canvas, "Studio", "a little shop of puzzles", 46, kInk, {900, 80}, {0, -330}, {0.5f, 0.5f}, "Quicksand-Bold");
  GameObject::Create("Splash")->AddComponent<game::_SplashScene>();
}

void RegisterSplashScene() {
  // The builder is only handed over here, not run. Both calls must use the same scene name.
  World::RegisterScene("Splash", BuildSplashScene);
  platform::SetStartScene("Splash");
}

}  // namespace scenes
