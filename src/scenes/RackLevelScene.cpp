// "RackLevel1".."RackLevelN": the rack mode's hand-made levels. Racks, bottles, locks and
// the shuffle come from data/rack-levels.json; the layout is built here for the 1080x1920
// reference screen.
#include <algorithm>

#include "assets/art/ArtKit.h"
#include "automation/RackAutoPlayer.h"
#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/AnimController.h"
#include "game/racks/CoinsRewarded.h"
#include "game/racks/DraggedBottles.h"
#include "game/racks/DraggedBottles2.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/PrefabStars.h"
#include "game/racks/RackLayers.h"
#include "game/racks/RackManager.h"
#include "game/racks/RackManager2.h"
#include "game/racks/TestingDragging.h"
#include "game/racks/TimmerScript.h"
#include "game/racks/WinPanel.h"
#include "game/racks/WinPopUp.h"
#include "game/racks/WinningPanle.h"
#include "scenes/GameData.h"
#include "scenes/RackSceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/data/RackData.h"

namespace scenes {
using namespace engine;
using namespace game;
using namespace kit;

namespace {

// Draw orders of the scene's layers. Bottles start low and climb by ten at every landing,
// so the panels sit far above anything a level can reach.
constexpr int kBottleOrder = 10;
// Bottles start at 10 and gain ten at a landing, so an order reaches this layer after 899 landings
// (10 + 899 * 10 = 9000).
constexpr int kSlotFxOrder = 9000;
constexpr int kWinOverlayOrder = 20000;
// MakeStarPrefabs places its stars at this value plus 500, so the next layer, the star counter,
// has to stay more than 500 above it.
constexpr int kWinPanelOrder = 21000;
constexpr int kStarCounterOrder = 22000;
// Above the star counter, so the time offer covers the counter too and shows the star total in its
// own wallet instead.
constexpr int kTimeUpOrder = 23000;
constexpr int kStoreOrder = 24000;
constexpr int kPraiseOrder = 25000;
// Highest of all: a flying star crosses the win panel and ends on the star counter, and would slip
// behind either with a lower order.
constexpr int kFlyingStarOrder = 30000;

// The sizes shared by a level's racks. GeometryFor picks one set per level, and racks, slots,
// bottles and their colliders are measured from it, so changing a number here moves them together.
struct Geometry {
  Vec2 rack;      // rack picture size
  float slotGap;  // between slot centres
  Vec2 bottle;    // bottle size
};

// Up to four racks stand in one column and can be wide; more need two columns of narrower ones.
// The limit of four has to match `twoColumns` in RackPosition, or wide racks would be laid side by
// side.
Geometry GeometryFor(size_t racks) {
  if (racks <= 4) return {{900, 300}, 260, {124, 248}};
  return {{510, 290}, 150, {108, 216}};
}

// Where rack i of n sits inside the rack area.
Vec2 RackPosition(size_t i, size_t n, const Geometry& g) {
  // Rows fill from the top and, in two columns, from left to right. With five racks there are (5 +
  // 1) / 2 = 3 rows, and rack 3 sits in row 3 / 2 = 1, on the right.
  bool twoColumns = n > 4;
  size_t rows = twoColumns ? (n + 1) / 2 : n;
  float pitch = std::min(330.f, 1200.f / float(rows));  // clear of the bars and the banner strips
  size_t row = twoColumns ? i / 2 : i;
  // Centres the rows on zero. Four racks give a pitch of min(330, 1200 / 4) = 300 and centres at
  // 450, 150, -150 and -450; three racks are held to 330 and stand at 330, 0 and -330.
  float y = ((float(rows) - 1) / 2 - float(row)) * pitch;
  float x = 0;
  if (twoColumns) {
    // An odd rack out takes the middle of the last row. The others stand half a rack plus 12 from
    // the centre: 510 / 2 + 12 = 267 to either side, which leaves 24 between the two columns.
    bool lastAlone = (n % 2 == 1) && i == n - 1;
    x = lastAlone ? 0 : (i % 2 == 0 ? -1.f : 1.f) * (g.rack.x / 2 + 12);
  }
  return {x, y};
}

// Puts a burst of sparkles on a slot. It stays quiet while the level is built, because playOnAwake
// is off, and waits there as a component to be played later. The end colour has zero alpha, so the
// particles fade out as they shrink.
ParticleSystem* SlotBurst(GameObject* slot) {
  auto* ps = slot->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = 26;
  ps->duration = 0.8f;
  ps->lifetimeMin = 0.35f;
  ps->lifetimeMax = 0.75f;
  ps->speedMin = 180;
  ps->speedMax = 520;
  ps->gravity = {0, -900};
  ps->startSize = 34;
  ps->endSize = 8;
  ps->startColor = Color::RGB8(255, 230, 120);
  ps->endColor = Color::RGB8(255, 150, 200, 0);
  ps->sprite = ArtKit::Get("sparkle");
  ps->sortingOrder = kSlotFxOrder;
  return ps;
}

// What MakeRack hands back for later wiring: the rack object for dragging, its core for the
// shuffle and the watched slots, and the slots in the order of the level data, so that slots[s] is
// the place for setup.slots[s].
struct RackObjects {
  GameObject* rack = nullptr;
  RackCore* core = nullptr;
  std::vector<GameObject*> slots;
};

// Builds rack i without its bottles: picture, drop area, rack component, slots and tags.
// BuildRackLevel adds the bottles once all racks exist.
RackObjects MakeRack(GameObject* parent, const RackLevel& lv, size_t i, const Geometry& g) {
  const RackSetup& setup = lv.racks[i];
  RackObjects r;
  Vec2 pos = RackPosition(i, lv.racks.size(), g);
  Image* art = Img(parent, "Rack" + std::to_string(i), ArtKit::Get("rack", int(g.rack.x), int(g.rack.y)), g.rack, pos);
  art->raycastTarget = false;
  if (setup.spare) art->color = Color::RGB8(214, 226, 255);
  r.rack = art->gameObject();
  auto* trigger = r.rack->AddComponent<BoxCollider2D>();
  trigger->isTrigger = true;
  // The area is 8 smaller than the picture on each side. With four racks the pictures touch (300
  // high at a pitch of 300), and the inset keeps 16 clear between neighbouring areas, so they do
  // not overlap.
  trigger->size = {g.rack.x - 16, g.rack.y - 16};
  // Both kinds are handled through RackCore from here on; code that needs the newer kind's own
  // fields has to cast back to RackManager2.
  if (lv.newerRacks)
    r.core = r.rack->AddComponent<RackManager2>();
  else
    r.core = r.rack->AddComponent<RackManager>();
  r.core->isSpareRow = setup.spare;
  if (!setup.match.empty()) {
    // The flag and the name go together. A rack without a `match` keeps the component's defaults
    // for both.
    r.core->SpecificNameToMatch = true;
    r.core->NameToMatch = setup.match;
  }
  GameObject* holder = Rect(r.rack, "Slots", {g.rack.x, g.bottle.y}, {0, 4});
  for (int s = 0; s < kSlotsPerRack; ++s) {
    // Slot 1 lies on the rack's centre and the others one gap to its sides: with a gap of 260 the
    // slots stand at -260, 0 and 260.
    GameObject* slot = Rect(holder, "Slot" + std::to_string(s), {g.bottle.x, g.bottle.y}, {(s - 1) * g.slotGap, 0});
    SlotBurst(slot);
    r.slots.push_back(slot);
    // The same slot goes into both lists, in the same order. At this point all slots are still
    // empty; the bottles come in BuildRackLevel's second pass.
    r.core->emptySlots.push_back(slot);
  }
  // Tags that tell the player what a rack is for.
  if (setup.spare) {
    Image* tag = Img(r.rack, "SpareTag", ArtKit::Get("pill_blue"), {150, 50}, {-g.rack.x / 2 + 100, g.rack.y / 2 - 26});
    tag->raycastTarget = false;
    Label(tag->gameObject(), "Text", "Spare", 30, kWhite, {130, 40});
  }
  if (!setup.match.empty()) {
    Image* tag = Img(r.rack, "MatchTag", ArtKit::Get("badge_purple"), {86, 86}, {-g.rack.x / 2 + 44, g.rack.y / 2 - 40});
    tag->raycastTarget = false;
    // The tag draws the wanted kind with the same ArtKit::Bottle call as the bottles themselves,
    // so `match` has to be a kind name that call knows.
    Image* icon = Img(tag->gameObject(), "Kind", ArtKit::Bottle(setup.match, 30, 60), {30, 60});
    icon->raycastTarget = false;
  }
  return r;
}

// Makes a bottle as a child of its slot, centred on it. The object's name is its kind, and the
// kind also picks the picture. A locked bottle is built complete and then covered, so unlocking
// has to undo the dark tint, the hidden shine, the disabled collider and the lock cover.
GameObject* MakeBottle(GameObject* slot, const std::string& kind, const Geometry& g, bool locked) {
  Image* img = Img(slot, kind, ArtKit::Bottle(kind, int(g.bottle.x), int(g.bottle.y)), g.bottle);
  img->preserveAspect = true;
  GameObject* b = img->gameObject();
  b->name = kind;
  b->tag = kDraggableTag;
  b->layer = kDraggableLayer;
  Layer(b, kBottleOrder);
  auto* col = b->AddComponent<BoxCollider2D>();
  // Slightly smaller than the picture: a 124 by 248 bottle gets a collider of about 112 by 236.
  col->size = {g.bottle.x * 0.9f, g.bottle.y * 0.95f};
  // The glint a locked bottle keeps hidden; the rack finds it by its name when it unlocks.
  Image* shine = Img(b, "Shine", ArtKit::Get("sparkle", 34, 34), {34, 34}, {g.bottle.x * 0.22f, g.bottle.y * 0.3f});
  shine->raycastTarget = false;
  if (locked) {
    img->color = Color::RGB8(70, 72, 100);
    shine->gameObject()->SetActive(false);
    // With its collider off, a locked bottle cannot be found by collider queries and so cannot be
    // picked up that way until it is turned on again.
    col->SetEnabled(false);
    Image* cover = Img(b, "Lock", ArtKit::Get("bottle_locked", int(g.bottle.x), int(g.bottle.y)), g.bottle);
    cover->raycastTarget = false;
    cover->color = Color(1, 1, 1, 0.9f);
    cover->gameObject()->AddComponent<LockBadge>();
  }
  return b;
}

// The parts of the top bar that others need: the star icon and its label go to the handler and the
// win popup, and the timer label gets the TimmerScript. MakeTopBar therefore has to run before
// those are wired.
struct Hud {
  GameObject* starIcon = nullptr;
  Text* stars = nullptr;
  Text* timer = nullptr;
};

Hud MakeTopBar(GameObject* canvas, const RackLevel& lv) {
  Hud h;
  // Below the strip the first banner takes at the top of the screen.
  GameObject* top =
      Img(canvas, "TopBar", ArtKit::Panel(1020, 130), {1020, 130}, {0, -kBannerStrip}, {0.5f, 1})->gameObject();
  Img(top, "LevelPill", ArtKit::Get("pill_coral"), {270, 96}, {-345, 0});
  Label(top, "LevelText", "Level " + std::to_string(lv.number), 44, kWhite, {240, 80}, {-345, 0});
  // The star counter: the stars fly to its icon and raise its label.
  GameObject* counter = Rect(top, "StarCounter", {300, 100}, {-10, 0});
  // The counter has its own layer although it is a child of the top bar; that lifts it over the
  // win panel while the rest of the bar stays below.
  Layer(counter, kStarCounterOrder);
  h.starIcon = Img(counter, "StarIcon", ArtKit::Get("star"), {84, 84}, {-90, 2})->gameObject();
  // Light letters with a dark edge: the count stays above the win panel's dim while its bar
  // goes under it, and reads on both.
  h.stars = Label(counter, "StarsText", std::to_string(GlobalValues::TotalStars()), 50, kWhite, {200, 80}, {50, 0});
  h.stars->alignH = TextAlignH::Left;
  GameObject* timer = Img(top, "TimerPill", ArtKit::Get("pill_purple"), {290, 96}, {335, 0})->gameObject();
  Img(timer, "Clock", ArtKit::Icon("clock", 64), {64, 64}, {-90, 2});
  // Formatted by the timer's own function, so the text already looks right before TimmerScript is
  // added to this label in BuildRackLevel.
  h.timer = Label(timer, "TimerText", TimmerScript::Format(lv.time), 48, kWhite, {180, 80}, {30, 0});
  return h;
}

// Builds the bonus bar below the top bar and leaves it hidden; the handler gets the whole box to
// show and the fill to change.
void MakeMagicBox(GameObject* canvas, GamePlayHandler* gph) {
  GameObject* box = Rect(canvas, "MagicBox", {520, 110}, {0, -kBannerStrip - 140}, {0.5f, 1});
  Img(box, "Gift", ArtKit::Get("gift"), {96, 96}, {-210, 0})->raycastTarget = false;
  Img(box, "Frame", ArtKit::Get("progress_frame", 360, 40), {360, 40}, {40, -18});
  Image* fill = Img(box, "Fill", ArtKit::Get("progress_fill", 360, 40), {360, 40}, {40, -18});
  // The fill has the frame's size and place, so a horizontal fill amount of 0 to 1 runs from the
  // frame's one end to the other.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  Text* t = Label(box, "Text", "Bonus time!", 36, kTitleEdge, {360, 50}, {40, 26});
  t->outlineColor = kWhite;
  t->outlineWidth = 4;
  gph->MagicBox = box;
  gph->MagicBoxInner = fill->gameObject();
  box->SetActive(false);
}

// Builds the two-state animation of the object that holds all racks: "Cheer" pulses in a loop
// until the bool "Second" turns true, then "Exit" throws the racks off the screen. The position
// keys are absolute, so `home` must be the parent's resting position; with another value the racks
// would jump when Exit begins.
std::shared_ptr<AnimatorController> RackParentAnimation(Vec3 home) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddBool("Second", false);
  auto cheer = std::make_shared<AnimClip>();
  cheer->name = "Cheer";
  cheer->length = 0.5f;
  cheer->loop = true;
  cheer->tracks.push_back(
      {"", AnimProperty::LocalScale,
       {AnimKey::At(0, Vec3{1, 1, 1}), AnimKey::At(0.25f, Vec3{1.04f, 1.04f, 1}), AnimKey::At(0.5f, Vec3{1, 1, 1})}});
  auto exit = std::make_shared<AnimClip>();
  exit->name = "Exit";
  exit->length = 1.4f;
  // A short hop of 60, then the drop. With four racks the top edge is 600 above the centre; shrunk
  // to 0.7 and moved down 1700 it ends at 420 - 1700 = -1280, below the reference screen's edge at
  // -960.
  exit->tracks.push_back({"", AnimProperty::LocalPosition,
                          {AnimKey::At(0, home), AnimKey::At(0.15f, Vec3{home.x, home.y + 60, home.z}),
                           AnimKey::At(0.7f, Vec3{home.x, home.y - 1700, home.z})}});
  exit->tracks.push_back({"", AnimProperty::LocalScale,
                          {AnimKey::At(0, Vec3{1, 1, 1}), AnimKey::At(0.7f, Vec3{0.7f, 0.7f, 1})}});
  // Timed against the keys above: the first event fires during the hop, the second in mid-fall,
  // and the last when the drop ends at 0.7 s. Moving the keys means moving these too. The names
  // are matched as text, so a renamed method has to be renamed here.
  exit->events = {{0.05f, "particlesplay", {}}, {0.35f, "winningBox", {}}, {0.7f, "afterBoxes", {}}};
  ctl->AddState("Cheer", cheer).transitions.push_back({"Exit", {{"Second", AnimCondition::Mode::IfTrue}}});
  ctl->AddState("Exit", exit);
  return ctl;
}

// Builds the win banner and hands its parts to the handler, then hides it. The flag and the title
// start at zero scale and the tiles off the screen, so showing the overlay at first reveals just
// the dim and whatever is animated in.
void MakeWinOverlay(GameObject* canvas, GamePlayHandler* gph) {
  GameObject* win = Stretched(canvas, "WinningImage");
  Layer(win, kWinOverlayOrder);
  Image* dim = Img(win, "Dim", nullptr, {1080, 1920});
  dim->gameObject()->transform().Stretch();
  dim->color = Color(0.2f, 0.15f, 0.35f, 0.35f);
  // The shift of 83 centres the tiles' two columns: their resting x of 0 and -166 become 83 and
  // -83 on the screen. The title's -83 cancels it, so the ribbon is centred.
  GameObject* group = Rect(win, "Banner", {900, 600}, {83, 80});
  Image* flag = Img(group, "Flag", ArtKit::Get("banner_flag"), {220, 260}, {-420, 300});
  flag->gameObject()->transform().SetLocalScale({0, 0, 0});
  Image* title = Img(group, "Title", ArtKit::Get("banner_ribbon"), {760, 220}, {-83, 230});
  Text* tt = Label(title->gameObject(), "Text", "Racks Sorted!", 60, kWhite, {560, 90}, {0, 12});
  tt->outlineColor = Color::RGB8(201, 65, 79);
  tt->outlineWidth = 6;
  title->gameObject()->transform().SetLocalScale({0, 0, 0});
  gph->flag = flag->gameObject();
  gph->Title = title->gameObject();
  // The tiles wait outside the screen where they slide back to at the end.
  gph->boxesIn = {{0, 0}, {0, -131}, {-166, 70}, {-166, -61.00002f}};
  // Entry i belongs to tile i in both lists. Tiles 0 and 1 come from the left and 2 and 3 from the
  // right: 83 - 940 = -857 and 83 + 828 = 911 are both well beyond the screen's half width of 540.
  // The loop below reads this list, so it has to be filled first.
  gph->boxesOut = {{-940.0001f, 0}, {-940, -131}, {828, 70}, {828.0001f, -61}};
  const char* icons[] = {"star", "coin", "gift", "star"};
  for (int i = 0; i < 4; ++i) {
    Image* t = Img(group, "Box" + std::to_string(i), ArtKit::Get("tile"), {150, 120}, gph->boxesOut[size_t(i)]);
    t->raycastTarget = false;
    GameObject* tg = t->gameObject();
    MakeBurst(tg, "Burst", kTileBurst);  // played by name when the tile arrives
    Img(tg, "Icon", ArtKit::Get(icons[i]), {86, 86})->raycastTarget = false;
    gph->boxes.push_back(tg);
  }
  gph->WinningImage = win;
  gph->finalparticles = MakeConfetti(win);
  // Hidden last, once its children are built and the handler holds them.
  win->SetActive(false);
}

// A button with an outlined caption. The text scales with the button's height (130 high gives
// 46.8), and its box leaves 20 free at either side. `op` is the name of the operation that a press
// calls on `target`.
Button* TextButton(GameObject* parent, const std::string& name, ArtKit::ButtonColor color, Vec2 size, Vec2 pos,
                   const std::string& text, Component* target, const std::string& op) {
  Button* b = Btn(parent, name, ArtKit::Button(color, int(size.x), int(size.y)), size, pos, target, op);
  Text* t = Label(b->gameObject(), "Text", text, size.y * 0.36f, kWhite, {size.x - 40, size.y * 0.6f}, {0, 4});
  t->outlineColor = kTextEdge;
  t->outlineWidth = 3;
  return b;
}

// The win panel: star total, the popup of ten stars, the multiplier arrow and the exits.
GameObject* MakeWinPanel(GameObject* canvas, RackLevelMenu* menu, GamePlayHandler* gph, GameObject* starTemplate, const Hud& hud) {
  GameObject* root = Stretched(canvas, "WinGame");
  Layer(root, kWinPanelOrder);
  Image* dim = Img(root, "Dim", nullptr, {1080, 1920});
  dim->gameObject()->transform().Stretch();
  dim->color = Color(0.16f, 0.12f, 0.3f, 0.55f);
  GameObject* panel = Img(root, "Panel", ArtKit::Panel(1010, 1260), {1010, 1260}, {0, -60})->gameObject();
  // With isFrom the `end` value is where the tween starts, so the panel grows from 0.6 to its
  // built size. The root is inactive after building, so autoPlay takes effect when the panel is
  // first shown.
  Anim(panel, {.id = "In",
               .type = TweenAnimationType::Scale,
               .end = {0.6f, 0.6f, 1},
               .duration = 0.35f,
               .ease = Ease::OutBack,
               .autoPlay = true,
               .isFrom = true});
  Image* plate = Img(panel, "TitlePlate", ArtKit::Get("title_plate"), {640, 150}, {0, 560});
  Text* heading = Label(plate->gameObject(), "Text", "Level Complete!", 56, kTitleEdge, {580, 90}, {0, 6});
  heading->outlineColor = kWhite;
  heading->outlineWidth = 5;

  // The stored total, shown when the panel opens.
  GameObject* total = Rect(panel, "Total", {600, 90}, {0, 430});
  // The "0" is a placeholder that WinningPanle replaces through the pointer it gets below.
  Text* totalStars = Label(total, "Stars", "0", 64, kInk, {240, 90}, {150, 0});
  totalStars->alignH = TextAlignH::Left;
  Img(total, "StarIcon", ArtKit::Get("star"), {84, 84}, {-20, 0})->raycastTarget = false;
  Label(total, "Caption", "Stars", 40, Color::RGB8(90, 90, 130), {200, 60}, {-170, 0})->alignH = TextAlignH::Right;
  total->AddComponent<WinningPanle>()->_text = totalStars;

  // The popup: ten stars leave the chest for the star counter while the bar fills.
  GameObject* popup = Rect(panel, "Popup", {800, 330}, {0, 190});
  Image* shine = Img(popup, "Shine", ArtKit::Get("sunburst", 420, 420), {420, 420}, {0, 30});
  shine->raycastTarget = false;
  Anim(shine->gameObject(), {.id = "Spin",
                             .type = TweenAnimationType::LocalRotate,
                             .end = {0, 0, 360},
                             .duration = 6,
                             .ease = Ease::Linear,
                             .autoPlay = true})
      ->loops = -1;
  // A turn of 360 degrees ends at the angle it began with, so a tween taking the shortest way
  // would stand still; the full-turn mode makes it go round, and the loop count of -1 repeats it
  // without end.
  shine->gameObject()->GetComponent<TweenAnimation>()->rotateMode = RotateMode::FullTurn;
  Img(popup, "Gift", ArtKit::Get("gift", 180, 180), {180, 180}, {0, 40})->raycastTarget = false;
  GameObject* spawn = Rect(popup, "StarSpawn", {10, 10}, {0, 60});
  Img(popup, "BarFrame", ArtKit::Get("progress_frame", 520, 44), {520, 44}, {0, -120});
  Image* bar = Img(popup, "BarFill", ArtKit::Get("progress_fill", 520, 44), {520, 44}, {0, -120});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0;
  // Not a "from" tween and not marked autoPlay: when played it moves the popup from its built
  // height of 190 up to 240.
  Anim(popup, {.id = "MoveUpper",
               .type = TweenAnimationType::AnchorPos,
               .end = {0, 240, 0},
               .duration = 0.4f,
               .ease = Ease::OutBack});
  // The popup gets the star template to copy, the spawn point over the chest, and the counter's
  // icon and label as the target. The last two belong to the top bar, outside this panel.
  auto* wp = popup->AddComponent<WinPopUp>();
  wp->prefab = starTemplate;
  wp->Target = hud.starIcon;
  wp->TargetLabel = hud.stars;
  wp->parent = spawn;
  wp->innerbar = bar;
  wp->Popup = popup;
  wp->shinepic = shine->gameObject();

  // The multiplier meter: the arrow swings over four segments until it is stopped.
  GameObject* meter = Rect(panel, "Meter", {940, 300}, {0, -120});
  Label(meter, "Caption", "Stop the arrow for a bonus!", 40, kInk, {800, 60}, {0, 110});
  const char* names[] = {"2X", "3X", "4X", "5X"};
  const Color colors[] = {Color::RGB8(92, 196, 255), Color::RGB8(124, 214, 96), Color::RGB8(255, 190, 60),
                          Color::RGB8(255, 104, 120)};
  for (int i = 0; i < 4; ++i) {
    // The segments' centres are -351.75, -117.25, 117.25 and 351.75, from left to right in the
    // order of `names` and `colors`.
    Image* seg = Img(meter, names[i], ArtKit::Get("pill", 222, 90), {222, 90}, {(i - 1.5f) * 234.5f, -130});
    seg->color = colors[i];
    seg->raycastTarget = false;
    Text* t = Label(seg->gameObject(), "Text", names[i], 44, kWhite, {180, 70});
    t->outlineColor = kTextEdge;
    t->outlineWidth = 4;
    auto* c = seg->gameObject()->AddComponent<BoxCollider2D>();
    c->isTrigger = true;
    // At 230 wide and 234.5 apart the colliders leave gaps of 4.5. The arrow's collider is 6 wide,
    // so it still touches a segment while it crosses a gap; a narrower one could stop on nothing.
    c->size = {230, 80};
  }
  // Starts at the left end: its collider spans -472 to -466 and just reaches the first segment,
  // whose edge is at -351.75 - 115 = -466.75.
  Image* arrow = Img(meter, "Arrow", ArtKit::Get("arrow_pointer"), {76, 92}, {-469, -51.5f});
  arrow->raycastTarget = false;
  auto* ac = arrow->gameObject()->AddComponent<BoxCollider2D>();
  ac->size = {6, 200};
  // Moves the collider down onto the segments: its centre is at -51.5 - 60 = -111.5, so it spans
  // -211.5 to -11.5 and covers the segments' -170 to -90.
  ac->offset = {0, -60};
  // The base reward, then what the segment under the arrow makes of it: "20  x2 = 40".
  GameObject* reward = Rect(meter, "Reward", {600, 80}, {0, 30});
  Img(reward, "StarIcon", ArtKit::Get("star"), {64, 64}, {-200, 0})->raycastTarget = false;
  Text* rewardText = Label(reward, "RewardText", "20", 52, kInk, {120, 70}, {-110, 0});
  Text* sumText = Label(reward, "SumText", "", 52, kInk, {300, 70}, {110, 0});
  sumText->alignH = TextAlignH::Left;
  // The preview reads the same label that CoinsRewarded is given as rewardedText, and has the
  // empty label beside it for the multiplied sum.
  auto* preview = reward->AddComponent<RewardPreview>();
  preview->baseText = rewardText;
  preview->sumText = sumText;
  auto* coins = arrow->gameObject()->AddComponent<CoinsRewarded>();
  coins->rewardedText = rewardText;
  coins->gamOBj = arrow->gameObject();
  arrow->gameObject()->AddComponent<WinPanel>();

  Button* stop =
      TextButton(panel, "StopButton", ArtKit::ButtonColor::Green, {440, 140}, {0, -405}, "Claim", menu, "Claim");
  Img(stop->gameObject(), "Ad", ArtKit::Icon("ad", 56), {56, 56}, {150, 6})->raycastTarget = false;
  menu->stopButton = stop;
  // Over the arrow's caption, which has said what it had to once the arrow is stopped.
  Image* notice = Img(panel, "NoAdNotice", ArtKit::Get("pill_purple", 760, 76), {760, 76}, {0, -10});
  notice->raycastTarget = false;
  Label(notice->gameObject(), "Text", "No ad is ready yet. Try again soon.", 36, kWhite, {700, 60});
  Anim(notice->gameObject(), {.id = "In",
                              .type = TweenAnimationType::Scale,
                              .end = {0.7f, 0.7f, 1},
                              .duration = 0.2f,
                              .ease = Ease::OutBack,
                              .isFrom = true});
  notice->gameObject()->SetActive(false);
  menu->noAdNotice = notice->gameObject();
  // Where the notice would be: the reward, once paid.
  Image* paid = Img(panel, "PaidNotice", ArtKit::Get("pill_purple", 760, 76), {760, 76}, {0, -10});
  paid->raycastTarget = false;
  Img(paid->gameObject(), "StarIcon", ArtKit::Get("star"), {56, 56}, {-90, 0})->raycastTarget = false;
  Text* paidText = Label(paid->gameObject(), "Text", "+0", 44, kWhite, {200, 60}, {30, 0});
  Anim(paid->gameObject(), {.id = "In",
                            .type = TweenAnimationType::Scale,
                            .end = {0.7f, 0.7f, 1},
                            .duration = 0.2f,
                            .ease = Ease::OutBack,
                            .isFrom = true});
  // Hidden before the handler gets it; its "In" tween is not marked autoPlay, so activating the
  // object does not by itself ask for the animation.
  paid->gameObject()->SetActive(false);
  gph->paidNotice = paid->gameObject();
  gph->paidText = paidText;

  Btn(panel, "MenuButton", ArtKit::RoundButton(ArtKit::ButtonColor::Purple, 130), {130, 130}, {-360, -548}, menu,
      "MainMenu");
  // Looks up the button made just above by its name, so the two strings have to stay the same.
  Img(panel->Find("MenuButton"), "Icon", ArtKit::Icon("home", 70), {70, 70})->raycastTarget = false;
  TextButton(panel, "LevelsButton", ArtKit::ButtonColor::Blue, {260, 130}, {-100, -548}, "Levels", menu, "LevelSelection");
  TextButton(panel, "NextButton", ArtKit::ButtonColor::Orange, {300, 130}, {230, -548}, "Next", menu, "NextLevel");
  root->SetActive(false);
  return root;
}

// Builds the row of three stars shown with the win, hidden until needed. Its order lies between
// the win panel (21000) and the star counter (22000), at 21500.
GameObject* MakeStarPrefabs(GameObject* canvas) {
  // Between the top bar and the panel's title, clear of the star counter the stars fly to.
  GameObject* g = Rect(canvas, "WinStars", {600, 140}, {0, 605});
  Layer(g, kWinPanelOrder + 500);
  for (int i = 0; i < 3; ++i) {
    // The middle star is larger and sits 12 higher, giving the row an arch.
    float s = i == 1 ? 120.f : 96.f;
    Image* st = Img(g, "Star" + std::to_string(i), ArtKit::Get("star"), {s, s}, {(i - 1) * 120.f, i == 1 ? 12.f : 0.f});
    st->raycastTarget = false;
    // Each star grows from zero 0.12 s after the one before it: the delays are 0, 0.12 and 0.24,
    // so the last is full size after 0.24 + 0.35 = 0.59 s.
    Anim(st->gameObject(), {.id = "In",
                            .type = TweenAnimationType::Scale,
                            .end = {0, 0, 1},
                            .duration = 0.35f,
                            .ease = Ease::OutBack,
                            .autoPlay = true,
                            .isFrom = true,
                            .delay = 0.12f * float(i)});
  }
  g->SetActive(false);
  return g;
}

// Builds the offer of more time. The overlay and its panel are kept apart on purpose: the overlay
// is switched on and off, while the panel inside it is scaled, so the dim does not shrink along
// with the card.
void MakeTimeUp(GameObject* canvas, GamePlayHandler* gph, TimmerScript* timer, RackLevelMenu* menu) {
  GameObject* over = Stretched(canvas, "TimeUp");
  Layer(over, kTimeUpOrder);
  Image* dim = Img(over, "Dim", nullptr, {1080, 1920});
  dim->gameObject()->transform().Stretch();
  dim->color = Color(0.16f, 0.12f, 0.3f, 0.6f);
  GameObject* panel = Img(over, "Panel", ArtKit::Panel(860, 980), {860, 980}, {0, 0})->gameObject();
  Anim(panel, {.id = "In",
               .type = TweenAnimationType::Scale,
               .end = {0, 0, 1},
               .duration = 0.35f,
               .ease = Ease::OutBack,
               .isFrom = true});
  TweenAnimation* outAnim =
      Anim(panel,
           {.id = "Out", .type = TweenAnimationType::Scale, .end = {0, 0, 1}, .duration = 0.25f, .ease = Ease::InBack});
  // The overlay is hidden when the shrinking has finished. Hiding it at the press would cut the
  // animation off.
  outAnim->onComplete.push_back(OpCall::Operation(menu, "HideTimeOffer"));
  Image* plate = Img(panel, "TitlePlate", ArtKit::Get("title_plate"), {600, 140}, {0, 420});
  Text* heading = Label(plate->gameObject(), "Text", "Time's up!", 58, kTitleEdge, {540, 90}, {0, 6});
  heading->outlineColor = kWhite;
  heading->outlineWidth = 5;
  Img(panel, "Clock", ArtKit::Icon("clock", 170), {170, 170}, {0, 230})->raycastTarget = false;
  Label(panel, "Question", "Need more time?", 46, kInk, {700, 70}, {0, 100});
  GameObject* wallet = Img(panel, "Wallet", ArtKit::Get("pill"), {300, 90}, {0, 10})->gameObject();
  Img(wallet, "StarIcon", ArtKit::Get("star"), {64, 64}, {-90, 0})->raycastTarget = false;
  Text* stars = Label(wallet, "StarsText", "0", 44, kInk, {170, 70}, {30, 0});
  stars->gameObject()->AddComponent<ShowStoredStars>();
  // The caption is fixed text. Neither the seconds nor the price is read from the handler, so a
  // change to what GetTime gives or costs needs a change here too.
  Button* buy = TextButton(panel, "BuyTime", ArtKit::ButtonColor::Green, {560, 130}, {0, -120}, "+60s   800", gph, "GetTime");
  Img(buy->gameObject(), "StarIcon", ArtKit::Get("star"), {54, 54}, {200, 4})->raycastTarget = false;
  TextButton(panel, "UseStock", ArtKit::ButtonColor::Blue, {560, 130}, {0, -265}, "Use extra time", menu, "UseStock");
  Btn(panel, "MenuButton", ArtKit::RoundButton(ArtKit::ButtonColor::Purple, 120), {120, 120}, {-200, -410}, menu,
      "MainMenu");
  Img(panel->Find("MenuButton"), "Icon", ArtKit::Icon("home", 64), {64, 64})->raycastTarget = false;
  Btn(panel, "RetryButton", ArtKit::RoundButton(ArtKit::ButtonColor::Orange, 120), {120, 120}, {200, -410}, menu,
      "Retry");
  Img(panel->Find("RetryButton"), "Icon", ArtKit::Icon("retry", 64), {64, 64})->raycastTarget = false;
  // The timer, the handler and the menu get pointers to the same objects. A rebuilt or replaced
  // panel has to be set in all of these fields.
  timer->timepopup = over;
  timer->timepopup2 = panel;
  gph->timepopup2 = panel;
  gph->StarsText = stars;
  menu->timeOffer = over;
  menu->offerPanel = panel;
  over->SetActive(false);
}

void MakeStore(GameObject* canvas, GamePlayHandler* gph, RackLevelMenu* menu) {
  GameObject* store = Stretched(canvas, "StorePopup");
  // One layer above the time offer, so the card can open over it without the offer being closed
  // first.
  Layer(store, kStoreOrder);
  Image* dim = Img(store, "Dim", nullptr, {1080, 1920});
  dim->gameObject()->transform().Stretch();
  dim->color = Color(0.16f, 0.12f, 0.3f, 0.5f);
  GameObject* panel = Img(store, "Panel", ArtKit::Get("panel_cream", 760, 560), {760, 560})->gameObject();
  Anim(panel, {.id = "In",
               .type = TweenAnimationType::Scale,
               .end = {0.5f, 0.5f, 1},
               .duration = 0.3f,
               .ease = Ease::OutBack,
               .autoPlay = true,
               .isFrom = true});
  Image* badge = Img(panel, "Badge", ArtKit::RoundButton(ArtKit::ButtonColor::Pink, 150), {150, 150}, {0, 170});
  badge->raycastTarget = false;
  Img(badge->gameObject(), "Icon", ArtKit::Icon("cart", 86), {86, 86})->raycastTarget = false;
  Label(panel, "Title", "Not enough!", 58, kTitleEdge, {640, 80}, {0, 50});
  Label(panel, "Text", "Clear racks to earn stars and extra time.", 34, kInk, {640, 100}, {0, -40});
  TextButton(panel, "OkButton", ArtKit::ButtonColor::Green, {320, 120}, {0, -185}, "OK", menu, "CloseStore");
  // The handler and the menu share this popup; its OK button goes to the menu's CloseStore.
  gph->StorePopup = store;
  menu->store = store;
  store->SetActive(false);
}

void MakeBottomBar(GameObject* canvas, const RackLevel& lv, GamePlayHandler* gph, RackLevelMenu* menu,
                   const std::vector<RackObjects>& racks) {
  // Above the strip a banner may take at the bottom of the screen.
  GameObject* bar =
      Img(canvas, "BottomBar", ArtKit::Panel(1020, 190), {1020, 190}, {0, kBannerStrip + 10}, {0.5f, 0})->gameObject();
  Btn(bar, "HomeButton", ArtKit::RoundButton(ArtKit::ButtonColor::Purple, 130), {130, 130}, {-390, 0}, menu, "MainMenu");
  Img(bar->Find("HomeButton"), "Icon", ArtKit::Icon("home", 70), {70, 70})->raycastTarget = false;
  Btn(bar, "RetryButton", ArtKit::RoundButton(ArtKit::ButtonColor::Orange, 130), {130, 130}, {-240, 0}, menu, "Retry");
  Img(bar->Find("RetryButton"), "Icon", ArtKit::Icon("retry", 70), {70, 70})->raycastTarget = false;
  // Makes room for the shuffle button. With it the buttons stand at 130 and 370, which leaves 240
  // - 214 = 26 between them; without it the time button moves to 300.
  float timeX = lv.shuffleRack >= 0 ? 130.f : 300.f;
  Button* time = Btn(bar, "TimeButton", ArtKit::Button(ArtKit::ButtonColor::Blue, 214, 150), {214, 150}, {timeX, 0},
                     gph, "timeIncreaseByBar");
  Img(time->gameObject(), "Icon", ArtKit::Icon("clock", 92), {92, 92}, {0, 6})->raycastTarget = false;
  Image* badge = Img(time->gameObject(), "Badge", ArtKit::Get("badge"), {70, 70}, {82, 56});
  badge->raycastTarget = false;
  Text* stock = Label(badge->gameObject(), "Count", "2", 34, kWhite, {64, 52});
  // The plus takes the same spot as the count badge and starts hidden. The handler gets the
  // count's label and the plus.
  Image* plus = Img(time->gameObject(), "Plus", ArtKit::Get("badge_green"), {70, 70}, {82, 56});
  plus->raycastTarget = false;
  Img(plus->gameObject(), "Icon", ArtKit::Icon("plus", 40), {40, 40})->raycastTarget = false;
  plus->gameObject()->SetActive(false);
  gph->timecounterText = stock;
  gph->PlusBT = plus->gameObject();
  if (lv.shuffleRack >= 0) {
    Button* sh = Btn(bar, "ShuffleButton", ArtKit::Button(ArtKit::ButtonColor::Green, 214, 150), {214, 150}, {370, 0});
    Img(sh->gameObject(), "Icon", ArtKit::Icon("shuffle", 92), {92, 92}, {0, 6})->raycastTarget = false;
    // The rotating rack goes first; its partners then re-centre what they received.
    for (int r : {lv.shuffleRack, lv.shuffleWith[0], lv.shuffleWith[1]})
      sh->onClick.AddBinding(racks[size_t(r)].core, "shuflebooltrue");
    // Bound after the racks' operations. The operation's arguments are passed as text, hence the
    // number as a string. Without a sound manager the button still shuffles, just silently.
    if (SoundManager::Instance) sh->onClick.AddBinding(SoundManager::Instance.get(), "PlayToolSounds",
                            {std::to_string(int(ToolSound::Shuffle))});
  }
}

// Builds a whole level from its data. Assets come first because nearly every part asks ArtKit for
// pictures, then the run-wide objects. The handler and the menu are made before the visible parts,
// since the Make functions fill in their fields as they go.
void BuildRackLevel(const RackLevel& lv, const std::string& nextScene) {
  LoadGameAssets();
  CreateRunObjects();
  kit::Camera();

  GameObject* canvas = RootCanvas("RackCanvas", 0);
  Image* bg = Img(canvas, "Background", ArtKit::Get(lv.background), {1080, 1920});
  bg->gameObject()->transform().Stretch();
  bg->raycastTarget = false;

  GameObject* ctl = Rect(canvas, "LevelController", {10, 10});
  auto* gph = ctl->AddComponent<GamePlayHandler>();
  ctl->AddComponent<RackAutoPlayer>();
  auto* menu = ctl->AddComponent<RackLevelMenu>();
  menu->thisScene = lv.name;
  menu->nextScene = nextScene;
  // The same count goes to the dragging component as ItemsToSort below, so the two agree on it.
  gph->wincount = lv.wincount;
  gph->TextImages = {ArtKit::Get("praise_great"), ArtKit::Get("praise_super"), ArtKit::Get("praise_awesome"),
                     ArtKit::Get("praise_perfect"), ArtKit::Get("praise_amazing")};

  Hud hud = MakeTopBar(canvas, lv);
  gph->BarStarsText = hud.stars;
  gph->Target = hud.starIcon;
  auto* timer = hud.timer->gameObject()->AddComponent<TimmerScript>();
  // The same value that MakeTopBar wrote into the label, so the clock starts from the time already
  // shown.
  timer->totalTime = lv.time;
  timer->onetime = true;
  gph->TimeText = timer;
  MakeMagicBox(canvas, gph);

  // Templates: an inactive holder that the controller and the popup copy from.
  GameObject* templates = Rect(canvas, "Templates", {10, 10});
  Image* star = Img(templates, "Star", ArtKit::Get("star", 76, 76), {76, 76});
  star->raycastTarget = false;
  Layer(star->gameObject(), kFlyingStarOrder);
  star->gameObject()->AddComponent<PrefabStars>();
  gph->prefab = star->gameObject();
  Image* praise = Img(templates, "Praise", nullptr, {560, 180});
  praise->raycastTarget = false;
  Layer(praise->gameObject(), kPraiseOrder);
  Anim(praise->gameObject(), {.id = "In",
                              .type = TweenAnimationType::Scale,
                              .end = {0.8f, 0.8f, 1},
                              .duration = 0.3f,
                              .ease = Ease::OutBack,
                              .autoPlay = true});
  // Copied for a word of praise. Its tween has no isFrom, so it ends at 0.8 of the built size
  // instead of starting there.
  gph->TextPrefabs = praise->gameObject();
  // Switching off the holder rather than the templates leaves their own active flags on, so a copy
  // placed under an active parent shows at once, while the templates stay hidden and their tweens
  // do not run.
  templates->SetActive(false);

  // The racks, then their bottles: bottles are made later so a press picks them before the
  // rack behind.
  Geometry g = GeometryFor(lv.racks.size());
  GameObject* rackParent = Rect(canvas, "RackParent", {1080, 1300}, {0, 0});
  auto* anim = rackParent->AddComponent<Animator>();
  // Read after the parent has been placed, because the position is written into the exit clip's
  // keys.
  anim->controller = RackParentAnimation(rackParent->transform().localPosition());
  auto* ac = rackParent->AddComponent<AnimController>();
  gph->RackParent = rackParent;
  std::vector<RackObjects> racks;
  // All racks are made before the second loop, as `unlockBy` may name a rack further down the
  // list.
  for (size_t i = 0; i < lv.racks.size(); ++i) racks.push_back(MakeRack(rackParent, lv, i, g));
  for (size_t i = 0; i < lv.racks.size(); ++i) {
    const RackSetup& setup = lv.racks[i];
    // Null when the level uses the older RackManager; the locked list and the watched slots are
    // then skipped.
    auto* r2 = engine::ComponentCast<RackManager2>(racks[i].core);
    for (int s = 0; s < kSlotsPerRack; ++s) {
      const std::string& kind = setup.slots[size_t(s)];
      // An empty name means an empty slot, so nothing is made for it.
      if (kind.empty()) continue;
      bool locked = std::count(setup.locked.begin(), setup.locked.end(), s) > 0;
      GameObject* b = MakeBottle(racks[i].slots[size_t(s)], kind, g, locked);
      if (locked && r2) r2->placedBottles.push_back(b);
    }
    if (!r2) continue;
    // Watched slots: a locked rack waits for the rack it names; a plain rack watches its own
    // slots, so only a rack standing empty reopens itself during a drag.
    const RackObjects& watched = setup.unlockBy >= 0 ? racks[size_t(setup.unlockBy)] : racks[i];
    // For example, a rack with unlockBy 2 gets the slots of rack 2 here, and one with a negative
    // value gets its own.
    for (GameObject* s : watched.slots) r2->EmptSlots.push_back(s);
  }
  // Replaces the watched slots set in the loop above, so it has to come after it. With shuffleRack
  // 0 and shuffleWith 1 and 2, the list becomes slot 0 of racks 0, 1 and 2. The cast is not
  // checked: a level with a shuffle needs newerRacks, and all three indices must name existing
  // racks.
  if (lv.shuffleRack >= 0) {
    auto* r2 = static_cast<RackManager2*>(racks[size_t(lv.shuffleRack)].core);
    r2->EmptSlots = {racks[size_t(lv.shuffleRack)].slots[0], racks[size_t(lv.shuffleWith[0])].slots[0],
                     racks[size_t(lv.shuffleWith[1])].slots[0]};
  }

  GameObject* dragObj = Rect(canvas, "Dragging", {10, 10});
  // The cast gives both branches of the conditional a common type, as the two dragging classes are
  // different pointer types.
  BottleDragging* drag = lv.newerDragging ? static_cast<BottleDragging*>(dragObj->AddComponent<DraggedBottles2>())
                                          : dragObj->AddComponent<DraggedBottles>();
  // Filled in rack order, so an index into Rows is also the rack's index in the level data.
  for (auto& r : racks) drag->Rows.push_back(r.rack);
  drag->ItemsToSort = lv.wincount;
  drag->empty_Slot_Found = lv.emptySlotFound;

  if (lv.toy) {
    // Above the racks, beside the bonus bar: nothing to drop bottles on there.
    Image* toy = Img(canvas, "Mascot", ArtKit::Get("mascot", 150, 150), {150, 150}, {-410, 600});
    toy->raycastTarget = false;
    // Below the bottles' starting order of 10, so a bottle dragged across the toy is drawn over
    // it.
    Layer(toy->gameObject(), 5);
    toy->gameObject()->AddComponent<CircleCollider2D>()->radius = 70;
    toy->gameObject()->AddComponent<TestingDragging>();
  }

  MakeBottomBar(canvas, lv, gph, menu, racks);
  MakeWinOverlay(canvas, gph);
  // The win parts are handed to the AnimController on the rack parent. MakeWinPanel also needs the
  // star template and the top bar's parts, which is why both were made earlier.
  ac->starprefabs = MakeStarPrefabs(canvas);
  ac->WinGame = MakeWinPanel(canvas, menu, gph, star->gameObject(), hud);
  ac->particles.push_back(MakeBurst(Rect(canvas, "LeftBurst", {10, 10}, {-380, 0}), "Burst", kRackWinWarm));
  ac->particles.push_back(MakeBurst(Rect(canvas, "RightBurst", {10, 10}, {380, 0}), "Burst", kRackWinCool));
  MakeTimeUp(canvas, gph, timer, menu);
  MakeStore(canvas, gph, menu);
  // Last, when the level stands. Without a sound manager the level runs without music.
  if (auto* sm = SoundManager::Instance.get()) sm->PlayBGSounds();
}

}  // namespace

// Registers a scene for each level name, in file order, with the name that follows it as its next
// scene.
void RegisterRackLevelScenes() {
  // Only the names are read here: pictures and checks wait until a level is built.
  // A file that cannot be read registers no level here; the start-up check of the data
  // files reports it and stops the game.
  std::string err;
  std::vector<std::string> names = RackLevelNames(engine::DataFile("rack-levels.json"), err);
  for (size_t i = 0; i < names.size(); ++i) {
    // The last level gets an empty string, which reaches RackLevelMenu as its nextScene.
    std::string next = i + 1 < names.size() ? names[i + 1] : std::string();
    // The index and the next name are captured by value, because the lambda runs long after
    // `names` is gone.
    World::RegisterScene(names[i], [i, next] {
      std::string e;
      const std::vector<RackLevel>* levels = GetRackLevels(e);
      // The full data is read at this point, separately from the names, so the index is checked
      // again. On failure the error is logged and the scene stays unbuilt.
      if (!levels || i >= levels->size()) {
        Log::Error(e);
        return;
      }
      BuildRackLevel((*levels)[i], next);
    });
  }
}

}  // namespace scenes
