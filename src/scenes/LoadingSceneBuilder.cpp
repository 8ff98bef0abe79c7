// "LoadingScene": the loading screen with its fake progress bar. Every scene change passes
// through it and it runs the pending action when the bar is full. The run-wide overlay
// (background and figure) moves in between this screen's backdrop and its bar.
#include "assets/art/ArtKit.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/Loading_New.h"
#include "scenes/Scenes.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"

namespace scenes {
using namespace engine;
using namespace kit;

// The tip speaks of the mode being entered, or else of the one being left.
static std::string LoadingTip() {
  auto isRack = [](const std::string& s) { return s.rfind("RackLevel", 0) == 0; };
  const std::string& to = game::Loading_New::requestedScene;
  const std::string& from = game::Loading_New::requestedFrom;
  const char* goods = "Tip: three of a kind clear a layer";
  const char* racks = "Tip: fill a rack with one kind to clear it";
  if (isRack(to)) return racks;
  if (to == "Scenes/GamPlayNew" || to == "LevelSelectionScene") return goods;
  return isRack(from) ? racks : goods;
}

void BuildLoadingScene() {
  LoadStartAssets();
  CreateRunObjects();
  kit::Camera();
  GameObject* back = RootCanvas("LoadingBackdrop", 0.5f);
  Image* bg = Img(back, "Background", ArtKit::Get("background"), {1080, 1920});
  bg->gameObject()->transform().Stretch();

  GameObject* canvas = RootCanvas("LoadingCanvas", 0.5f, 95);
  Text* title = Label(canvas, "Title", "ShelfPop", 140, kWhite, {940, 190}, {0, 620});
  title->outlineColor = kTitleEdge;
  title->outlineWidth = 9;
  Image* frame = Img(canvas, "BarFrame", ArtKit::Get("progress_frame"), {680, 70}, {0, -220});
  Image* fill = Img(frame->gameObject(), "Fill", ArtKit::Get("progress_fill"), {680, 70});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  GameObject* dots = Rect(canvas, "Dots", {320, 70}, {0, -320});
  Text* word = Label(dots, "Loading", "Loading", 52, kWhite, {260, 70}, {-40, 0});
  word->outlineColor = Color::RGB8(120, 90, 170);
  word->outlineWidth = 4;
  Label(canvas, "Tip", LoadingTip(), 40, kWhite, {900, 70}, {0, -760}, {0.5f, 0.5f}, "Quicksand-Bold");
  auto* loading = GameObject::Create("Loading")->AddComponent<game::Loading_New>();
  loading->fillBar = fill;
  loading->sceneNameToLoad = "Scenes/MainMenu";
  for (int i = 0; i < 3; ++i) {
    Text* d = Label(dots, "Dot" + std::to_string(i), ".", 64, kWhite, {30, 70}, {105.f + 26 * i, 4});
    d->outlineColor = word->outlineColor;
    d->outlineWidth = 4;
    loading->Dots.push_back(d->gameObject());
  }
}

void RegisterLoadingScene() { World::RegisterScene("LoadingScene", BuildLoadingScene); }

}  // namespace scenes
