// "LoadingScene": the loading screen with its fake progress bar. Every scene change passes
// through it and it runs the pending action when the bar is full.
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/Loading_New.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/art/ArtKit.h"

namespace scenes {
using namespace engine;
using namespace kit;

void BuildLoadingScene() {
  LoadGameAssets();
  CreateRunObjects();
  kit::Camera();
  GameObject* canvas = RootCanvas("LoadingCanvas", 0.5f);
  Image* bg = Img(canvas, "Background", ArtKit::Get("background"), {1080, 1920});
  bg->gameObject()->transform().Stretch();
  Img(canvas, "Mascot", ArtKit::Get("mascot"), {360, 360}, {0, 260});
  Text* title = Label(canvas, "Title", "ShelfPop", 130, kWhite, {900, 180}, {0, 560});
  title->outlineColor = kCoral;
  title->outlineWidth = 8;
  Image* frame = Img(canvas, "BarFrame", ArtKit::Get("progress_frame"), {640, 64}, {0, -260});
  Image* fill = Img(frame->gameObject(), "Fill", ArtKit::Get("progress_fill"), {640, 64});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  GameObject* dots = Rect(canvas, "Dots", {300, 60}, {0, -360});
  Label(dots, "Loading", "Loading", 48, kWhite, {240, 60}, {-40, 0});
  auto* loading = GameObject::Create("Loading")->AddComponent<game::Loading_New>();
  loading->fillBar = fill;
  loading->sceneNameToLoad = "Scenes/MainMenu";
  for (int i = 0; i < 3; ++i) {
    Text* d = Label(dots, "Dot" + std::to_string(i), ".", 60, kWhite, {30, 60}, {95.f + 26 * i, 4});
    loading->Dots.push_back(d->gameObject());
  }
}

static const bool kRegistered = (World::RegisterScene("LoadingScene", BuildLoadingScene), true);

}  // namespace scenes
