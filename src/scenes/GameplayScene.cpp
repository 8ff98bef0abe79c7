// "Scenes/GamPlayNew": the goods-sort level. Boards come from data/gameplay.json; the rest
// of the layout is built here for the 1080x1920 reference screen.
#include <algorithm>
#include <cmath>

#include "assets/art/ArtKit.h"
#include "automation/AutoPlayer.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/board/BackItemNudge.h"
#include "game/board/BoardFit.h"
#include "game/board/BoxHolder.h"
#include "game/board/Drag.h"
#include "game/board/EmptyBoxDetection.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"
#include "game/gameplay/BoosterLock.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/ComboController.h"
#include "game/gameplay/DragHint.h"
#include "game/gameplay/HammerAim.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/GlobalValues.h"
#include "scenes/Scenes.h"
#include "scenes/GameData.h"
#include "scenes/RunObjects.h"
#include "scenes/PanelFile.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"

namespace scenes {
using namespace engine;
using namespace game;
using namespace kit;

namespace {

// All in reference units. Two boxes stand 330 + 14 = 344 apart, centre to centre. The shelf pitch
// is also centre to centre: a box reaches 89 below its centre and the plank covers 88 to 136 below
// it, so the box just touches its plank and 75 units stay free above the next row of boxes.
constexpr float kBoxW = 330, kBoxH = 178, kBoxGapX = 14, kShelfPitch = 300;
// kSlotGap is the step from one slot's centre to the next, not the space between them: slots 96
// wide leave 4 units clear, and three of them span 296 of the box's 330.
constexpr float kSlotW = 96, kSlotH = 120, kSlotGap = 100;

// One layer: three slots side by side.
// One layer: three slots side by side. An added front layer draws its (clear) slots between
// the greyed items behind (order 5) and its own items (order 10), so a drop on a free front
// slot lands there and not on the item peeking from behind.
GameObject* MakeLayer(GameObject* box, const std::string& name, float y, bool front) {
  // The slots sit at x -100, 0 and 100. A front layer's slots have zero alpha, so their frames
  // don't cover the goods behind, but they remain images with an ItemSlot; raycastTarget is left
  // alone here, unlike on the decorative pictures.
  GameObject* layer = Rect(box, name, {3 * kSlotGap, kSlotH}, {0, y});
  if (front) Layer(layer, 7);
  for (int i = 0; i < 3; ++i) {
    Image* s = Img(layer, "Slot" + std::to_string(i), ArtKit::Get("slot"), {kSlotW, kSlotH}, {(i - 1) * kSlotGap, 0});
    s->color = front ? Color(1, 1, 1, 0) : Color(1, 1, 1, 0.55f);
    s->gameObject()->AddComponent<ItemSlot>();
    if (front) s->gameObject()->AddComponent<BackItemNudge>();
  }
  return layer;
}

// The piece that boards copy for their goods. The shadow is made before the icon so that it lies
// beneath it, shifted 5 right and 8 down. Both start without a sprite, and preserveAspect keeps
// tall or wide goods from being stretched into the 100 by 100 square. The Drag component gets
// direct references to both, so the children's names don't matter to it.
GameObject* MakeItemTemplate(GameObject* holder) {
  GameObject* item = Rect(holder, "Item", {104, 104});
  Layer(item, 5);
  item->AddComponent<CanvasGroup>();
  auto* drag = item->AddComponent<Drag>();
  item->AddComponent<BackItemNudge>();
  Image* shadow = Img(item, "Shadow", nullptr, {100, 100}, {5, -8});
  shadow->color = Color(0.1f, 0.1f, 0.25f, 0.28f);
  shadow->raycastTarget = false;
  shadow->preserveAspect = true;
  Image* icon = Img(item, "Icon", nullptr, {100, 100});
  icon->preserveAspect = true;
  drag->shadow = shadow->gameObject();
  drag->icon = icon;
  return item;
}

// The Collectables component sits on the pile while the eight stars sit in a child of their own,
// handed over as pileOfCoins, so that child holds nothing but stars. The stars start hidden and
// ignore touches, since they cross a board the player may be using. The counter and the target
// come from the top bar, which therefore has to be built first.
GameObject* MakeStarPile(GameObject* holder, Text* counter, GameObject* target) {
  GameObject* pile = Rect(holder, "StarPile", {10, 10});
  Layer(pile, 40);
  auto* c = pile->AddComponent<Collectables>();
  GameObject* pieces = Rect(pile, "Pieces", {10, 10});
  for (int i = 0; i < 8; ++i) {
    Image* s = Img(pieces, "Star" + std::to_string(i), ArtKit::Get("star"), {64, 64});
    s->raycastTarget = false;
    s->gameObject()->SetActive(false);
  }
  c->pileOfCoins = pieces;
  c->counter = counter;
  c->targetPosition = target;
  c->collectableType = Collectables::Type::Stars;
  return pile;
}

// The timings depend on each other: the pop-in takes 0.3 s, the rise starts at 0.25 s and ends at
// 0.25 + 0.9 = 1.15 s, and the object removes itself at 1.2 s. A longer rise needs a longer
// lifetime, or the remark vanishes in mid-move.
GameObject* MakeRemarkTemplate(GameObject* holder) {
  Image* r = Img(holder, "Remark", nullptr, {420, 140});
  r->raycastTarget = false;
  r->preserveAspect = true;
  GameObject* g = r->gameObject();
  // With isFrom the given end is the starting value: the remark grows from a fifth of its size to
  // its own scale.
  Anim(g, {.id = "In",
           .type = TweenAnimationType::Scale,
           .end = {0.2f, 0.2f, 1},
           .duration = 0.3f,
           .ease = Ease::OutBack,
           .autoPlay = true,
           .isFrom = true});
  // Relative, so a copy climbs 90 units from wherever it was placed instead of moving to y = 90.
  Anim(g, {.id = "Rise",
           .type = TweenAnimationType::LocalMove,
           .end = {0, 90, 0},
           .duration = 0.9f,
           .ease = Ease::OutCubic,
           .autoPlay = true,
           .delay = 0.25f})
      ->isRelative = true;
  g->AddComponent<SelfDestruct>()->lifetime = 1.2f;
  return g;
}

// Handles into the top bar for the later build steps: the stars fly to starIcon and are counted in
// stars, and the Timer of every board writes to timer.
struct Hud {
  Text* level = nullptr;
  Text* stars = nullptr;
  GameObject* starIcon = nullptr;
  Text* timer = nullptr;
  GameObject* timerObject = nullptr;
};

// The top bar (data/panels/hud.json) sits below the strip the first banner takes at the top of
// the screen; the shop and the pause panel add their buttons to it.
Hud MakeTopBar(GameObject* canvas, NewGameManager* gm) {
  // The paths looked up below are a contract with the panel file: an object renamed there must be
  // renamed here too. They are relative to TopBar, and a slash steps into a child.
  Hud h;
  LoadPanel("hud", canvas);
  GameObject* top = canvas->Find("TopBar");
  if (!top) return h;
  auto text = [top](const char* path) {
    GameObject* g = top->Find(path);
    return g ? g->GetComponent<Text>() : nullptr;
  };
  h.level = text("LevelText");
  h.starIcon = top->Find("StarIcon");
  h.stars = text("StarsText");
  h.timerObject = top->Find("TimerObject");
  h.timer = text("TimerObject/TimerText");
  gm->topBar = top;
  gm->currentLevelTxt = h.level;
  gm->TimerObject = h.timerObject;
  // The timer object doubles as its own background, so both manager fields point at the same
  // object.
  gm->timerBG = h.timerObject;
  return h;
}

// The controller lives on an object of its own beside the text and the frame. Those two start
// hidden and can be switched on and off without switching the controller off with them.
ComboController* MakeComboMeter(GameObject* canvas, NewGameManager* gm, float duration) {
  GameObject* bar = Rect(canvas, "LevelBar", {600, 150}, {0, -kBannerStrip - 130}, {0.5f, 1});
  gm->levelBar = bar;
  GameObject* holder = GameObject::Create("ComboMeter", bar);
  auto* combo = holder->AddComponent<ComboController>();
  Text* t = Label(bar, "ComboText", "Combo x1", 70, kTitleEdge, {560, 90}, {0, 25});
  t->outlineColor = kWhite;
  t->outlineWidth = 6;
  t->gameObject()->SetActive(false);
  Image* frame = Img(bar, "ComboBar", ArtKit::Get("combo_frame", 420, 40), {420, 40}, {0, -45});
  Image* fill = Img(frame->gameObject(), "Fill", ArtKit::Get("combo_fill", 420, 40), {420, 40});
  // A filled image is cut off at its fill amount, so the bar can run down without its rounded art
  // being squeezed.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  frame->gameObject()->SetActive(false);
  combo->comboText = t;
  combo->fillBar = fill;
  combo->duration = duration;
  // The bar's frame shows and hides with its fill.
  fill->gameObject()->AddComponent<FollowActive>()->follower = frame->gameObject();
  return combo;
}

// The label parameter is a reference to one of the manager's own fields, so making the count text
// here also wires it to the manager. The op is the name of a manager operation, looked up as text:
// renaming the method means changing the string passed in.
GameObject* BoosterButton(GameObject* bar, const std::string& name, ArtKit::ButtonColor color, const std::string& icon,
                          float x, NewGameManager* gm, const std::string& op, Ref<Text>& label) {
  Button* b = Btn(bar, name, ArtKit::Button(color, 214, 150), {214, 150}, {x, 8}, gm, op);
  // A booster starts locked, and its button stays dead until something enables it.
  b->interactable = false;
  GameObject* g = b->gameObject();
  auto* face = g->AddComponent<BoosterLock>();
  Image* ic = Img(g, "Icon", ArtKit::Icon(icon, 92), {92, 92}, {0, 8});
  ic->raycastTarget = false;
  // The badge hangs over the button's upper right corner: its edges reach 82 + 35 = 117 and 60 +
  // 35 = 95, while the button ends at 107 and 75.
  Image* badge = Img(g, "Badge", ArtKit::Get("badge"), {70, 70}, {82, 60});
  badge->raycastTarget = false;
  label = Label(badge->gameObject(), "Count", "2", 34, kWhite, {64, 52});
  Image* lock = Img(g, "Lock", ArtKit::Icon("lock", 72), {72, 72}, {0, 22});
  lock->raycastTarget = false;
  Text* level = Label(lock->gameObject(), "UnlockLevel", "", 30, kWhite, {200, 40}, {0, -62});
  level->outlineColor = kInk;
  level->outlineWidth = 3;
  face->icon = ic->gameObject();
  face->stockBadge = badge->gameObject();
  face->lockSign = lock->gameObject();
  face->unlockLevelText = level;
  // Comes after the icon, badge, lock and level text are assigned, so the face has all its parts
  // when it first shows a state.
  face->ShowLocked();
  return g;
}

void MakeBottomBar(GameObject* canvas, NewGameManager* gm) {
  GameObject* bar = Img(canvas, "BottomBar", ArtKit::Panel(1020, 200), {1020, 200}, {0, 215}, {0.5f, 0})->gameObject();
  // The bar comes up from y -260, below the screen's bottom edge, to its own place at 215. Neither
  // of the two tweens has autoPlay, so they wait to be played by id; the second is the same move
  // held back by 0.3 s.
  Anim(bar, {.id = "FirstIn",
             .type = TweenAnimationType::AnchorPos,
             .end = {0, -260, 0},
             .duration = 0.6f,
             .ease = Ease::OutBack,
             .isFrom = true});
  Anim(bar, {.id = "FirstIn2",
             .type = TweenAnimationType::AnchorPos,
             .end = {0, -260, 0},
             .duration = 0.6f,
             .ease = Ease::OutBack,
             .isFrom = true,
             .delay = 0.3f});
  gm->BottomBar = bar;
  // The four buttons stand 250 apart, which leaves 36 units between faces 214 wide. The outer ones
  // end at 375 + 107 = 482, inside the panel's half width of 510, so a fifth button would not fit
  // at this size.
  gm->timerBtn = BoosterButton(bar, "TimerButton", ArtKit::ButtonColor::Blue, "clock", -375, gm, "timeIncreaseByBar",
                               gm->totalTimerText);
  gm->shuffleButton = BoosterButton(bar, "ShuffleButton", ArtKit::ButtonColor::Green, "shuffle", -125, gm,
                                    "ShuffleItems", gm->totalRocketsText);
  gm->timeFreezeBtn = BoosterButton(bar, "FreezeButton", ArtKit::ButtonColor::Purple, "snowflake", 125, gm,
                                    "TimeFreeze", gm->totalTimeFreezeText);
  gm->hammerBtn = BoosterButton(bar, "HammerButton", ArtKit::ButtonColor::Orange, "hammer", 375, gm, "HammerItem",
                                gm->totalHammersText);
  // Unlock bursts in the order extra time, time freeze, hammer, shuffle.
  for (GameObject* b : {gm->timerBtn.get(), gm->timeFreezeBtn.get(), gm->hammerBtn.get(), gm->shuffleButton.get()})
    gm->LockParticles.push_back(MakeBurst(b, "UnlockBurst", kUnlockBurst));
  // The room the second banner shows in: kept clear, with nothing of its own to draw, so the
  // banner is the only strip there (and none shows while no banner has loaded).
  gm->BottomBarBanner = Rect(canvas, "BottomBarBanner", {1080, kBannerStrip}, {0, 0}, {0.5f, 0});
}

// The hammer's aiming state: a hint with a cancel button under the top bar, a glow round the
// hammer button, and the hammer that strikes where the finger presses.
void MakeHammerAim(GameObject* canvas, GameObject* managers, NewGameManager* gm) {
  // Needs the bottom bar to be built already, because the glow is placed from gm->hammerBtn. The
  // aim component is made first so that the cancel button can be bound to it.
  GameObject* g = GameObject::Create("HammerAim", managers);
  auto* aim = g->AddComponent<HammerAim>();
  auto* sound = g->AddComponent<AudioSource>();
  sound->clip = Clip("hammer");
  aim->smashSound = sound;

  GameObject* hint =
      Img(canvas, "HammerHint", ArtKit::Get("pill_purple", 820, 110), {820, 110}, {0, -kBannerStrip - 205}, {0.5f, 1})
          ->gameObject();
  Layer(hint, 46);
  Img(hint, "Icon", ArtKit::Icon("hammer", 70), {70, 70}, {-335, 2})->raycastTarget = false;
  Label(hint, "Text", "Tap an item to smash it", 44, kWhite, {560, 80}, {-15, 0});
  Button* cancel =
      Btn(hint, "CancelButton", ArtKit::RoundButton(ArtKit::ButtonColor::Red, 90), {90, 90}, {355, 0}, aim, "Cancel");
  Img(cancel->gameObject(), "Icon", ArtKit::Icon("close", 48), {48, 48})->raycastTarget = false;
  Anim(hint, {.id = "In",
              .type = TweenAnimationType::Scale,
              .end = {0.6f, 0.6f, 1},
              .duration = 0.25f,
              .ease = Ease::OutBack,
              .autoPlay = true,
              .isFrom = true});
  hint->SetActive(false);
  aim->hint = hint;

  if (GameObject* btn = gm->hammerBtn.get()) {
    // A child of the button's parent rather than of the button, so the button's anchored position
    // can be used as it is. At 270 units the ring shows all round the 214 by 150 face.
    Image* glow = Img(btn->parent(), "HammerGlow", ArtKit::Get("ring"), {270, 270}, btn->transform().anchoredPosition);
    glow->color = Color(1, 0.82f, 0.25f, 1);
    glow->raycastTarget = false;
    // Taking the button's own index pushes the button one place later, so the ring is drawn behind
    // it. The hammer is child 3 of the bar and the new glow child 4; after this the glow is 3 and
    // the hammer 4.
    glow->gameObject()->SetSiblingIndex(btn->GetSiblingIndex());
    glow->gameObject()->SetActive(false);
    aim->glow = glow->gameObject();
  }

  GameObject* fx = Stretched(canvas, "HammerFx");
  // The layer numbers in this scene form one scale: goods 5, front slots 7, star pile 40, drag
  // caption 44, interface canvas 45, hammer hint 46, hammer swing 48, drag hand 49, win banner 60.
  // A new element has to be fitted into that order.
  Layer(fx, 48);
  Image* swing = Img(fx, "Swing", ArtKit::Icon("hammer", 150), {150, 150});
  swing->raycastTarget = false;
  swing->gameObject()->SetActive(false);
  aim->swing = swing->gameObject();
}

// The first level's lesson: a hand that drags an item to its match, and a line saying so.
void MakeDragHint(GameObject* canvas, GameObject* managers) {
  // The DragHint component sits under the managers, apart from the caption and the hand it
  // controls, so hiding those does not stop it. Both pictures ignore touches, because the player
  // has to drag the goods that lie under them.
  auto* hint = GameObject::Create("DragHint", managers)->AddComponent<DragHint>();
  Image* caption = Img(canvas, "DragHintCaption", ArtKit::Get("pill_blue", 820, 100), {820, 100}, {0, 490}, {0.5f, 0});
  caption->raycastTarget = false;
  Layer(caption->gameObject(), 44);
  Label(caption->gameObject(), "Text", "Drag goods to make three of a kind", 40, kWhite, {780, 80});
  caption->gameObject()->SetActive(false);
  hint->caption = caption->gameObject();
  GameObject* fx = Stretched(canvas, "DragHintFx");
  Layer(fx, 49);
  Image* hand = Img(fx, "Hand", Assets::GetSprite("pointing_hand"), {130, 130});
  hand->preserveAspect = true;
  hand->raycastTarget = false;
  hand->gameObject()->SetActive(false);
  hint->hand = hand->gameObject();
}

// Builds one board from its layout and leaves it switched off. The templates, the star pile and
// the targets are shared by all boards, so a change to one of them shows on each board. The
// returned holder goes into one of the manager's two pools.
LevelHolder* MakeBoard(GameObject* parent, const BoardLayout& layout, const Hud& hud, GameObject* itemPrefab,
                       GameObject* layerPrefab, GameObject* starPile, const std::vector<Ref<GameObject>>& targets) {
  GameObject* board = Rect(parent, "Board_" + layout.name, {1080, 1300});
  auto* holder = board->AddComponent<LevelHolder>();
  holder->levelDifficulty = layout.levelDifficulty;
  holder->useSecondLayer = layout.useSecondLayer;
  holder->secondLayerDifficulty = layout.secondLayerDifficulty;
  holder->fromLevel = layout.fromLevel;
  holder->itemPrefab = itemPrefab;
  holder->secondLayerPrefab = layerPrefab;
  holder->stars = starPile;
  holder->Targets = targets;
  auto* timer = board->AddComponent<Timer>();
  // Boards have a Timer each but share the one text in the top bar, so two active boards would
  // write over each other.
  timer->totalTime = layout.time;
  timer->timerText = hud.timer;
  AddCompletionPulse(board);

  int shelves = int(layout.shelves.size());
  const char* boxArt[] = {"box_white", "box_cream", "box_blue", "box_lilac", "box_mint"};
  int boxIndex = 0;
  for (int s = 0; s < shelves; ++s) {
    // Shelves are centred on the board and run from the top down: three give y 300, 0 and -300,
    // two give 150 and -150. Dividing by 2.f keeps the half step an even count needs.
    float y = ((shelves - 1) / 2.f - s) * kShelfPitch;
    Image* plank = Img(board, "Shelf" + std::to_string(s), ArtKit::Get("shelf", 1040, 48), {1040, 48}, {0, y - 112});
    plank->raycastTarget = false;
    int n = layout.shelves[size_t(s)];
    // The first box of a shelf goes into the holder's left list and the others into Right, so a
    // shelf with a single box adds nothing to Right.
    for (int b = 0; b < n; ++b) {
      // Boxes are centred in their row: three stand at x -344, 0 and 344 and span 1018 units, just
      // inside the plank's 1040. A fourth would run past it.
      float x = (b - (n - 1) / 2.f) * (kBoxW + kBoxGapX);
      GameObject* box = Rect(board, "Box" + std::to_string(boxIndex), {kBoxW, kBoxH}, {x, y});
      // The art follows the count over the whole board, not over the shelf, so the colours carry
      // on from row to row and the sixth box is white again.
      Image* art = Img(box, "BoxArt", ArtKit::Get(boxArt[boxIndex % 5], int(kBoxW), int(kBoxH)), {kBoxW, kBoxH});
      (void)art;
      box->AddComponent<EmptyBoxDetection>();
      // Played by id. The sideways punch of 14 units is as wide as the gap to the next box, and
      // the box ends where it began.
      Anim(box, {.id = "EmptySlotAnimation",
                 .type = TweenAnimationType::PunchPosition,
                 .end = {14, 0, 0},
                 .duration = 0.35f,
                 .ease = Ease::Default})
          ->vibrato = 6;
      box->AddComponent<BoxHolder>();
      MakeLayer(box, "Layer1", 2, false);
      (b == 0 ? holder->left : holder->Right).push_back(box);
      ++boxIndex;
    }
  }
  // Small boards stand larger, so their goods read well on a phone.
  int widest = 0;
  for (int n : layout.shelves) widest = std::max(widest, n);
  // Two boxes span 674 units and grow to about 822, which still fits the 1080 screen. Three would
  // grow from 1018 to about 1242, hence the limit on the widest shelf.
  if (shelves <= 2 && widest <= 2) board->transform().SetLocalScale({1.22f, 1.22f, 1});
  // All boards are built on the same spot, so they stay off until one is chosen.
  board->SetActive(false);
  return holder;
}

void MakeWinBanner(GameObject* canvas, NewGameManager* gm) {
  GameObject* win = Stretched(canvas, "WinningImage");
  Layer(win, 60);
  Image* dim = Img(win, "Dim", nullptr, {1080, 1920});
  // Stretching replaces the size given above, so the dimming covers the canvas at other screen
  // shapes too.
  dim->gameObject()->transform().Stretch();
  dim->color = Color(0.2f, 0.15f, 0.35f, 0.35f);
  // The group stands 83 to the right of the centre and its parts are placed 83 to the left, so the
  // two cancel out and the flag, the title and the row of tiles are centred on the screen. Move
  // one and the other must follow.
  GameObject* group = Rect(win, "Banner", {900, 600}, {83, 120});
  Image* flag = Img(group, "Flag", ArtKit::Get("banner_ribbon"), {760, 200}, {-83, 230});
  // The flag starts at scale zero, as the title does below, so neither is seen until its scale is
  // raised.
  flag->gameObject()->transform().SetLocalScale({0, 0, 0});
  // The title is written on the ribbon; the reward tiles line up below it.
  GameObject* title = Rect(group, "Title", {600, 120}, {-83, 240});
  Text* titleText = Label(title, "Text", "Level Complete!", 64, kWhite, {600, 100});
  titleText->outlineColor = kTitleEdge;
  titleText->outlineWidth = 7;
  title->transform().SetLocalScale({0, 0, 0});
  gm->flag = flag->gameObject();
  gm->Title = title;
  // Tiles 0 and 1 come in from the left, 2 and 3 from the right, and leave the same way.
  const char* icons[] = {"star", "coin", "star", "star"};
  constexpr float kRowY = 40, kStep = 170, kMid = -83;
  // The resting places come out at x -338, -168, 2 and 172 in the group, which is -255, -85, 85
  // and 255 on the screen.
  gm->boxesIn = {{kMid - 1.5f * kStep, kRowY}, {kMid - 0.5f * kStep, kRowY}, {kMid + 0.5f * kStep, kRowY},
                 {kMid + 1.5f * kStep, kRowY}};
  // On the screen these are x -857 and 911. With half a tile, 75, taken off, the tiles are still
  // well beyond the reference screen's edges at 540 either way.
  gm->boxesOut = {{-940, kRowY}, {-940, kRowY}, {828, kRowY}, {828, kRowY}};
  // Boxes, boxesIn, boxesOut and the icons share one index, so a tile added or moved in one list
  // has to be changed in all four. Tiles are created at their outside places.
  for (int i = 0; i < 4; ++i) {
    Image* t = Img(group, "Box" + std::to_string(i), ArtKit::Get("tile"), {150, 120}, gm->boxesOut[size_t(i)]);
    t->raycastTarget = false;
    GameObject* tg = t->gameObject();
    MakeBurst(tg, "Burst", kTileBurst);  // played by name when the tiles have lined up
    Img(tg, "Icon", ArtKit::Get(icons[i]), {86, 86})->raycastTarget = false;
    gm->boxes.push_back(tg);
  }
  gm->WinningImage = win;
  gm->finalparticles = MakeConfetti(win);
  win->SetActive(false);
}

}  // namespace

// The order of the steps matters. Data comes first, so a bad file leaves nothing half built. The
// top bar precedes the star pile and the boards, which take its texts; the templates precede the
// boards that copy them; the bottom bar precedes the hammer aim. The store and the pause panel
// come late because they add buttons to the finished top bar.
void BuildGameplayScene() {
  std::string err;
  const GameData* data = GetGameData(err);
  if (!data) {
    Log::Error(err);
    return;
  }
  LoadGameAssets();
  RegisterItemParticles();
  CreateRunObjects();
  kit::Camera();

  GameObject* canvas = RootCanvas("GamePlayCanvas", 0);
  Image* bg = Img(canvas, "Background", ArtKit::Get("background"), {1080, 1920});
  bg->gameObject()->transform().Stretch();
  bg->raycastTarget = false;

  GameObject* managers = GameObject::Create("GameplayManager");
  auto* gm = managers->AddComponent<NewGameManager>();
  managers->AddComponent<AutoPlayer>();
  gm->gamePlayCanvas = canvas->GetComponent<CanvasScaler>();
  gm->itemsIcons = GoodsPictures();
  GameObject* genObj = GameObject::Create("LevelGenerator");
  auto* gen = genObj->AddComponent<LevelGenerator>();
  gen->levelMatrix = data->gameplay.levelMatrix;
  gm->levelGenerator = gen;

  Hud hud = MakeTopBar(canvas, gm);
  MakeComboMeter(canvas, gm, data->gameplay.comboDuration);

  // Templates: inactive holder, copied by the board and the boxes.
  GameObject* templates = Rect(canvas, "Templates", {10, 10});
  GameObject* itemPrefab = MakeItemTemplate(templates);
  GameObject* layerBox = Rect(templates, "LayerBox", {kBoxW, kBoxH});
  // The front layer sits at y -12 and the one behind at 2, so the goods behind show 14 units
  // higher.
  GameObject* layerPrefab = MakeLayer(layerBox, "Layer2", -12, true);
  GameObject* starPile = MakeStarPile(templates, hud.stars, hud.starIcon);
  gm->remarksImage = MakeRemarkTemplate(templates);
  gm->remarkSprites = RemarkPictures();
  GameObject* fly = Img(templates, "PlusTime", ArtKit::Get("pill_blue"), {220, 90})->gameObject();
  Label(fly, "Text", "+60s", 46, kWhite, {200, 70});
  gm->TextInstaniate = fly;
  // Switched off once the templates are all inside, so the originals are not seen and the remark's
  // self-destruct timer does not run on its template.
  templates->SetActive(false);

  GameObject* boards = Rect(canvas, "Boards", {1080, 1300}, {0, 10});
  std::vector<Ref<GameObject>> targets;
  // Bare position marks given to every board: one below the middle, and two at 900 to the left and
  // right, outside the reference screen's half width of 540.
  targets.push_back(Rect(boards, "Target0", {10, 10}, {0, -260}));
  targets.push_back(Rect(boards, "Target1", {10, 10}, {-900, -300}));
  targets.push_back(Rect(boards, "Target2", {10, 10}, {900, -300}));
  for (auto& layout : data->gameplay.boards) {
    LevelHolder* h = MakeBoard(boards, layout, hud, itemPrefab, layerPrefab, starPile, targets);
    (layout.easyPool ? gm->easyLevels : gm->levelHolders).push_back(h);
  }
  gm->Parent = boards;
  auto* fit = boards->AddComponent<BoardFit>();
  // These insets repeat numbers from the bars' own builders: 130 and 150 are the combo meter's
  // offset and height, 215 and 200 the bottom bar's. Moving or resizing either bar means changing
  // them here as well.
  fit->topInset = kBannerStrip + 130 + 150;  // the top bar and the combo meter under it
  fit->bottomInset = 215 + 200;              // the booster bar, lifted clear of the lower banner

  MakeBottomBar(canvas, gm);
  MakeHammerAim(canvas, managers, gm);
  MakeDragHint(canvas, managers);

  GameObject* ui = Stretched(canvas, "UICanvas");
  gm->uiCanvas = Layer(ui, 45);

  MakeFreezeOverlays(canvas, gm);
  MakeWinBanner(canvas, gm);
  MakeLevelPanels(canvas, gm);
  MakeGameStore(canvas, gm, hud.stars);
  MakePausePanel(canvas, managers);
  if (auto* sm = game::SoundManager::Instance.get()) sm->PlayBGSounds();
  hud.stars->text = std::to_string(game::GlobalValues::TotalStars());
}

// Records the builder under the scene's name; nothing is built until that scene is loaded.
void RegisterGameplayScene() { World::RegisterScene("Scenes/GamPlayNew", BuildGameplayScene); }

}  // namespace scenes
