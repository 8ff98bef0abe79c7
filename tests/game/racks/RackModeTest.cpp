// The rack mode's components in small hand-built scenes: dragging and its return step, the
// racks' landing, clearing, locks and shuffle, the level controller, the countdown, the
// stars and the multiplier arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../../support/FakeAds.h"
#include "../../support/TestReset.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/CoinsRewarded.h"
#include "game/racks/DraggedBottles.h"
#include "game/racks/DraggedBottles2.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/PrefabStars.h"
#include "game/racks/RackLayers.h"
#include "game/racks/RackManager.h"
#include "game/racks/RackManager2.h"
#include "game/racks/TimmerScript.h"
#include "game/racks/WinPanel.h"
#include "game/racks/WinPopUp.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;
const std::string R = "bottle_tall_red", B = "bottle_flask_blue", G = "bottle_jar_green";

// Counts the copies made of the object it sits on.
struct SpawnCount : Component {
  SP_COMPONENT(SpawnCount)
 public:
  // Shared by all copies and not cleared between tests, so a test sets it to 0 just before the
  // part it wants to count.
  static inline int made = 0;
  void Awake() override { ++made; }
};
}  // namespace
SP_DEFINE_COMPONENT(SpawnCount, Component)
void SpawnCount::Reflect(TypeBuilder<SpawnCount>&) {}

namespace {

// Builds racks, slots, bottles, a drag controller and a level controller by hand in a world of its
// own. It is a plain struct apart from the fixture, so a test can create a fresh one for each row
// of its table. Construct it, call Build once, then move time on with Step or Wait; a second Build
// would append to racks and slots.
struct RackScene {
  World world;
  GameObject* canvas = nullptr;
  std::vector<GameObject*> racks;
  std::vector<std::vector<GameObject*>> slots;
  BottleDragging* drag = nullptr;
  GamePlayHandler* handler = nullptr;

  RackScene() {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    Random::InitState(3);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float s) { Step(int(s / kDt + 0.5f)); }

  // A sound manager whose only tool sound is `tool`, so the mixer's voices count its plays.
  void Sounds(ToolSound tool) {
    GameObject* g = GameObject::Create("SoundManager");
    g->AddComponent<AudioSource>();
    auto* sm = g->AddComponent<SoundManager>();
    auto out = [&](const char* name) { return GameObject::Create(name, g)->AddComponent<AudioSource>(); };
    sm->musicOutput = out("Music");
    sm->toolOutput = out("Tools");
    sm->clickOutput = out("Clicks");
    sm->winLoop = out("Loop1");
    sm->starLoop = out("Loop2");
    sm->ToolSoundClips.resize(size_t(ToolSound::Count));
    auto clip = std::make_shared<AudioClip>();
    clip->name = "long";
    // The clip is silent and much longer than the tests wait after a sound, so its voice is still
    // alive when Plays counts. A short clip would end and drop out of the count.
    clip->samples.assign(44100 * 20, 0.f);
    sm->ToolSoundClips[size_t(tool)] = clip;
  }
  int Plays() { return world.Get<AudioSystem>().mixer().VoiceCount(); }

  GameObject* Bottle(GameObject* parent, const std::string& kind) {
    GameObject* b = GameObject::CreateUI(kind, parent);
    b->transform().sizeDelta = {120, 240};
    b->tag = kDraggableTag;
    b->layer = kDraggableLayer;
    auto* c = b->AddComponent<Canvas>();
    // Each bottle sorts itself, starting at order 10. The tests measure against this base: 20
    // after a landing that was reported, 30 after a shuffle.
    c->overrideSorting = true;
    c->sortingOrder = 10;
    b->AddComponent<Image>();
    b->AddComponent<BoxCollider2D>()->size = {100, 220};
    // This is the bottle's first child, which the lock test hides and expects to come back.
    GameObject::CreateUI("Shine", b)->AddComponent<Image>();
    return b;
  }

  // Racks stacked from the top, three slots each; "" leaves a slot empty.
  void Build(const std::vector<std::vector<std::string>>& content, bool newerRacks = true, int dragVersion = 1,
             ToolSound tool = ToolSound::Drop) {
    world.Build([&] {
      GameObject* cam = GameObject::Create("Main Camera");
      cam->transform().SetLocalPosition({0, 0, -10});
      cam->AddComponent<Camera>();
      Sounds(tool);
      canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasScaler>();
      for (size_t i = 0; i < content.size(); ++i) {
        GameObject* rack = GameObject::CreateUI("Rack" + std::to_string(i), canvas);
        rack->transform().sizeDelta = {600, 300};
        // Rack centres lie 400 apart, at y = 600, 200 and -200 for three racks. The triggers are
        // 280 high, so 120 stays free between neighbours.
        rack->transform().anchoredPosition = {0, 600 - 400.f * float(i)};
        auto* trig = rack->AddComponent<BoxCollider2D>();
        trig->isTrigger = true;
        trig->size = {580, 280};
        RackCore* core = newerRacks ? static_cast<RackCore*>(rack->AddComponent<RackManager2>())
                                    : rack->AddComponent<RackManager>();
        GameObject* holder = GameObject::CreateUI("Slots", rack);
        std::vector<GameObject*> row;
        for (int s = 0; s < 3; ++s) {
          GameObject* slot = GameObject::CreateUI("Slot" + std::to_string(s), holder);
          slot->transform().sizeDelta = {120, 240};
          // Slot centres are at x = -200, 0 and 200, which puts the midpoints between neighbours
          // at -100 and 100.
          slot->transform().anchoredPosition = {(s - 1) * 200.f, 0};
          core->emptySlots.push_back(slot);
          row.push_back(slot);
        }
        // A newer rack watches its own slots unless the test replaces this list. For an older rack
        // the cast gives null and there is nothing to fill.
        if (auto* r2 = dynamic_cast<RackManager2*>(core))
          for (GameObject* s : row) r2->EmptSlots.push_back(s);
        racks.push_back(rack);
        slots.push_back(row);
      }
      for (size_t i = 0; i < content.size(); ++i)
        for (size_t s = 0; s < content[i].size(); ++s)
          if (!content[i][s].empty()) Bottle(slots[i][s], content[i][s]);
      // Version 0 builds no drag controller and leaves drag null.
      if (dragVersion > 0) {
        GameObject* d = GameObject::CreateUI("Dragging", canvas);
        drag = dragVersion == 1 ? static_cast<BottleDragging*>(d->AddComponent<DraggedBottles>())
                                : d->AddComponent<DraggedBottles2>();
        for (GameObject* r : racks) drag->Rows.push_back(r);
      }
      GameObject* h = GameObject::CreateUI("LevelController", canvas);
      handler = h->AddComponent<GamePlayHandler>();
      // High enough that clearing one rack doesn't win the level; a single report shows as a step
      // from 10 to 9.
      handler->wincount = 10;
    });
  }

  RackCore* Core(int i) { return racks[size_t(i)]->GetComponent<RackCore>(); }
  Collider2D* Trigger(int i) { return racks[size_t(i)]->GetComponent<Collider2D>(); }
  // The bottle is the slot's first child, so this is meant for slots that have been filled.
  GameObject* In(int rack, int slot) { return slots[size_t(rack)][size_t(slot)]->GetChild(0); }
  Vec2 Screen(GameObject* g) { return Camera::WorldToScreen(g->transform().position()); }
  // This is not the opposite of TriggersOff: with some triggers on and others off, both return
  // false.
  bool TriggersOn() {
    for (size_t i = 0; i < racks.size(); ++i)
      if (!Trigger(int(i))->enabled()) return false;
    return true;
  }
  bool TriggersOff() {
    for (size_t i = 0; i < racks.size(); ++i)
      if (Trigger(int(i))->enabled()) return false;
    return true;
  }
  // Press on `from`, move in a few frames and release on `to`.
  void DragTo(Vec2 from, Vec2 to) {
    // The whole drag takes six frames: the press, four moves of a quarter of the way each, and the
    // release. The controller therefore sees the bottle travel instead of jump.
    Input::Queue(Input::Kind::Press, from);
    Step();
    for (int i = 1; i <= 4; ++i) {
      Input::Queue(Input::Kind::Move, Lerp(from, to, i / 4.f));
      Step();
    }
    Input::Queue(Input::Kind::Release, to);
    Step();
  }
  // Puts a bottle over a rack (not in a slot) for the rack to take at the next physics step.
  GameObject* DropOver(int rack, const std::string& kind, Vec2 at = {0, 0}) {
    GameObject* b = nullptr;
    world.Build([&] {
      b = Bottle(canvas, kind);
      // Works because racks and loose bottles have the canvas as their common parent, so their
      // anchored positions can be added directly.
      b->transform().anchoredPosition = racks[size_t(rack)]->transform().anchoredPosition + at;
    });
    return b;
  }
  Text* MakeLabel(GameObject* parent, const std::string& name, const std::string& text) {
    auto* t = GameObject::CreateUI(name, parent)->AddComponent<Text>();
    t->text = text;
    return t;
  }
};

struct Racks : ::testing::Test, RackScene {};

TEST_F(Racks, NearestEmptySlotWinsAndATieGoesToTheEarlierSlot) {
  Build({{"", "", ""}});
  struct Case {
    std::vector<int> filled;
    float x;
    int expect;  // -1: none
  } cases[] = {
      {{}, 0, 1},
      {{}, -100, 0},   // halfway between slots 0 and 1
      {{}, 100, 1},    // halfway between slots 1 and 2
      {{0}, -200, 1},  // its own slot is taken: the next one over
      {{1}, 0, 0},     // both neighbours as near: the earlier
      {{0, 1, 2}, 0, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x=" << c.x << " filled=" << c.filled.size());
    std::vector<GameObject*> made;
    for (int s : c.filled) made.push_back(Bottle(slots[0][size_t(s)], R));
    // c.x is measured from the middle slot, whose own centre is 0.
    Vec3 p = slots[0][1]->transform().TransformPoint({c.x, 0, 0});
    GameObject* got = Core(0)->FindEmptySlot(p);
    EXPECT_EQ(got, c.expect < 0 ? nullptr : slots[0][size_t(c.expect)]);
    // Detached before they are destroyed, so the slots are empty for the next case no matter when
    // the objects really go.
    for (GameObject* m : made) m->SetParent(nullptr, false);
    for (GameObject* m : made) Destroy(m);
    Step();
  }
}

// A drop into a rack with room, onto a full rack and onto empty space, with both controllers:
// where the bottle ends, how often tool sound 0 plays, and the racks' triggers afterwards.
TEST_F(Racks, DropsLandOrReturnAndTheTwoControllersLeaveTheTriggersAsTheyDo) {
  struct Case {
    const char* name;
    int dragVersion;  // 1 reports to the racks, 2 does not
    int target;       // rack index, -1 empty space
    int endRack, endSlot;
    int sounds;  // landing sound and return sound
    bool triggersOnAtEnd;
    int orderAtEnd;
  } cases[] = {
      {"reporting, into a rack", 1, 1, 1, 1, 1, true, 20},
      {"newer, into a rack", 2, 1, 1, 1, 2, true, 10},
      {"reporting, onto a full rack", 1, 2, 0, 0, 1, false, 10},
      {"newer, onto a full rack", 2, 2, 0, 0, 1, true, 10},
      {"reporting, onto nothing", 1, -1, 0, 0, 1, false, 10},
      {"newer, onto nothing", 2, -1, 0, 0, 1, true, 10},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RackScene t;
    // Rack 0 holds the dragged bottle in slot 0, rack 1 has room at slot 1, and rack 2 is full of
    // bottles that don't all match, so it neither takes the drop nor clears.
    t.Build({{R, B, ""}, {B, "", ""}, {G, G, R}}, true, c.dragVersion);
    t.Wait(2.2f);  // past the racks' silent start
    GameObject* bottle = t.In(0, 0);
    Vec2 to = c.target >= 0 ? t.Screen(t.slots[size_t(c.target)][1]) : Vec2{540, 1850};
    t.DragTo(t.Screen(bottle), to);
    t.Wait(0.12f);
    // True when a return is expected. A drop into rack 1 already makes one landing sound, so only
    // a second one counts there; elsewhere the single sound is the return. At 0.12 s after the
    // release the return step has begun, and every trigger must be off.
    if (c.sounds > (c.target == 1 ? 1 : 0)) {
      EXPECT_TRUE(t.TriggersOff()) << "no rack takes a bottle while one returns";
    }
    t.Wait(0.5f);
    EXPECT_EQ(bottle->parent(), t.slots[size_t(c.endRack)][size_t(c.endSlot)]);
    Vec3 lp = bottle->transform().localPosition();
    EXPECT_NEAR(lp.x, 0, 0.01f);
    EXPECT_NEAR(lp.y, 0, 0.01f);
    // With the newer controller a bottle that has landed still goes through the return step, so
    // that row has two sounds although the bottle ends in rack 1.
    EXPECT_EQ(t.Plays(), c.sounds);
    EXPECT_EQ(t.TriggersOn(), c.triggersOnAtEnd);
    // TriggersOn being false could also mean a mix, so the off state is checked separately.
    if (!c.triggersOnAtEnd) {
      EXPECT_TRUE(t.TriggersOff());
    }
    EXPECT_EQ(DrawOrderOf(bottle), c.orderAtEnd);
    EXPECT_FALSE(t.drag->isDragging);
  }
}

// Both events arrive within one frame, so the bottle is picked up and let go without moving. Right
// after that frame nothing has sounded and the triggers are on, because the return step only
// follows 0.1 s later.
TEST_F(Racks, PressAndReleaseInOneFrameStartTheReturnAndAPressOnNothingPicksNothing) {
  Build({{R, B, ""}, {B, "", ""}}, true, 2);
  Wait(2.2f);
  GameObject* bottle = In(0, 0);
  Vec2 at = Screen(bottle);
  Input::Queue(Input::Kind::Press, at);
  Input::Queue(Input::Kind::Release, at);
  Step();
  EXPECT_EQ(drag->lastDraggedObject.get(), bottle);
  EXPECT_FALSE(drag->isDragging);
  EXPECT_TRUE(TriggersOn());
  EXPECT_EQ(DrawOrderOf(bottle), 10);
  EXPECT_EQ(Plays(), 0);
  Wait(0.12f);
  EXPECT_EQ(Plays(), 1) << "the return step sounds 0.1 s after the release";
  Wait(0.3f);
  // The bottle's own rack does not take it again: it rests where it was.
  EXPECT_EQ(bottle->parent(), slots[0][0]);

  // Rack 1's trigger is switched off by hand while rack 0's stays on, so a press that set all
  // triggers alike, in either direction, would fail one of the two checks.
  Trigger(1)->SetEnabled(false);
  Input::Queue(Input::Kind::Press, {540, 1850});
  Input::Queue(Input::Kind::Release, {540, 1850});
  Step();
  EXPECT_FALSE(Trigger(1)->enabled()) << "a press on nothing leaves the triggers alone";
  EXPECT_TRUE(Trigger(0)->enabled());
}

TEST_F(Racks, EmptySlotFoundKeepsAnUntakenBottleWhereItWasLetGo) {
  Build({{R, B, ""}, {G, G, R}}, true, 1);
  // This flag cancels the return: a bottle that no rack took is not sent back to its slot, and no
  // sound is played.
  drag->empty_Slot_Found = true;
  Wait(2.2f);
  GameObject* bottle = In(0, 0);
  DragTo(Screen(bottle), {540, 1850});
  Wait(0.6f);
  EXPECT_GT(std::abs(bottle->transform().localPosition().y), 100) << "it stays where it was dropped";
  EXPECT_EQ(Plays(), 0);
}

TEST_F(Racks, LandingsAreSilentForTheFirstSecond) {
  Build({{"", "", ""}, {"", "", ""}}, true, 1);
  Wait(0.3f);
  // Dropped at the rack's centre, so it lands in slot 1, the middle one.
  GameObject* early = DropOver(0, R);
  Step(2);
  EXPECT_EQ(early->parent(), slots[0][1]);
  EXPECT_EQ(Plays(), 0);
  // Together with the earlier steps this is well past the silent first second, so the same kind of
  // landing is now heard.
  Wait(2);
  DropOver(1, R);
  Step(2);
  EXPECT_EQ(Plays(), 1);
}

// A full rack must neither take the bottle as a child nor report a collision to the drag
// controller.
TEST_F(Racks, ABottleOverAFullRackIsIgnored) {
  Build({{G, G, R}}, true, 1);
  GameObject* b = DropOver(0, B);
  Step(3);
  EXPECT_EQ(b->parent(), canvas);
  EXPECT_FALSE(drag->collided);
}

// Filling the last slot of a rack: which racks clear, with what timing, sounds and report.
TEST_F(Racks, FullRacksClearOnlyWhenTheirBottlesMatch) {
  struct Case {
    const char* name;
    bool newer, spare, specific;
    std::string nameToMatch, first, dropped;
    bool clears;
    float removedAt;  // seconds after the landing
    const char* log;
  } cases[] = {
      {"three equal", true, false, false, "", R, R, true, 0.93f, nullptr},
      {"spare row", true, true, false, "", R, R, false, 0, nullptr},
      {"asks for its kind", true, false, true, R, R, R, true, 0.93f, nullptr},
      {"asks for another kind", true, false, true, G, R, R, false, 0, nullptr},
      {"mixed", true, false, false, "", R, B, false, 0, nullptr},
      {"older, three equal", false, false, false, "", R, R, true, 0.57f, "The Name To Match is:bottle_tall_red"},
      {"older, mixed", false, false, false, "", R, B, false, 0, "Child do not have the same name"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RackScene t;
    // Slots 0 and 1 are filled and slot 2 is free, so the drop completes the rack. RackStep is the
    // only sound with a clip here, which makes Plays the number of removal sounds.
    t.Build({{c.first, R, ""}}, c.newer, 1, ToolSound::RackStep);
    RackCore* rack = t.Core(0);
    // A spare row keeps even three equal bottles. A rack with SpecificNameToMatch clears only for
    // the kind in NameToMatch: three red bottles stay when it asks for green.
    rack->isSpareRow = c.spare;
    rack->SpecificNameToMatch = c.specific;
    rack->NameToMatch = c.nameToMatch;
    t.Wait(1.5f);
    GameObject* b = t.DropOver(0, c.dropped);
    // Steps until the bottle is in its slot, for at most 10 frames, because removedAt counts from
    // the landing and not from the drop.
    int frames = 0;
    while (b->parent() != t.slots[0][2] && frames < 10) t.Step(), ++frames;
    ASSERT_EQ(b->parent(), t.slots[0][2]);
    // The older rack tests as the bottle lands.
    if (c.log) {
      EXPECT_TRUE(Log::Contains(c.log));
    }
    if (!c.clears) {
      t.Wait(2);
      // isSorted is true although nothing was cleared, so it can't be read as a sign that the
      // bottles matched.
      EXPECT_TRUE(rack->isSorted);
      EXPECT_EQ(t.slots[0][0]->childCount() + t.slots[0][1]->childCount() + t.slots[0][2]->childCount(), 3);
      EXPECT_EQ(t.handler->wincount, 10);
      EXPECT_EQ(t.Plays(), 0);
      continue;
    }
    // Looks 0.06 s before the removal and 0.04 s after it: for 0.93 s the bottles are still there
    // at 0.87 s and gone at 0.97 s.
    t.Wait(c.removedAt - 0.06f);
    EXPECT_EQ(t.slots[0][2]->childCount(), 1) << "still there just before the removal";
    EXPECT_EQ(t.Plays(), 0);
    t.Wait(0.1f);
    EXPECT_EQ(t.slots[0][0]->childCount() + t.slots[0][1]->childCount() + t.slots[0][2]->childCount(), 0);
    EXPECT_EQ(t.Plays(), 3) << "one removal sound per slot, together";
    t.Wait(1);
    EXPECT_EQ(t.handler->wincount, 9) << "one report for the three removals";
    EXPECT_FALSE(rack->enabled());
    // The newer rack closes; the older one keeps taking bottles.
    EXPECT_EQ(t.Trigger(0)->enabled(), !c.newer);
  }
}

TEST_F(Racks, LockedBottlesWaitForTheirWatchedSlotsToEmpty) {
  Build({{R, "", ""}, {B, "", ""}}, true, 1);
  auto* locked = static_cast<RackManager2*>(Core(0));
  GameObject* l = In(0, 0);
  // Three changes make up the locked state: without its collider the bottle can't be picked, its
  // picture is darkened and its shine is hidden. The unlock has to undo all three.
  l->GetComponent<Collider2D>()->SetEnabled(false);
  l->GetComponent<Image>()->color = Color(0.3f, 0.3f, 0.4f, 1);
  l->GetChild(0)->SetActive(false);
  locked->placedBottles = {l};
  // Rack 0 now watches the slots of rack 1, so emptying another rack is what frees its bottle.
  locked->EmptSlots = {slots[1][0], slots[1][1], slots[1][2]};
  Wait(1.5f);
  EXPECT_FALSE(l->GetComponent<Collider2D>()->enabled()) << "a watched slot still holds a bottle";
  // Removes the only bottle in the watched slots; the rack then gets two frames to notice.
  Destroy(In(1, 0));
  Step(2);
  EXPECT_TRUE(l->GetComponent<Collider2D>()->enabled());
  EXPECT_EQ(l->GetComponent<Image>()->color, Color::white());
  EXPECT_TRUE(l->GetChild(0)->activeSelf());
}

TEST_F(Racks, ARackWatchingNothingSwitchesItsTriggerOnEveryFrameFromOneSecond) {
  Build({{R, "", ""}}, true, 1);
  // With no watched slots there is none that could be occupied, so the rack counts as free on
  // every frame and keeps enabling its trigger. This begins one second after the start: the
  // trigger stays off just past 0.5 s and is on again by about 1.2 s.
  static_cast<RackManager2*>(Core(0))->EmptSlots.clear();
  Wait(0.5f);
  Trigger(0)->SetEnabled(false);
  Step(2);
  EXPECT_FALSE(Trigger(0)->enabled()) << "not yet started";
  Wait(0.7f);
  EXPECT_TRUE(Trigger(0)->enabled());
  // The first step picks the bottle up. After the second the trigger is on, so this rack doesn't
  // stay closed for the length of a drag.
  Input::Queue(Input::Kind::Press, Screen(In(0, 0)));
  Step();
  EXPECT_TRUE(drag->isDragging);
  Step();
  EXPECT_TRUE(Trigger(0)->enabled()) << "on again even while a bottle is held";
}

TEST_F(Racks, TheShuffleRotatesTheWatchedSlotsAndCentresTheRacksOwn) {
  Build({{R, "", ""}, {B, "", ""}, {G, "", ""}}, true, 1);
  auto* r0 = static_cast<RackManager2*>(Core(0));
  // The watched list takes one slot from each rack, so a single shuffle moves bottles between
  // racks. Each goes to the next slot in the list, and the last wraps round to the first.
  r0->EmptSlots = {slots[0][0], slots[1][0], slots[2][0]};
  GameObject *red = In(0, 0), *blue = In(1, 0), *green = In(2, 0);
  Vec3 redWorld = red->transform().position();
  r0->shuflebooltrue();
  Step();
  EXPECT_EQ(red->parent(), slots[1][0]);
  EXPECT_EQ(blue->parent(), slots[2][0]);
  EXPECT_EQ(green->parent(), slots[0][0]);
  // Its own slot's newcomer is centred with a bounce and raised by 20; the others keep where
  // they were in the world until their racks shuffle too.
  EXPECT_NEAR(green->transform().localPosition().x, 0, 0.01f);
  // 10 from Bottle plus the 20 added by the shuffle.
  EXPECT_EQ(DrawOrderOf(green), 30);
  EXPECT_NEAR(red->transform().position().x, redWorld.x, 1e-4f);
  EXPECT_EQ(DrawOrderOf(red), 10);
  // The bounce shows as a larger scale after 0.05 s and has settled back to 1 by 0.35 s.
  Wait(0.05f);
  EXPECT_GT(green->transform().localScale().y, 1.01f);
  Wait(0.3f);
  EXPECT_NEAR(green->transform().localScale().y, 1, 1e-4f);
  EXPECT_FALSE(r0->shuffleBool);
}

// --- level controller

struct LevelScene : RackScene {
  GameObject* win = nullptr;
  GameObject* store = nullptr;
  GameObject* magic = nullptr;
  Image* bar = nullptr;
  TimmerScript* timer = nullptr;
  Text* starsText = nullptr;
  Text* stock = nullptr;
  GameObject* plus = nullptr;
  GameObject* target = nullptr;
  Text* counter = nullptr;

  void BuildLevel(ToolSound tool = ToolSound::Drop) {
    // One rack with two equal bottles is enough, because the level tests call the handler directly
    // instead of clearing racks.
    Build({{R, R, ""}}, true, 1, tool);
    world.Build([&] {
      win = GameObject::CreateUI("Win", canvas);
      store = GameObject::CreateUI("Store", canvas);
      magic = GameObject::CreateUI("MagicBox", canvas);
      bar = GameObject::CreateUI("Inner", magic)->AddComponent<Image>();
      GameObject* top = GameObject::CreateUI("Counter", canvas);
      top->transform().anchoredPosition = {0, 850};
      target = GameObject::CreateUI("StarIcon", top);
      counter = MakeLabel(top, "StarsLabel", "0");
      timer = MakeLabel(canvas, "Timer", "")->gameObject()->AddComponent<TimmerScript>();
      timer->totalTime = 30;
      starsText = MakeLabel(canvas, "OfferStars", "0");
      stock = MakeLabel(canvas, "Stock", "1");
      plus = GameObject::CreateUI("Plus", canvas);
      GameObject* star = GameObject::CreateUI("Star", canvas);
      star->AddComponent<Image>();
      star->AddComponent<PrefabStars>();
      star->AddComponent<SpawnCount>();
      // The template stays inactive, so Stars counts the flying copies and not the template
      // itself.
      star->SetActive(false);
      handler->prefab = star;
      handler->Target = target;
      handler->WinningImage = win;
      handler->StorePopup = store;
      handler->MagicBox = magic;
      handler->MagicBoxInner = bar->gameObject();
      handler->TimeText = timer;
      handler->StarsText = starsText;
      handler->BarStarsText = counter;
      handler->timecounterText = stock;
      handler->PlusBT = plus;
      win->SetActive(false);
      store->SetActive(false);
      magic->SetActive(false);
      plus->SetActive(false);
    });
    Step();
  }
  int Stars() { return int(FindObjectsOfType<PrefabStars>().size()); }
};

struct Level : ::testing::Test, LevelScene {};

TEST_F(Level, TheLastClearWinsPointEightSecondsAfterItsBurstBegan) {
  BuildLevel();
  // With one clear left to go, this burst takes wincount to 0 and wins the level.
  handler->wincount = 1;
  handler->parent = racks[0];
  handler->prefabInstantiate();
  EXPECT_EQ(Stars(), 1);
  // The burst sends three stars, 0.1 s apart.
  Wait(0.1f);
  EXPECT_EQ(Stars(), 2);
  Wait(0.1f);
  EXPECT_EQ(Stars(), 3);
  // 0.1 + 0.1 + 0.55 gives 0.75 s, just short of the win; the next 0.1 s takes it to 0.85 s.
  Wait(0.55f);
  EXPECT_FALSE(win->activeSelf());
  Wait(0.1f);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_EQ(handler->wincount, 0);
  EXPECT_TRUE(Core(0)->onetime) << "the rack is re-armed after its burst";
  // Every star adds exactly one to the counter and stores it.
  Wait(1.5f);
  EXPECT_EQ(counter->text, "3");
  EXPECT_EQ(GlobalValues::TotalStars(), 3);
}

// A full drain takes 4 s. The second clear comes at 2 s and its drain must replace the first: at 5
// s the box is still open, and at 6.1 s, just over 4 s after the second clear, it is closed and
// the bar is full again for the next use.
TEST_F(Level, AClearWhileTheBarDrainsRestartsItFromFull) {
  BuildLevel();
  handler->parent = racks[0];
  handler->prefabInstantiate();
  EXPECT_TRUE(magic->activeSelf());
  Wait(2);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
  handler->prefabInstantiate();
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  Wait(3);
  EXPECT_TRUE(magic->activeSelf()) << "the first drain would have ended by now";
  Wait(1.1f);
  EXPECT_FALSE(magic->activeSelf());
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_FALSE(handler->barDraining());
}

TEST_F(Level, BuyingTimeTakesEightHundredStarsFromTheOfferLabel) {
  struct Case {
    const char* shown;
    bool storeShown, bought;
    const char* after;
  } cases[] = {{"799", true, false, "799"}, {"800", false, true, "0"}, {"1250", false, true, "450"},
               {"12a", false, false, "12a"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.shown);
    LevelScene t;
    t.BuildLevel();
    t.timer->totalTime = 0;
    // TimeUp is true while the countdown runs, so false means that it is stopped.
    t.timer->TimeUp = false;
    t.starsText->text = c.shown;
    // The offer shows what is stored when it opens.
    GlobalValues::SetTotalStars(std::atoi(c.shown));
    // The price is 800 stars for 60 seconds. With 799 the store opens instead, 1250 leaves 450,
    // and a label that is not a number logs an error, opens nothing and buys nothing.
    t.handler->GetTime();
    EXPECT_EQ(t.store->activeSelf(), c.storeShown);
    EXPECT_EQ(t.starsText->text, c.after);
    EXPECT_EQ(t.timer->totalTime, c.bought ? 60.f : 0.f);
    EXPECT_EQ(Log::Contains("StarsText does not contain a valid integer."), std::string(c.shown) == "12a");
    t.Wait(0.9f);
    EXPECT_FALSE(t.timer->TimeUp);
    t.Wait(0.2f);
    EXPECT_EQ(t.timer->TimeUp, c.bought) << "the countdown runs again a second later";
    // Only a purchase leaves a text here that is sure to be a plain number, and only then has the
    // stored total changed.
    if (c.bought) {
      EXPECT_EQ(GlobalValues::TotalStars(), std::stoi(c.after)) << "the price is really paid";
    }
  }
}

// Stars that land while the offer is open (a rack cleared just before time-up) were paid to
// the store after the offer's label was filled: buying time keeps them.
TEST_F(Level, BuyingTimeKeepsStarsThatLandedAfterTheOfferOpened) {
  BuildLevel();
  timer->totalTime = 0;
  timer->TimeUp = false;
  // The label says 1000 and the store 1003. The result must come from the store, 1003 - 800 = 203;
  // reckoning from the label would give 200 and lose three stars.
  starsText->text = "1000";
  GlobalValues::SetTotalStars(1003);
  handler->GetTime();
  EXPECT_EQ(GlobalValues::TotalStars(), 203);
  EXPECT_EQ(starsText->text, "203");
  EXPECT_EQ(timer->totalTime, 60.f);
}

// The store opened while a resume is on its way (a second after buying time, 0.3 s after using
// the stock) holds the countdown: the delayed resume does not start it behind the store.
TEST_F(Level, ADelayedResumeWaitsForAnOpenStore) {
  // There are two resume methods, both started by name after a delay, and each has to check for
  // the open store.
  for (const char* resume : {"ResumeGame", "timeRUn"}) {
    SCOPED_TRACE(resume);
    LevelScene t;
    t.BuildLevel();
    t.timer->totalTime = 60;
    t.timer->TimeUp = false;
    // Falls due at 0.5 s, inside the 1 s wait below and while the store is open.
    t.handler->Invoke(resume, 0.5f);
    t.stock->text = "0";
    t.handler->timeIncreaseByBar();  // no stock left: the store shows
    ASSERT_TRUE(t.store->activeSelf());
    t.Wait(1);
    EXPECT_FALSE(t.timer->TimeUp) << "the countdown ran on behind the store";
    EXPECT_FLOAT_EQ(t.timer->totalTime, 60);
  }
}

TEST_F(Level, TheExtraTimeStockAddsAMinuteAndStoresWhatIsLeft) {
  BuildLevel();
  // The stock label starts at 1. The first use adds 60 to these 10 seconds and stores 0; the
  // second finds nothing left, adds no time and opens the store.
  timer->totalTime = 10;
  handler->timeIncreaseByBar();
  EXPECT_FLOAT_EQ(timer->totalTime, 70);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt(keys::Timebottom, -1), 0);
  EXPECT_FALSE(stock->gameObject()->activeSelf());
  EXPECT_TRUE(plus->activeSelf());
  EXPECT_TRUE(timer->TimeUp);
  handler->timeIncreaseByBar();
  EXPECT_FLOAT_EQ(timer->totalTime, 70);
  EXPECT_TRUE(store->activeSelf());
  EXPECT_FALSE(timer->TimeUp) << "the store offer stops the countdown";
}

TEST_F(Level, TheStartShowsStoredNumbersAndKeepsTheScenesWithoutThem) {
  // A stock that isn't stored keeps the scene's "1" and shows it. A stored 0 leaves that text
  // alone as well, but hides the label and shows the plus button instead.
  struct Case {
    int stars, stock;  // -1: not stored
    const char *counter, *stockText;
    bool stockShown, plusShown;
  } cases[] = {{-1, -1, "0", "1", true, false}, {42, 3, "42", "3", true, false}, {5, 0, "5", "1", false, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stock);
    LevelScene t;
    // Written after the scene is constructed and before BuildLevel, whose step makes the handler
    // read them.
    if (c.stars >= 0) Prefs::SetInt(GlobalValues::kTotalStars, c.stars);
    if (c.stock >= 0) Prefs::SetInt(keys::Timebottom, c.stock);
    t.BuildLevel();
    EXPECT_EQ(t.counter->text, c.counter);
    EXPECT_EQ(t.stock->text, c.stockText);
    EXPECT_EQ(t.stock->gameObject()->activeSelf(), c.stockShown);
    EXPECT_EQ(t.plus->activeSelf(), c.plusShown);
  }
}

TEST_F(Level, TheCountdownShowsMinutesAndSecondsAndOffersTimeOnce) {
  // Fractions of a second are cut off and not rounded, so 59.99 shows 00:59 instead of 01:00.
  // Minutes run on past an hour: 6000 / 60 shows as 100:00.
  const std::pair<float, const char*> shown[] = {{75.5f, "01:15"}, {0.4f, "00:00"}, {59.99f, "00:59"}, {600, "10:00"}, {6000, "100:00"}};
  for (auto& [t, text] : shown) EXPECT_EQ(TimmerScript::Format(t), text) << t;
  BuildLevel();
  GameObject* offer = GameObject::CreateUI("Offer", canvas);
  offer->SetActive(false);
  timer->timepopup = offer;
  // Half a second is left, so the countdown ends within the 0.6 s wait, opens the offer and stops
  // itself.
  timer->totalTime = 0.5f;
  Wait(0.6f);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_FALSE(timer->TimeUp);
  EXPECT_FALSE(timer->onetime);
  EXPECT_EQ(timer->GetComponent<Text>()->text, "00:00");
  offer->SetActive(false);
  timer->totalTime = 0.5f;
  // onetime is already spent, so this second run to zero opens no offer and doesn't stop the
  // countdown; the display still holds at 00:00 and shows no negative time.
  handler->ResumeGame();
  Wait(0.6f);
  EXPECT_FALSE(offer->activeSelf()) << "the offer comes only once";
  EXPECT_TRUE(timer->TimeUp);
  EXPECT_EQ(timer->GetComponent<Text>()->text, "00:00");
}

TEST_F(Level, StarsArrivingTogetherEachAddOneAndFlyToWhereTheTargetWas) {
  BuildLevel();
  // Written to the label alone, yet the stored total ends at 7 just like the label.
  counter->text = "5";
  Vec3 start = target->transform().position();
  GameObject* a = nullptr;
  world.Build([&] {
    for (int i = 0; i < 2; ++i) {
      GameObject* s = Instantiate(handler->prefab.get(), canvas);
      s->GetComponent<PrefabStars>()->target = target;
      s->GetComponent<PrefabStars>()->label = counter;
      s->transform().anchoredPosition = {-300, -400};
      s->SetActive(true);
      if (!a) a = s;
    }
  });
  Step();
  // The target moves after the stars have started. They took its place at the start, so the star
  // checked below arrives at the old position.
  target->transform().anchoredPosition += Vec2{300, -200};
  Wait(0.93f);  // arrived (0.1 s delay and 0.8 s flight), not yet gone
  ASSERT_TRUE(a->GetComponent<PrefabStars>());
  EXPECT_NEAR(a->transform().position().x, start.x, 1e-3f);
  EXPECT_NEAR(a->transform().position().y, start.y, 1e-3f);
  Wait(0.25f);
  EXPECT_EQ(Stars(), 0) << "each star is gone a second after it started";
  EXPECT_EQ(counter->text, "7");
  EXPECT_EQ(GlobalValues::TotalStars(), 7);
}

// The win popup; its stars are spawned under `starParent`, or under the popup itself.
WinPopUp* BuildPopup(LevelScene& sc, TweenAnimation** moveUpper = nullptr, GameObject* starParent = nullptr) {
  WinPopUp* popup = nullptr;
  sc.world.Build([&] {
    GameObject* p = GameObject::CreateUI("Popup", sc.canvas);
    auto* move = p->AddComponent<TweenAnimation>();
    move->id = "MoveUpper";
    move->animationType = TweenAnimationType::AnchorPos;
    move->endValue = {0, 200, 0};
    // Left for the popup to start, so isPlaying shows the moment at which it does.
    move->autoPlay = false;
    if (moveUpper) *moveUpper = move;
    GameObject* shine = GameObject::CreateUI("Shine", p);
    popup = p->AddComponent<WinPopUp>();
    popup->prefab = sc.handler->prefab;
    popup->Target = sc.target;
    popup->TargetLabel = sc.counter;
    popup->parent = starParent ? starParent : p;
    popup->innerbar = sc.bar;
    popup->Popup = p;
    popup->shinepic = shine;
    // Emptied here so that a test can watch the popup fill it.
    sc.bar->fillAmount = 0;
  });
  return popup;
}

TEST_F(Level, TheWinPopupSendsTenStarsFillsItsBarAndMovesUpAtTwoAndAHalfSeconds) {
  BuildLevel();
  TweenAnimation* moveUpper = nullptr;
  WinPopUp* popup = BuildPopup(*this, &moveUpper);
  // Building the level created the star template, which carries a SpawnCount of its own, so the
  // count begins again from 0.
  SpawnCount::made = 0;
  Step();
  EXPECT_EQ(SpawnCount::made, 1);
  Wait(0.15f);
  EXPECT_EQ(SpawnCount::made, 1);
  Wait(0.1f);
  EXPECT_EQ(SpawnCount::made, 2) << "0.2 s apart";
  // Ten stars 0.2 s apart have all left by about 1.8 s. The waits reach 2.4 s here, before the
  // move begins, and 2.5 s after the next one, when it is under way.
  Wait(2.15f);
  EXPECT_EQ(SpawnCount::made, 10);
  EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-4f);
  EXPECT_FALSE(moveUpper->isPlaying());
  Wait(0.1f);
  EXPECT_TRUE(moveUpper->isPlaying());
  EXPECT_FALSE(popup->shinepic->activeSelf());
  Wait(1.5f);
  EXPECT_EQ(counter->text, "10");
}

TEST_F(Level, APopupThatGoesBeforeItsStarsLandPaysWhatItStillOwesOnce) {
  // The stars fly from outside the popup here, so they outlive it: those still in the air
  // when it goes must not count again. A second run of the popup owes ten more.
  BuildLevel();
  GameObject* elsewhere = nullptr;
  world.Build([&] { elsewhere = GameObject::CreateUI("StarsElsewhere", canvas); });
  WinPopUp* popup = BuildPopup(*this, nullptr, elsewhere);
  EXPECT_EQ(popup->starsOwed(), 10) << "owed from the moment it shows";
  Step();
  // A star leaves every 0.2 s and needs about a second to arrive, so after 1.5 s some have landed
  // and others have not. Landed and owed stars must add up to ten at this point.
  Wait(1.5f);
  int landed = GlobalValues::TotalStars();
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 10);
  EXPECT_EQ(popup->starsOwed(), 10 - landed);
  Wait(2.5f);
  EXPECT_EQ(GlobalValues::TotalStars(), 10);
  EXPECT_EQ(popup->starsOwed(), 0);
  // Starts the popup's run again by name, and ten more stars are owed at once.
  popup->CallOp("delaytime");
  EXPECT_EQ(popup->starsOwed(), 10);
  Wait(1.5f);
  EXPECT_GT(GlobalValues::TotalStars(), 10);
  // Destroying the popup pays the remainder straight away, so the total reaches 20 while stars are
  // still in the air. Those must then land without adding anything, or the total would pass 20.
  Destroy(popup->gameObject());
  Step();
  EXPECT_EQ(GlobalValues::TotalStars(), 20);
  EXPECT_EQ(Prefs::GetInt(GlobalValues::kTotalStars), 20);
  EXPECT_EQ(counter->text, "20");
  Wait(3);
  EXPECT_EQ(GlobalValues::TotalStars(), 20) << "the stars still flying were paid already";
  EXPECT_EQ(counter->text, "20");
}

// --- the multiplier arrow

struct ArrowScene : LevelScene {
  GameObject* arrow = nullptr;
  Text* rewardText = nullptr;
  void BuildArrow() {
    BuildLevel();
    world.Build([&] {
      GameObject* meter = GameObject::CreateUI("Meter", canvas);
      const char* names[] = {"2X", "3X", "4X", "5X"};
      for (int i = 0; i < 4; ++i) {
        GameObject* seg = GameObject::CreateUI(names[i], meter);
        // Centres are at -351.75, -117.25, 117.25 and 351.75. Segments 230 wide leave gaps of 4.5,
        // narrower than the arrow's 6, so the arrow can't stand in a gap without touching a
        // segment.
        seg->transform().anchoredPosition = {(i - 1.5f) * 234.5f, -130};
        auto* c = seg->AddComponent<BoxCollider2D>();
        c->isTrigger = true;
        c->size = {230, 80};
      }
      arrow = GameObject::CreateUI("Arrow", meter);
      arrow->transform().anchoredPosition = {-469, -51.5f};
      auto* ac = arrow->AddComponent<BoxCollider2D>();
      ac->size = {6, 200};
      // Shifts the tall collider down, so it reaches from the arrow to the row of segments below
      // it.
      ac->offset = {0, -60};
      rewardText = MakeLabel(meter, "Reward", "20");
      auto* coins = arrow->AddComponent<CoinsRewarded>();
      coins->rewardedText = rewardText;
      coins->gamOBj = arrow;
      arrow->AddComponent<WinPanel>();
    });
    Step();
  }
};

struct Arrow : ::testing::Test, ArrowScene {};

TEST_F(Arrow, TheArrowSwingsAcrossTheSegmentsAndTheLastOneEnteredSetsTheBase) {
  BuildArrow();
  std::vector<std::string> seen;
  // Watches one crossing and records a name only when it changes, so a segment that was skipped or
  // entered twice would show in the list.
  for (int i = 0; i < int(1.05f / kDt); ++i) {
    Step();
    if (seen.empty() || seen.back() != WinPanel::instance->Name) seen.push_back(WinPanel::instance->Name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2X", "3X", "4X", "5X"}));
  // The base is ten times the multiplier entered last: 5X gives 50, and 3X gives 30 on the way
  // back.
  EXPECT_EQ(rewardText->text, "50");
  Wait(0.6f);
  EXPECT_EQ(WinPanel::instance->Name, "3X") << "on its way back";
  EXPECT_EQ(rewardText->text, "30");
}

TEST_F(Arrow, StoppingTheArrowSetsTheRewardWhichAnAdPays) {
  struct Case {
    const char* segment;
    const char* base;
    int reward;
  } cases[] = {{"2X", "20", 40}, {"3X", "30", 90}, {"4X", "40", 160}, {"5X", "50", 250},
               {"", "50", 7}, {"5X", "fifty", 7}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.segment) + " " + c.base);
    ArrowScene t;
    t.BuildArrow();
    // Both rewarded formats always have an ad; the reward comes only when the test grants it.
    auto* ads = t.world.FindPath("Canvas")->AddComponent<testsupport::FakeAds>();
    ads->videoReady = ads->rewardedInterstitialReady = true;
    t.Step();
    // Name and base text are set by hand, so the result doesn't depend on where the arrow happens
    // to be. The reward is their product: 3X with 30 gives 90, and 5X with 50 gives 250.
    WinPanel::instance->Name = c.segment;
    t.rewardText->text = c.base;
    // An old value that is easy to recognise. The last two cases leave it at 7; "fifty" also asks
    // for no ad, while the case before it still asks for one and is paid the 7.
    t.handler->StarsReward = 7;
    Prefs::SetInt(GlobalValues::kTotalStars, 100);
    Vec2 before = t.arrow->transform().anchoredPosition;
    t.handler->StopArrow();
    t.Wait(0.3f);
    EXPECT_EQ(t.arrow->transform().anchoredPosition.x, before.x) << "the arrow stays where it stopped";
    EXPECT_EQ(t.handler->StarsReward, c.reward);
    bool asked = std::string(c.base) != "fifty";
    ASSERT_EQ(ads->rewards.size(), asked ? 1u : 0u);
    EXPECT_EQ(GlobalValues::TotalStars(), 100) << "nothing before the ad grants it";
    if (!asked) continue;
    // Grants the reward as a finished ad would. With 4X and 40 the total goes from 100 to 260, in
    // the store and on the counter.
    ads->rewards[0]();
    EXPECT_EQ(GlobalValues::TotalStars(), 100 + c.reward);
    EXPECT_EQ(t.counter->text, std::to_string(100 + c.reward));
  }
}

// The reward is still worked out, 4 * 40 = 160, and the arrow still stops, but nothing in this
// scene can show an ad, so the total stays at 0.
TEST_F(Arrow, WithoutAnAdFacadeStoppingPaysNothing) {
  BuildArrow();
  WinPanel::instance->Name = "4X";
  rewardText->text = "40";
  handler->StopArrow();
  EXPECT_EQ(handler->StarsReward, 160);
  EXPECT_EQ(GlobalValues::TotalStars(), 0);
  EXPECT_FALSE(CoinsRewarded::instance->swinging());
}

}  // namespace
