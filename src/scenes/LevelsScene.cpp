// "Levels": the level selection. Goods-sort levels open the level intro through their
// ChangeScene buttons; the rack levels' buttons name their scenes. Both show the in-scene
// loading overlay while their 8-second delay runs.
#include <string>

#include "assets/art/ArtKit.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ChangeScene.h"
#include "game/menus/LoadingImages.h"
#include "game/menus/SelectionScenController.h"
#include "game/menus/loadingScript.h"
#include "game/progress/GlobalValues.h"
#include "scenes/Scenes.h"
#include "scenes/MenuParts.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/data/RackData.h"

namespace scenes {
using namespace engine;
using namespace kit;
using BC = ArtKit::ButtonColor;

// At six to a row this makes five rows, the last centred at 575 - 4 * 160 = -65. A sixth would
// land at -225, on top of the racks heading at -190.
constexpr int kGoodsLevels = 30;

namespace {
// The rack levels' buttons share the strip under their heading: as large as lets every level
// of the data file fit (the file holds at most 48).
struct RackGrid {
  // Pitch is the distance between the centres of neighbouring buttons and button is the side of
  // one; the difference is the gap.
  float pitch, button;
  int columns;
};
// Tries the largest pitch first and takes the first whose whole columns and rows hold all the
// levels: 160 holds 6 * 2 = 12, 120 holds 8 * 2 = 16, 96 holds 10 * 3 = 30. So 14 levels get pitch
// 120, buttons of 100 and 8 columns. Zero levels get the largest grid.
RackGrid RackGridFor(size_t levels) {
  const float height = 320, width = 960;
  for (float pitch : {160.f, 120.f, 96.f}) {
    int columns = int(width / pitch), rows = int(height / pitch);
    if (levels <= size_t(columns * rows)) return {pitch, pitch - 20, columns};
  }
  // The last resort is 12 columns by 4 rows, which gives the 48 places, with the gap cut from 20
  // to 10.
  return {80, 70, 12};
}

// Builds the one overlay that all level buttons share. It is returned hidden, and the buttons'
// components hold the pointer to it.
GameObject* MakeOverlay(GameObject* canvas) {
  GameObject* overlay = Stretched(canvas, "LoadingOverlay");
  Layer(overlay, 50);
  Image* dim = Img(overlay, "Dim", nullptr, {1080, 1920});
  dim->gameObject()->transform().Stretch();
  dim->color = kShade;
  // The card frames the middle of the screen, where the medium banner shows while it waits:
  // the mascot and the words above it, the bar below.
  GameObject* card = Img(overlay, "Card", ArtKit::Panel(800, 330), {800, 330}, {0, 530})->gameObject();
  Img(card, "Mascot", ArtKit::Get("mascot"), {190, 190}, {0, 45});
  Label(card, "Text", "Stocking the shelves", 52, kInk, {700, 80}, {0, -105});
  // As a child of the overlay, the slot follows its visibility, so the banner belongs to the wait
  // and not to the level grid. The two cards stay clear of it, with inner edges at 365 and -360
  // against its 320 and -320.
  Rect(overlay, "MediumBannerSlot", {760, 640})->AddComponent<MediumBannerSlot>();
  GameObject* barCard = Img(overlay, "BarCard", ArtKit::Panel(800, 220), {800, 220}, {0, -470})->gameObject();
  Image* frame = Img(barCard, "BarFrame", ArtKit::Get("progress_frame"), {600, 60}, {0, 25});
  Image* fill = Img(frame->gameObject(), "Fill", ArtKit::Get("progress_fill"), {600, 60});
  // A filled image is drawn only up to fillAmount, so the bar starts empty inside its frame and
  // LoadingImages receives it as InnerImage.
  fill->type = Image::Type::Filled;
  fill->fillAmount = 0;
  auto* li = overlay->AddComponent<game::LoadingImages>();
  li->InnerImage = fill;
  li->NewScene = game::LoadingImages::_IsNewSceneLoading::No;
  for (int i = 0; i < 3; ++i) {
    // The dots sit at x -30, 0 and 30 and are stored from left to right.
    Text* d = Label(barCard, "Dot" + std::to_string(i), ".", 70, kInk, {30, 70}, {-30.f + 30 * i, -50});
    li->Dots.push_back(d->gameObject());
  }
  overlay->SetActive(false);
  return overlay;
}

Text* Heading(GameObject* parent, const std::string& name, const std::string& text, float y) {
  Text* t = Label(parent, name, text, 58, kWhite, {900, 80}, {0, y});
  t->outlineColor = Color::RGB8(120, 90, 170);
  t->outlineWidth = 5;
  return t;
}

}  // namespace

// Makes the overlay and the grid, then fills the grid with two sets of buttons: a fixed count of
// goods levels, and as many rack levels as the data and the registered scenes provide. Each button
// carries its own component that knows what to load.
void BuildLevelsScene() {
  LoadGameAssets();
  CreateRunObjects();
  kit::Camera();
  GameObject* canvas = RootCanvas("LevelsCanvas", 0.5f);
  Image* bg = Img(canvas, "Background", ArtKit::Get("background_mint"), {1080, 1920});
  bg->gameObject()->transform().Stretch();
  bg->raycastTarget = false;

  GameObject* manager = GameObject::Create("LevelSelection");
  manager->AddComponent<game::SelectionScenController>();
  auto* request = manager->AddComponent<SceneRequest>();

  // Title and tiles keep off the banner strips at the top and the bottom.
  Text* title = Label(canvas, "Title", "Levels", 110, kWhite, {700, 150}, {0, 745});
  title->outlineColor = kTitleEdge;
  title->outlineWidth = 9;
  Button* back = Btn(canvas, "BackButton", ArtKit::RoundButton(BC::Orange, 130), {130, 130}, {-420, 745}, request,
                     "Request", {"Scenes/MainMenu"});
  Img(back->gameObject(), "Icon", ArtKit::Icon("home", 72), {72, 72}, {0, 6})->raycastTarget = false;

  // Overlay and grid must both exist before the loops below, since each level button stores
  // pointers to the two. The grid is the later sibling, so the overlay depends on its layer of 50
  // to come out on top.
  GameObject* overlay = MakeOverlay(canvas);
  GameObject* grid = Rect(canvas, "Grid", {1080, 1600}, {0, -60});

  Heading(grid, "GoodsHeading", "Goods sort", 695);
  int unlocked = game::ChangeScene::HighestOpenLevel();
  for (int n = 1; n <= kGoodsLevels; ++n) {
    // Levels count from 1 but cells from 0. Level 8 gives row 1, column 1, so x is (1 - 2.5) * 160
    // = -240 and y is 575 - 160 = 415.
    int row = (n - 1) / 6, col = (n - 1) % 6;
    Vec2 pos{(col - 2.5f) * 160.f, 575 - row * 160.f};
    // Here the flag changes only the look: colour, outline and lock. Locked buttons get the same
    // ChangeScene component and binding as open ones.
    bool open = unlocked >= n;
    Button* b = Btn(grid, "Level" + std::to_string(n), ArtKit::Button(open ? BC::Green : BC::Grey, 140, 140),
                    {140, 140}, pos);
    Text* t = Label(b->gameObject(), "Number", std::to_string(n), 58, kWhite, {120, 90}, {0, 8});
    t->outlineColor = open ? Color::RGB8(30, 110, 45) : Color::RGB8(90, 90, 110);
    t->outlineWidth = 5;
    if (!open) Img(b->gameObject(), "Lock", ArtKit::Icon("lock", 50), {50, 50}, {46, -44})->raycastTarget = false;
    auto* cs = b->gameObject()->AddComponent<game::ChangeScene>();
    cs->levelNumber = n;
    cs->loadingScene = overlay;
    cs->toSetActiveFalse = grid;
    b->onClick.AddBinding(cs, "LoadScene");
  }

  Heading(grid, "RacksHeading", "Bottle racks", -190);
  // Counts the buttons placed, not the entries read, so a skipped level leaves no hole in the
  // grid.
  int k = 0;
  std::string why;
  const std::vector<RackLevel>* levels = GetRackLevels(why);
  // A null list counts as zero levels here and as an empty vector in the loop, so the screen still
  // builds without rack data.
  const RackGrid g = RackGridFor(levels ? levels->size() : 0);
  // The conditional yields a temporary copy of the list that lives until the loop ends, so the
  // references taken inside the body stay valid that long.
  for (const RackLevel& level : levels ? *levels : std::vector<RackLevel>()) {
    const std::string& scene = level.name;
    // A level whose scene is not registered gets no button, as there would be nothing to load.
    if (!World::SceneExists(scene)) continue;
    int row = k / g.columns, col = k % g.columns;
    // Columns are centred around x 0, and a smaller pitch starts lower by half of what it lacks to
    // 160. With pitch 120 and 8 columns the first button is at x -3.5 * 120 = -420 and y -300 - 20
    // = -320, and the second row is at -440.
    Button* b = Btn(grid, scene, ArtKit::Button(BC::Purple, int(g.button), int(g.button)), {g.button, g.button},
                    {(col - (g.columns - 1) / 2.f) * g.pitch, -300 - (160 - g.pitch) / 2 - row * g.pitch});
    // The number scales with its button: a side of 100 gives text of size 40 in a box of 80 by 65.
    Text* t = Label(b->gameObject(), "Number", std::to_string(level.number), g.button * 0.4f, kWhite,
                    {g.button - 20, g.button * 0.65f}, {0, 8});
    t->outlineColor = Color::RGB8(110, 70, 170);
    t->outlineWidth = 5;
    auto* ls = b->gameObject()->AddComponent<game::loadingScript>();
    ls->SceneName = scene;
    ls->loadingScene = overlay;
    ls->toSetActiveFalse = grid;
    b->onClick.AddBinding(ls, "LoadScene");
    ++k;
  }
  // Zero covers a null list, an empty one and one whose scenes are all unregistered.
  if (k == 0) Label(grid, "RacksSoon", "Bottle racks are coming soon", 44, kInk, {900, 80}, {0, -300});

  manager->AddComponent<BackKey>()->buttons = {back};
}

// LevelIntro::Back requests this scene by the same text, so the two must change together.
void RegisterLevelsScene() { World::RegisterScene("Levels", BuildLevelsScene); }

}  // namespace scenes
