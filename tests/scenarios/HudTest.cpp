// The gameplay HUD on the real scene: booster buttons' faces, the shuffle's re-deal, the
// in-game shop's labels and the time-up pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "GameplayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "game/board/BackItemNudge.h"
#include "game/gameplay/Timer.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {
// Takes a path below BottomBar. An object under a hidden parent counts as hidden, so
// Lock/UnlockLevel disappears together with Lock. A missing path fails the test and reads as not
// shown.
bool Shown(GameplayScene& sc, const std::string& path) {
  GameObject* g = sc.world.FindPath("GamePlayCanvas/BottomBar/" + path);
  EXPECT_TRUE(g) << path;
  return g && g->activeInHierarchy();
}
}  // namespace

// Each booster is checked on the level before its unlock, on the unlock level itself and on the
// level after. The shuffle, for example, is tried on levels 5, 6 and 7.
TEST(BoosterButtons, LockedShowLockAndLevelOpenShowIconAndStock) {
  // The marker is the Prefs key that exists once the booster has opened. The stock is a pointer to
  // member, so one check can read whichever of the manager's labels belongs to the button.
  struct Booster {
    const char* button;
    int level;
    const char* marker;
    Ref<Text> NewGameManager::*stock;
  };
  const Booster boosters[] = {{"TimerButton", 3, "timerBtn", &NewGameManager::totalTimerText},
                              {"ShuffleButton", 6, "shuffleButton", &NewGameManager::totalRocketsText},
                              {"FreezeButton", 9, "timeFreezeBtn", &NewGameManager::totalTimeFreezeText},
                              {"HammerButton", 12, "hammerBtn", &NewGameManager::totalHammersText}};
  // Icon and badge show exactly when the button is open, lock and level text exactly when it is
  // not. The texts themselves are compared in both states, hidden or not.
  auto expectFace = [](GameplayScene& sc, const Booster& b, bool open) {
    std::string at = b.button;
    EXPECT_EQ(sc.world.FindPath("GamePlayCanvas/BottomBar/" + at)->GetComponent<Button>()->interactable, open);
    EXPECT_EQ(Shown(sc, at + "/Icon"), open);
    EXPECT_EQ(Shown(sc, at + "/Badge"), open);
    EXPECT_EQ(Shown(sc, at + "/Lock"), !open);
    EXPECT_EQ(Shown(sc, at + "/Lock/UnlockLevel"), !open);
    auto* level = sc.world.FindPath("GamePlayCanvas/BottomBar/" + at + "/Lock/UnlockLevel")->GetComponent<Text>();
    EXPECT_EQ(level->text, "Level " + std::to_string(b.level));
    auto* count = sc.world.FindPath("GamePlayCanvas/BottomBar/" + at + "/Badge/Count")->GetComponent<Text>();
    // Compares the objects, not their texts: the label found by path must be the one the manager
    // writes to, or later stock changes would never reach the bar.
    EXPECT_EQ(count, (sc.Manager()->*b.stock).get());
    EXPECT_EQ(count->text, "2");
  };
  for (const Booster& b : boosters) {
    SCOPED_TRACE(b.button);
    {
      GameplayScene sc(3, b.level - 1);
      expectFace(sc, b, false);
    }
    {
      GameplayScene sc(3, b.level);  // the unlock level: opens 2 s in, with its burst
      expectFace(sc, b, false);
      sc.Wait(2.1f);
      expectFace(sc, b, true);
      EXPECT_TRUE(Prefs::HasKey(b.marker));
    }
    {
      GameplayScene sc(3, b.level + 1, true);  // keeps the marker: open at once
      expectFace(sc, b, true);
      // The retry flag is static, so it is put back before the next booster builds its scenes.
      NewGameManager::levelRetry = false;
    }
  }
}

namespace {
// The three lists run in parallel: index i means the same slot in each. Two pictures can be
// compared by index only if their slot lists are equal.
struct BoardPicture {
  std::vector<ItemSlot*> slots;
  std::vector<std::string> kinds;  // per slot, "-1" for a free one
  std::vector<bool> reachable;     // its item can be dragged
};
// A slot counts as reachable only if it holds an item whose Drag is enabled, so free slots and
// items with dragging switched off both read false.
BoardPicture Picture() {
  BoardPicture p;
  for (ItemSlot* s : FindObjectsOfType<ItemSlot>()) {
    p.slots.push_back(s);
    p.kinds.push_back(BoxHolder::GetItemName(s));
    GameObject* item = s->Item();
    auto* d = item ? item->GetComponent<game::Drag>() : nullptr;
    p.reachable.push_back(d && d->enabled());
  }
  return p;
}
// Counts items per kind and skips free slots. With kinds a, -1, a, b, of which only the first and
// last are reachable, the full count is a 2, b 1 and the reachable one a 1, b 1.
std::map<std::string, int> Counts(const BoardPicture& p, bool reachableOnly) {
  std::map<std::string, int> n;
  for (size_t i = 0; i < p.kinds.size(); ++i)
    if (p.kinds[i] != "-1" && (!reachableOnly || p.reachable[i])) ++n[p.kinds[i]];
  return n;
}
}  // namespace

TEST(Shuffle, RedealsTheReachableItemsOverTheirSlotsAndTheBoardStaysSolvable) {
  for (bool twoLayers : {false, true}) {
    SCOPED_TRACE(twoLayers ? "two layers" : "one layer");
    GameplayScene sc(GameplayScene::SeedFor(twoLayers, 6), 6);
    sc.Wait(2.1f);  // level 6 opens the shuffle
    NewGameManager* gm = sc.Manager();
    // The rest of this pass depends on the seed having given the wanted number of layers.
    ASSERT_EQ(sc.Board()->useSecondLayer, twoLayers);
    BoardPicture before = Picture();
    // Where the slots lie before the shuffle; a slot left displaced by the animation shows up
    // against these at the end.
    std::vector<Vec3> rest;
    for (ItemSlot* s : before.slots) rest.push_back(s->gameObject()->transform().localPosition());
    // With a single reachable kind every deal would look the same, and the check that something
    // changed could not pass.
    ASSERT_GE(Counts(before, true).size(), 2u);
    gm->shuffleButton->GetComponent<Button>()->Click();
    EXPECT_EQ(GlobalValues::TotalShuffles(), 1);
    sc.Wait(2.2f);  // shaken, gathered in the middle and dealt; now flying out
    BoardPicture after = Picture();
    // Same slots in the same order, which the comparisons by index below rely on.
    ASSERT_EQ(after.slots, before.slots);
    // Counts slots whose kind differs, so two items of one kind trading places do not add to it.
    int changed = 0;
    for (size_t i = 0; i < before.slots.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after.kinds[i] == "-1", before.kinds[i] == "-1") << "free slots stay free";
      EXPECT_EQ(after.slots[i]->isAvailable, after.kinds[i] == "-1");
      EXPECT_EQ(after.reachable[i], before.reachable[i]);
      if (!before.reachable[i]) EXPECT_EQ(after.kinds[i], before.kinds[i]) << "the layers behind stay as they are";
      changed += after.kinds[i] != before.kinds[i];
    }
    EXPECT_GT(changed, 0) << "the items went back to the same places";
    EXPECT_EQ(Counts(after, true), Counts(before, true));
    // Items clear in threes, so a kind whose total is not a multiple of three could never be
    // emptied from the board.
    for (auto& [kind, n] : Counts(after, false)) EXPECT_EQ(n % 3, 0) << kind;
    sc.Wait(1.5f);
    EXPECT_TRUE(gm->shuffleButton->GetComponent<Image>()->raycastTarget) << "the button takes touches again";
    for (size_t i = 0; i < before.slots.size(); ++i) {
      Vec3 at = before.slots[i]->gameObject()->transform().localPosition();
      EXPECT_NEAR(at.x, rest[i].x, 0.01f);
      EXPECT_NEAR(at.y, rest[i].y, 0.01f);
      // A dealt item is on top where it lies, so the finger picks it up.
      if (!after.reachable[i]) continue;
      GameObject* item = before.slots[i]->Item();
      // The ray goes through the item's own place on screen, so another item lying over it would
      // be hit instead. The search goes up through the parents because the hit may land on a child
      // of the dragged object.
      RaycastResult hit = EventSystem::current()->Raycast(GameplayScene::ScreenOf(item));
      ASSERT_TRUE(hit.isValid()) << i;
      EXPECT_EQ(hit.gameObject->GetComponentInParent<game::Drag>(), item->GetComponent<game::Drag>()) << i;
    }
    // Played on, the dealt board empties and wins.
    sc.PlayToEmpty();
    EXPECT_EQ(sc.Board()->ItemsLeft(), 0);
    sc.Wait(8);
    EXPECT_TRUE(gm->levelComplete->activeSelf());
  }
}

TEST(Shuffle, AnItemInThePlayersHandStaysWithItAndLandsWhereItIsDropped) {
  GameplayScene sc(GameplayScene::SeedFor(false, 7), 7, false);
  NewGameManager* gm = sc.Manager();
  GameObject* held = nullptr;
  ItemSlot* home = nullptr;
  // Keeps the first filled slot found and the item in it; later slots are passed over once held is
  // set.
  for (ItemSlot* s : FindObjectsOfType<ItemSlot>())
    if (!held && s->Item()) held = s->Item(), home = s;
  ASSERT_TRUE(held);
  Vec2 from = GameplayScene::ScreenOf(held);
  Input::Queue(Input::Kind::Press, from);
  sc.Step(1);
  // Six moves of 8 along y add up to 48, the same point at which the release is queued later. The
  // press stays down in between, so the shuffle starts in the middle of a drag.
  for (int i = 1; i <= 6; ++i) {
    Input::Queue(Input::Kind::Move, from + Vec2{0, -8.f * i});
    sc.Step(1);
  }
  gm->ShuffleItems();
  sc.Wait(2.2f);
  // A dragged item is still a child of its slot, so an unchanged parent shows that the deal left
  // it out.
  EXPECT_EQ(held->parent(), home->gameObject()) << "dealt away from under the finger";
  Input::Queue(Input::Kind::Release, from + Vec2{0, -48});
  sc.Step(1);
  sc.Wait(2);
  EXPECT_TRUE(held->parent()->GetComponent<ItemSlot>());
  EXPECT_FALSE(held->parent()->GetComponent<ItemSlot>()->isAvailable);
  // Despite its name this counts mismatches: a slot adds one if it is flagged available while
  // holding an item, or flagged taken while empty.
  int free = 0;
  for (ItemSlot* s : FindObjectsOfType<ItemSlot>()) free += s->isAvailable != !s->Item();
  EXPECT_EQ(free, 0) << "every slot's flag matches what it holds";
}

TEST(GameStore, ABundleShowsAtOnceOnTheBarsAndTheCountdownWaitsMeanwhile) {
  GameplayScene sc(3, 13, false);
  NewGameManager* gm = sc.Manager();
  GlobalValues::SetTotalStars(7);
  GlobalValues::SetTotalShuffles(0);
  // Redraws the labels from the new totals; a booster with none left shows "Ad" in place of a
  // number.
  gm->SettingUI();
  ASSERT_EQ(gm->totalRocketsText->text, "Ad");
  // The ASSERT leaves only this lambda, not the test. The step after the click gives the scene a
  // frame to act on it.
  auto click = [&](const std::string& path) {
    GameObject* g = sc.world.FindPath("GamePlayCanvas/" + path);
    ASSERT_TRUE(g && g->GetComponent<Button>()) << path;
    g->GetComponent<Button>()->Click();
    sc.Step(1);
  };
  Timer* t = gm->CurrentTimer();
  click("TopBar/StoreButton");
  ASSERT_TRUE(gm->StorePopup->activeSelf());
  // The time left must be the same after a second with the shop open, and lower after a second
  // with it closed.
  float left = t->totalTime;
  sc.Wait(1);
  EXPECT_FLOAT_EQ(t->totalTime, left);
  click("StoreGamePlay/Panel/Content/Bundle1/Buy");  // 20 stars and 3 of every booster
  struct Label {
    const char* path;
    std::string text;
  };
  // Stock before plus the bundle: 7 + 20 stars make 27, the emptied shuffles 0 + 3 make 3, and the
  // other boosters 2 + 3 make 5.
  const Label labels[] = {{"TopBar/StarsText", "27"},
                          {"BottomBar/ShuffleButton/Badge/Count", "3"},
                          {"BottomBar/TimerButton/Badge/Count", "5"},
                          {"BottomBar/FreezeButton/Badge/Count", "5"},
                          {"BottomBar/HammerButton/Badge/Count", "5"}};
  for (const Label& l : labels) {
    GameObject* g = sc.world.FindPath(std::string("GamePlayCanvas/") + l.path);
    ASSERT_TRUE(g) << l.path;
    EXPECT_EQ(g->GetComponent<Text>()->text, l.text) << l.path;
  }
  click("StoreGamePlay/Panel/CloseButton");
  EXPECT_FALSE(gm->StorePopup->activeSelf());
  sc.Wait(1);
  EXPECT_LT(t->totalTime, left) << "the countdown runs on once the shop closes";
}

TEST(TimeUpPopup, StarsLandingWhileItIsOpenShowAtOnce) {
  GameplayScene sc(11, 2);
  NewGameManager* gm = sc.Manager();
  GlobalValues::SetTotalStars(799);
  // Leaves 0.3 s on the clock, so it runs out within the half second that follows.
  gm->CurrentTimer()->totalTime = 0.3f;
  sc.Wait(0.5f);
  ASSERT_TRUE(gm->levelFail->activeSelf());
  Text* label = sc.world.FindPath("GamePlayCanvas/LevelFail/TimeUpPopup/StarsText")->GetComponent<Text>();
  EXPECT_EQ(label->text, "799");
  GlobalValues::SetTotalStars(801);  // a pile that was still flying lands
  // The pop-up is not reopened, so one step has to be enough for its label to pick up the new
  // total.
  sc.Step(1);
  EXPECT_EQ(label->text, "801");
}

TEST(TimeUpPopup, ItsStarLabelShowsTheStarsOwnedEachTimeItOpens) {
  struct Case {
    int stars;
    bool trade;  // more than 800: the trade goes through
  };
  // 800 is the edge case: the trade needs more than that, so the stars stay and the pop-up remains
  // open. With 950 it goes through and leaves 150.
  for (Case c : {Case{0, false}, Case{800, false}, Case{950, true}}) {
    SCOPED_TRACE(c.stars);
    GameplayScene sc(11, 2);
    NewGameManager* gm = sc.Manager();
    GlobalValues::SetTotalStars(c.stars);
    Timer* t = gm->CurrentTimer();
    t->totalTime = 0.3f;
    sc.Wait(0.5f);
    ASSERT_TRUE(gm->levelFail->activeSelf());
    GameObject* label = sc.world.FindPath("GamePlayCanvas/LevelFail/TimeUpPopup/StarsText");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<Text>()->text, std::to_string(c.stars));
    sc.world.FindPath("GamePlayCanvas/LevelFail/TimeUpPopup/StarsButton")->GetComponent<Button>()->Click();
    sc.Wait(1.5f);
    int left = c.trade ? c.stars - 800 : c.stars;
    EXPECT_EQ(GlobalValues::TotalStars(), left);
    EXPECT_EQ(gm->levelFail->activeSelf(), !c.trade);
    // After a refused trade the pop-up is still up, so there is no second opening to test.
    if (!c.trade) continue;
    // Stars earned meanwhile show the next time the clock runs out.
    GlobalValues::SetTotalStars(left + 12);
    // Runs the clock out a second time in the same scene. The label has to show 150 + 12 = 162
    // rather than the number from its first opening.
    t->totalTime = 0.3f;
    sc.Wait(0.5f);
    ASSERT_TRUE(gm->levelFail->activeSelf());
    EXPECT_EQ(label->GetComponent<Text>()->text, std::to_string(left + 12));
  }
}

// Whether a deal lines up a triple depends on the seed, so seeds 1 to 79 are tried until one does,
// and only that board is checked.
TEST(Shuffle, ATripleTheDealLinesUpClearsAndPaysAsAfterAMove) {
  bool found = false;
  for (uint64_t seed = 1; seed < 80 && !found; ++seed) {
    GameplayScene sc(seed, 6);
    // Called on the manager directly, so there is no need to wait for the button, which opens 2 s
    // into this level.
    sc.Manager()->ShuffleItems();
    sc.Wait(2.2f);  // dealt, flying out
    BoxHolder* box = nullptr;
    int layer = -1;
    // Keeps the first layer that is both visible and matching; once box is set, the inner
    // condition stops the remaining boxes from replacing it.
    for (BoxHolder* b : sc.Boxes())
      for (int l = 0; l < int(b->layers.size()) && !box; ++l)
        if (b->layers[size_t(l)]->activeInHierarchy() && b->LayerMatches(l)) box = b, layer = l;
    if (!box) continue;
    found = true;
    SCOPED_TRACE(seed);
    // Read after the deal but before the triple has paid, so the comparison below sees only what
    // comes in during the next four seconds.
    int stars = GlobalValues::TotalStars();
    sc.Wait(4);
    for (ItemSlot* s : box->SlotsOf(layer)) EXPECT_FALSE(s->Item()) << "the triple is still there";
    EXPECT_GT(GlobalValues::TotalStars(), stars);
  }
  // Without this the test would pass having checked nothing if no seed gave a triple.
  EXPECT_TRUE(found) << "no seed dealt a triple";
}

// The "Frozen!" badge a time freeze shows covers nothing of the top bar (stars, cart, level,
// countdown, pause), of the combo meter under it or of the board, at any window size.
TEST(TimeFreeze, ItsBadgeCoversNothingOfTheBarsOrTheBoard) {
  // Width and height of the shared area, negative when the two lie apart. Less than half a pixel
  // does not count, so boxes that merely touch pass: 0 to 100 against 99.7 to 150 shares only 0.3.
  auto overlaps = [](const Rect& a, const Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
  };
  struct Size {
    int w, h;
  };
  // Three portrait windows and one wider than it is high, since the layout has to hold for both
  // shapes.
  for (Size size : {Size{360, 640}, Size{540, 960}, Size{1000, 700}, Size{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    GameplayScene sc(3, 9, false, size.w, size.h);
    sc.Wait(2.2f);  // the freeze opens at this level
    GameObject* freeze = sc.world.FindPath("GamePlayCanvas/BottomBar/FreezeButton");
    ASSERT_TRUE(freeze && freeze->GetComponent<Button>()->interactable);
    freeze->GetComponent<Button>()->Click();
    sc.Wait(0.6f);
    GameObject* badge = sc.Manager()->timeFreezePanel2.get();
    ASSERT_TRUE(badge && badge->activeInHierarchy());
    const Rect b = ScreenRectOf(badge->transform());
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.w, float(size.w));
    std::vector<std::string> others = {"TopBar/LevelPill", "TopBar/StarIcon",   "TopBar/StarsText",
                                       "TopBar/TimerObject", "TopBar/StoreButton", "TopBar/PauseButton",
                                       "LevelBar/ComboText", "LevelBar/ComboBar"};
    for (const std::string& o : others) {
      GameObject* g = sc.world.FindPath("GamePlayCanvas/" + o);
      ASSERT_TRUE(g) << o;
      Rect r = ScreenRectOf(g->transform());
      if (o == "LevelBar/ComboText") {
        // The meter's words take far less than their box: "Combo x9" at its size.
        auto* t = g->GetComponent<Text>();
        // Screen pixels per layout unit, taken from the box's height. The text is reckoned as 8
        // characters of 0.62 font size each, centred in the box: at font size 40 and k 1.5 that is
        // 297.6 pixels wide, so half is 148.8.
        float k = r.h / g->transform().size().y;
        float half = 0.5f * 0.62f * t->fontSize * k * 8;
        r = Rect{r.x + r.w / 2 - half, r.y, 2 * half, r.h};
      }
      EXPECT_FALSE(overlaps(b, r)) << "the badge covers " << o;
    }
    for (BoxHolder* box : sc.Boxes())
      EXPECT_FALSE(overlaps(b, ScreenRectOf(box->transform()))) << "the badge covers " << box->gameObject()->name;
  }
}

// A tap on a locked booster is answered: the button shakes a little (with the soft tick of a
// refused press) and settles where it was; it still does nothing else.
TEST(BoosterButtons, ATapOnALockedOneShakesItAndDoesNothingElse) {
  // Level 1 lies below all four unlock levels, so every button is locked. Each gets a scene of its
  // own.
  for (const char* name : {"TimerButton", "ShuffleButton", "FreezeButton", "HammerButton"}) {
    SCOPED_TRACE(name);
    GameplayScene sc(3, 1);
    sc.Wait(1.5f);  // the bar has slid in
    GameObject* b = sc.world.FindPath(std::string("GamePlayCanvas/BottomBar/") + name);
    ASSERT_TRUE(b && !b->GetComponent<Button>()->interactable);
    // Read only after the bar has stopped, or its slide would be taken for shaking.
    const Vec3 rest = b->transform().localPosition();
    // The counter is static and runs on from scene to scene, so only the rise by one means
    // anything.
    const int before = BackItemNudge::nudges;
    // Goes through the input queue like a real touch, since the point is what happens when a
    // finger lands on a button that is not interactable.
    Input::Queue(Input::Kind::Press, GameplayScene::ScreenOf(b));
    sc.Step(1);
    Input::Queue(Input::Kind::Release, GameplayScene::ScreenOf(b));
    sc.Step(1);
    EXPECT_EQ(BackItemNudge::nudges, before + 1) << "the tap is answered";
    // The largest shift over ten steps: a shake swings back through its resting place, so a single
    // sample could catch it there.
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
      sc.Step(1);
      moved = std::max(moved, std::abs(b->transform().localPosition().x - rest.x));
    }
    EXPECT_GT(moved, 1.f) << "it shakes";
    sc.Wait(0.5f);
    EXPECT_NEAR(b->transform().localPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(b->transform().localPosition().y, rest.y, 1e-3f);
    EXPECT_FALSE(sc.Manager()->timeFreezePanel2->activeSelf()) << "nothing was used";
  }
}
