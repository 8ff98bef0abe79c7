// "LevelSelectionScene": the level intro a level button lands on, with the chosen level,
// its difficulty and Play.
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/MenuParts.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/art/ArtKit.h"

namespace scenes {
using namespace engine;
using namespace kit;
using BC = ArtKit::ButtonColor;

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

  GameObject* manager = GameObject::Create("LevelIntro");
  auto* intro = manager->AddComponent<LevelIntro>();

  GameObject* card = Img(canvas, "Card", ArtKit::Panel(860, 1000), {860, 1000}, {0, 40})->gameObject();
  Image* plate = Img(card, "TitlePlate", ArtKit::Get("title_plate"), {640, 160}, {0, 480});
  Text* level = Label(plate->gameObject(), "LevelText", "Level 1", 80, kWhite, {580, 110});
  level->outlineColor = kCoral;
  level->outlineWidth = 6;
  intro->levelText = level;
  Img(card, "Mascot", ArtKit::Get("mascot"), {300, 300}, {0, 210});
  GameObject* pill = Img(card, "DifficultyPill", ArtKit::Get("pill_purple"), {360, 100}, {0, 0})->gameObject();
  intro->difficultyText = Label(pill, "DifficultyText", "Easy", 52, kWhite, {320, 80});
  const char* goods[] = {"green_apple", "cupcake", "honey_pot", "tomato"};
  for (int i = 0; i < 4; ++i) {
    Image* g = Img(card, goods[i], Assets::GetSprite(goods[i]), {120, 120}, {(i - 1.5f) * 150, -160});
    g->preserveAspect = true;
    g->raycastTarget = false;
  }
  Img(card, "Shelf", ArtKit::Get("shelf", 700, 40), {700, 40}, {0, -240})->raycastTarget = false;
  Label(card, "Hint", "Clear every shelf before the clock runs out", 40, kInk, {760, 100}, {0, -320});

  Button* play = Btn(canvas, "PlayButton", ArtKit::Button(BC::Green, 560, 180), {560, 180}, {0, -620}, intro, "Play");
  Text* t = Label(play->gameObject(), "Text", "Play", 80, kWhite, {400, 120}, {0, 6});
  t->outlineColor = Color::RGB8(46, 140, 60);
  t->outlineWidth = 6;
  Button* back = Btn(canvas, "BackButton", ArtKit::RoundButton(BC::Orange, 130), {130, 130}, {-420, 740}, intro, "Back");
  Img(back->gameObject(), "Icon", ArtKit::Icon("retry", 72), {72, 72}, {0, 6})->raycastTarget = false;
  manager->AddComponent<BackKey>()->buttons = {back};
}

static const bool kRegistered = (World::RegisterScene("LevelSelectionScene", BuildLevelSelectionScene), true);

}  // namespace scenes
