// "LevelSelectionScene": the level intro a level button lands on, with the chosen level,
// its difficulty and Play.
#include "assets/art/ArtKit.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"
#include "scenes/MenuParts.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"

namespace scenes {
using namespace engine;
using namespace kit;
using BC = ArtKit::ButtonColor;

// Builds the screen around one LevelIntro component: the labels made here hold placeholder text,
// which LevelIntro::Start replaces with the current level and its difficulty, and both buttons
// call back into it.
void BuildLevelSelectionScene() {
  LoadGameAssets();
  CreateRunObjects();
  kit::Camera();
  GameObject* canvas = RootCanvas("IntroCanvas", 0.5f);
  Image* bg = Img(canvas, "Background", ArtKit::Get("background"), {1080, 1920});
  bg->gameObject()->transform().Stretch();
  bg->raycastTarget = false;
  Image* sun = Img(canvas, "Sunburst", ArtKit::Get("sunburst"), {1200, 1200}, {0, 300});
  sun->color = Color(1, 1, 1, 0.45f);
  sun->raycastTarget = false;

  // The intro sits on its own object outside the canvas and is made before the widgets, because
  // the labels are stored in its fields and the buttons take it as their target.
  GameObject* manager = GameObject::Create("LevelIntro");
  auto* intro = manager->AddComponent<LevelIntro>();

  // The level's card above the middle of the screen, where the medium banner shows while the
  // intro does, and the goods on their shelf and Play below it.
  GameObject* card = Img(canvas, "Card", ArtKit::Panel(700, 420), {700, 420}, {0, 540})->gameObject();
  Image* plate = Img(card, "TitlePlate", ArtKit::Get("title_plate"), {600, 150}, {0, 110});
  Text* level = Label(plate->gameObject(), "LevelText", "Level 1", 80, kWhite, {540, 100});
  level->outlineColor = kTitleEdge;
  level->outlineWidth = 6;
  intro->levelText = level;
  GameObject* pill = Img(card, "DifficultyPill", ArtKit::Get("pill_purple"), {360, 100}, {0, -25})->gameObject();
  intro->difficultyText = Label(pill, "DifficultyText", "Easy", 52, kWhite, {320, 80});
  Label(card, "Hint", "Clear every shelf before the clock runs out", 36, kInk, {640, 90}, {0, -140});
  // The slot draws nothing; enabling it requests the banner and disabling it hides the banner. The
  // layout leaves it room: the card ends at 540 - 210 = 330, just above the slot's half height of
  // 320, and the goods start at -400 + 55 = -345.
  Rect(canvas, "MediumBannerSlot", {760, 640})->AddComponent<MediumBannerSlot>();
  const char* goods[] = {"green_apple", "cupcake", "honey_pot", "tomato"};
  for (int i = 0; i < 4; ++i) {
    // Subtracting 1.5 centres four items: x runs -225, -75, 75, 225. A different number of goods
    // needs another offset as well as another loop bound.
    Image* g = Img(canvas, goods[i], Assets::GetSprite(goods[i]), {110, 110}, {(i - 1.5f) * 150, -400});
    g->preserveAspect = true;
    g->raycastTarget = false;
  }
  Img(canvas, "Shelf", ArtKit::Get("shelf", 700, 40), {700, 40}, {0, -470})->raycastTarget = false;

  // "Play" and "Back" are looked up as text, so they must match the operation names in
  // LevelIntro::Reflect; the compiler does not check them.
  Button* play = Btn(canvas, "PlayButton", ArtKit::Button(BC::Green, 560, 180), {560, 180}, {0, -640}, intro, "Play");
  Text* t = Label(play->gameObject(), "Text", "Play", 80, kWhite, {400, 120}, {0, 6});
  t->outlineColor = Color::RGB8(30, 110, 45);
  t->outlineWidth = 6;
  Button* back = Btn(canvas, "BackButton", ArtKit::RoundButton(BC::Orange, 130), {130, 130}, {-420, 740}, intro, "Back");
  Img(back->gameObject(), "Icon", ArtKit::Icon("retry", 72), {72, 72}, {0, 6})->raycastTarget = false;
  // The back key clicks the on-screen button, so both take the same path through LevelIntro::Back.
  manager->AddComponent<BackKey>()->buttons = {back};
}

void RegisterLevelSelectionScene() { World::RegisterScene("LevelSelectionScene", BuildLevelSelectionScene); }

}  // namespace scenes
