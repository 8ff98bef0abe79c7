/*
 * Feeds pointer presses, moves and releases into small UI scenes and checks which objects receive
 * them, and that raycasts which remember parts of the scene still answer correctly after it
 * changes. Input is queued with Press, Move or Release, Step lets the event system deliver it, and
 * the probe components append "object:Event" to one shared log. Take hands that log over and
 * empties it, so an expectation covers what happened since the previous Take, and a skipped one
 * spills into the next check. The two raycast cache tests use no log: they build a new World for
 * each case, raycast, change the scene and raycast again.
 */
#include "UiFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastTargets.h"
#include "engine/ui/RectUtility.h"

using namespace uitest;

namespace {
// Outlives the single test, so the fixture's constructor clears it before each one.
std::vector<std::string> g_log;
// An empty reference gives "-", so a miss or an event without a dragged object shows up as a
// readable difference instead of a null access.
std::string NameOf(const Ref<GameObject>& g) {
  return g ? g->name : "-";
}

// A full-size portrait screen with one plain canvas (no scaler: screen pixels are canvas
// units), and what `more` builds after it.
void BuildOnBareCanvas(World& world, GameObject*& canvas, const std::function<void()>& more) {
  world.screenWidth = 1080;
  world.screenHeight = 1920;
  world.Build([&] {
    // Assigned through the caller's reference before `more` runs, because the callers' lambdas
    // read that same pointer as the parent of what they build.
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    more();
  });
}

// Press, release and click.
class PressProbe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  SP_COMPONENT(PressProbe)
 public:
  void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ":Down"); }
  void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ":Up"); }
  void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ":Click"); }
};
SP_DEFINE_COMPONENT(PressProbe, Component)
void PressProbe::Reflect(TypeBuilder<PressProbe>&) {}

// A draggable item that follows the finger the way the board's items do: its anchored
// position grows by the pointer's movement over the canvas scale times the parent's scale.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  SP_COMPONENT(DragProbe)
 public:
  Vec2 moved{0, 0};
  PointerEventData seen;  // a copy keeps what was under the pointer
  void OnBeginDrag(PointerEventData& e) override {
    g_log.push_back(name() + ":BeginDrag(" + NameOf(e.pointerDrag) + ")");
  }
  void OnDrag(PointerEventData& e) override {
    g_log.push_back(name() + ":Drag");
    seen = e;
    // Summed in raw screen pixels, apart from the scaled position below, so a test can tell lost
    // or doubled movement from a wrong conversion.
    moved += e.delta;
    float k = GetComponentInParent<Canvas>()->scaleFactor();
    Vec3 ps = transform().parent()->localScale();
    // The delta is in pixels with y growing downwards, the position in the parent's units with y
    // growing upwards, hence the division and the minus. With a canvas scale of 0.5 and a parent
    // scaled (0.8, 0.6), a delta of (12, -9) adds 12 / 0.4 = 30 and 9 / 0.3 = 30 units. Only the
    // direct parent's scale is counted, so a scaled object further up or a turned parent would
    // make the item drift from the finger.
    transform().anchoredPosition += Vec2{e.delta.x / (k * ps.x), -e.delta.y / (k * ps.y)};
  }
  void OnEndDrag(PointerEventData& e) override { g_log.push_back(name() + ":EndDrag(" + NameOf(e.pointerDrag) + ")"); }
};
SP_DEFINE_COMPONENT(DragProbe, Component)
void DragProbe::Reflect(TypeBuilder<DragProbe>&) {}

class DropProbe : public Component, public IDropHandler {
  SP_COMPONENT(DropProbe)
 public:
  // The receiver comes first and the dragged object in brackets, so both a wrong slot and a wrong
  // item show in the log.
  void OnDrop(PointerEventData& e) override { g_log.push_back(name() + ":Drop(" + NameOf(e.pointerDrag) + ")"); }
};
SP_DEFINE_COMPONENT(DropProbe, Component)
void DropProbe::Reflect(TypeBuilder<DropProbe>&) {}
}  // namespace

struct EventSystemTest : UiFixture {
  EventSystemTest() { g_log.clear(); }
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
  // Screen point of a canvas position at scale factor 1 on a 1080x1920 screen.
  static Vec2 At(float x, float y) { return {540 + x, 960 - y}; }
};

// One drag from press to drop, with a step after each input so that each expectation belongs to
// one frame.
TEST_F(EventSystemTest, DragRoutesPressDragThenUpDropEndDrag) {
  MakeCanvas(1080, 1920);
  GameObject *item, *slotB;
  world.Build([&] {
    GameObject* slotA = Box("SlotA", canvasGo, {-300, 0}, {200, 200});
    slotA->AddComponent<DropProbe>();
    slotB = Box("SlotB", canvasGo, {300, 0}, {200, 200});
    slotB->AddComponent<DropProbe>();
    // The item lives in slot A but draws above everything, as a lifted item does.
    item = Box("Item", slotA, {0, 0}, {150, 150});
    item->AddComponent<PressProbe>();
    item->AddComponent<DragProbe>();
    // Without a sorted canvas of its own the item, a child of slot A, would lie beneath slot B,
    // which is a later sibling of slot A.
    auto* c = item->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 15;
    Box("Pic", item, {0, 0}, {150, 150});  // the topmost target; events bubble to the item
  });
  Press(At(-300, 0));
  Step();
  EXPECT_EQ(Take(), std::vector<std::string>{"Item:Down"});
  // The raw press names the object that was hit, while Down went to the handler above it.
  EXPECT_EQ(NameOf(EventSystem::current()->pointer().rawPointerPress), "Pic");
  Move(At(-295, 0));  // under the threshold: nothing yet
  Step();
  EXPECT_TRUE(Take().empty());
  // Now 20 pixels from the press point, which is past the threshold; BeginDrag and the first Drag
  // arrive in the same frame.
  Move(At(-280, 0));
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Item:BeginDrag(Item)", "Item:Drag"}));
  // At x = -280 the pointer is still inside slot A, which spans -400 to -200; the item and its
  // picture are nearer but are passed over.
  EXPECT_EQ(NameOf(item->GetComponent<DragProbe>()->seen.pointerEnter()), "SlotA");
  Move(At(300, 0));
  Step();
  EXPECT_EQ(Take(), std::vector<std::string>{"Item:Drag"});
  // Under the pointer, the dragged item left out: asked for after the move, and as copied then.
  EXPECT_EQ(NameOf(EventSystem::current()->pointer().pointerEnter()), "SlotB");
  EXPECT_EQ(NameOf(item->GetComponent<DragProbe>()->seen.pointerCurrentRaycast().gameObject), "SlotB");
  // The item now covers slot B and is the topmost thing there, yet the drop goes beneath it.
  EXPECT_EQ(NameOf(EventSystem::current()->Raycast(At(300, 0)).gameObject), "Pic");
  Release(At(300, 0));
  Step();
  // The drop is delivered between Up and EndDrag, so its handler runs before the item hears that
  // the drag is over. No Click follows, as the press turned into a drag.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Item:Up", "SlotB:Drop(Item)", "Item:EndDrag(Item)"}));
  // The steps are 5, 15 and 580 pixels. The total of 600 requires the first Drag to carry the 5
  // pixels moved under the threshold as well.
  EXPECT_EQ(item->GetComponent<DragProbe>()->moved, (Vec2{600, 0}));
  EXPECT_FALSE(EventSystem::current()->pointer().dragging);
}

struct ClickCase {
  const char* what;
  std::vector<Vec2> path;  // press, moves..., release
  std::vector<std::string> expected;
};

TEST_F(EventSystemTest, ClickOnlyWithoutDragAndOverThePressedObject) {
  MakeCanvas(1080, 1920);
  world.Build([&] {
    Box("P1", canvasGo, {-300, 300}, {200, 200})->AddComponent<PressProbe>();
    Box("P2", canvasGo, {300, 300}, {200, 200})->AddComponent<PressProbe>();
    // D handles only drags and P3 inside it only presses, so one gesture has to find a different
    // receiver for each.
    GameObject* d = Box("D", canvasGo, {0, -300}, {400, 200});
    d->AddComponent<DragProbe>();
    Box("P3", d, {0, 0}, {300, 150})->AddComponent<PressProbe>();
  });
  // Each row lists its full log in order. A slide of 50 pixels on P1 still clicks because nothing
  // there handles a drag, while P3 loses its click to D's drag even though the pointer is released
  // where it was pressed. In that last row the release point lies 40 pixels from the last move, so
  // the release brings a second Drag before the Up.
  const ClickCase cases[] = {
      {"tap", {At(-300, 300), At(-300, 300)}, {"P1:Down", "P1:Up", "P1:Click"}},
      {"small slip", {At(-300, 300), At(-295, 296)}, {"P1:Down", "P1:Up", "P1:Click"}},
      {"slide within, nothing to drag",
       {At(-300, 300), At(-250, 300), At(-260, 300)},
       {"P1:Down", "P1:Up", "P1:Click"}},
      {"released elsewhere", {At(-300, 300), At(300, 300)}, {"P1:Down", "P1:Up"}},
      {"pressed on nothing", {At(0, 300), At(-300, 300)}, {}},
      {"dragged",
       {At(0, -300), At(40, -300), At(0, -300)},
       {"P3:Down", "D:BeginDrag(D)", "D:Drag", "D:Drag", "P3:Up", "D:EndDrag(D)"}},
  };
  for (const auto& c : cases) {
    Press(c.path.front());
    Step();
    // Stops short of the last point, which belongs to the release, so a path of two points makes
    // no separate move.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) {
      Move(c.path[i]);
      Step();
    }
    Release(c.path.back());
    Step();
    EXPECT_EQ(Take(), c.expected) << c.what;
  }
}

TEST_F(EventSystemTest, RaycastsSkipWhatCannotBeHit) {
  MakeCanvas(1080, 1920);
  GameObject *panel, *front;
  world.Build([&] {
    Box("Back", canvasGo, {0, 0}, {400, 400})->AddComponent<PressProbe>();
    // The panel fills the screen but has no graphic, so it is never hit itself: it receives only
    // what climbs up from Front, and rays that miss Front go on to Back.
    panel = GameObject::CreateUI("Panel", canvasGo);
    panel->transform().Stretch();
    panel->AddComponent<PressProbe>();
    panel->AddComponent<CanvasGroup>();
    front = Box("Front", panel, {0, 0}, {200, 200});
    front->AddComponent<PressProbe>();
  });
  auto* group = panel->GetComponent<CanvasGroup>();
  auto* image = front->GetComponent<Image>();
  auto* handler = front->GetComponent<PressProbe>();
  struct Case {
    const char* what;
    std::function<void(bool)> set;  // true applies the case, false undoes it
    const char* receiver;
  };
  // A hit depends on the graphic being active, enabled and a raycast target, not on its colour, so
  // a fully transparent Front still receives. A disabled handler is different: Front is still what
  // the ray hits, but the event climbs past it to Panel instead of falling through to Back.
  const Case cases[] = {
      {"front on top", [](bool) {}, "Front"},
      {"group lets rays through", [&](bool on) { group->blocksRaycasts = !on; }, "Back"},
      {"group disabled", [&](bool on) { group->SetEnabled(!on); }, "Front"},
      {"not a raycast target", [&](bool on) { image->raycastTarget = !on; }, "Back"},
      {"invisible but still a target", [&](bool on) { image->color.a = on ? 0.f : 1.f; }, "Front"},
      {"graphic disabled", [&](bool on) { image->SetEnabled(!on); }, "Back"},
      {"front inactive", [&](bool on) { front->SetActive(!on); }, "Back"},
      {"handler disabled: its parent takes it", [&](bool on) { handler->SetEnabled(!on); }, "Panel"},
      {"back raised above",
       [&](bool on) {
         // Its own sorted canvas puts Back ahead of Front, although Back is the earlier sibling of
         // Front's parent.
         auto* c = world.FindPath("Canvas/Back")->AddComponent<Canvas>();
         c->overrideSorting = on;
         c->sortingOrder = 1;
       },
       "Back"},
  };
  for (const auto& c : cases) {
    c.set(true);
    // Both inputs are queued before the first step and two steps run before the log is read, so
    // the result does not depend on one frame handling both.
    Press(At(0, 0));
    Release(At(0, 0));
    Step();
    Step();
    std::string r = c.receiver;
    EXPECT_EQ(Take(), (std::vector<std::string>{r + ":Down", r + ":Up", r + ":Click"})) << c.what;
    // The rows share one scene, so a change left in place would decide the receiver of the rows
    // after it.
    c.set(false);
  }
  // Front and Back overlap at the centre, so the full list has to go on past the topmost hit.
  EXPECT_TRUE(EventSystem::current()->RaycastAll(At(0, 0)).size() >= 2);
}

// Raycasts keep what they learnt of the hierarchy between calls: every kind of change made
// after one raycast must show in the next, with no frame in between.
TEST(EventSystemRaycastCache, SeesEveryChangeSinceTheLastRaycast) {
  struct Scene {
    GameObject *canvas, *a, *b, *hidden;
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    const char* top;  // the topmost target at the centre afterwards
  };
  // A and B overlap at the centre and B, the later sibling, wins at first. Re-parenting A under B
  // puts it on top because children lie over their parent. Destroy without a flush leaves the
  // object waiting for removal, yet it must already stop being hit.
  const Case cases[] = {
      {"unchanged", [](Scene&) {}, "B"},
      {"top deactivated", [](Scene& s) { s.b->SetActive(false); }, "A"},
      {"top destroyed", [](Scene& s) { Destroy(s.b); s.b->world().FlushDestroys(); }, "A"},
      {"top destroyed, not yet flushed", [](Scene& s) { Destroy(s.b); }, "A"},
      {"inactive one activated", [](Scene& s) { s.hidden->SetActive(true); }, "Hidden"},
      {"bottom made the last sibling", [](Scene& s) { s.a->SetAsLastSibling(); }, "A"},
      {"bottom re-parented under the top", [](Scene& s) { s.a->SetParent(s.b, false); }, "A"},
      {"top no longer a raycast target", [](Scene& s) { s.b->GetComponent<Image>()->raycastTarget = false; }, "A"},
      {"top's graphic disabled", [](Scene& s) { s.b->GetComponent<Image>()->SetEnabled(false); }, "A"},
      {"top's graphic destroyed",
       [](Scene& s) { Destroy(s.b->GetComponent<Image>()); s.b->world().FlushDestroys(); }, "A"},
      {"new object on top", [](Scene& s) { UiFixture::Box("New", s.canvas, {0, 0}, {50, 50}); }, "New"},
      {"bottom sorted above by its own canvas",
       [](Scene& s) {
         auto* c = s.a->AddComponent<Canvas>();
         c->overrideSorting = true;
         c->sortingOrder = 2;
       },
       "A"},
      {"top under a group that lets rays through",
       [](Scene& s) { s.b->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "A"},
      {"top moved away", [](Scene& s) { s.b->transform().anchoredPosition = {300, 0}; }, "A"},
  };
  for (const auto& c : cases) {
    World world;
    Scene s;
    BuildOnBareCanvas(world, s.canvas, [&] {
      s.a = UiFixture::Box("A", s.canvas, {0, 0}, {200, 200});
      s.b = UiFixture::Box("B", s.canvas, {0, 0}, {100, 100});
      s.hidden = UiFixture::Box("Hidden", s.canvas, {0, 0}, {100, 100});
      s.hidden->SetActive(false);
    });
    world.Step(1.f / 60);
    EventSystem& es = *EventSystem::current();
    const Vec2 centre{540, 960};
    // This first raycast is what fills the remembered state; without it the one after the change
    // would start from nothing and prove little.
    ASSERT_EQ(NameOf(es.Raycast(centre).gameObject), "B") << c.what;
    c.change(s);
    EXPECT_EQ(NameOf(es.Raycast(centre).gameObject), c.top) << c.what;
  }
}

// Raycasts reuse each object's matrices while its transform and its parent's result are
// unchanged: a move, scale, turn, re-anchoring or resize of a parent or a child made between
// two raycasts must give exactly what a fresh walk gives, also for a subtree the first
// raycast skipped and across a rebuild of the hierarchy.
TEST(EventSystemRaycastCache, SeesEveryTransformChangeOfParentAndChild) {
  struct Scene {
    GameObject *canvas, *parent, *child, *bar;
  };
  // No expected hits are listed: a newly made RaycastTargets supplies the right answer for each
  // point.
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"parent moved", [](Scene& s) { s.parent->transform().anchoredPosition = {-150, 90}; }},
      {"parent scaled", [](Scene& s) { s.parent->transform().SetLocalScale({0.5f, 2, 1}); }},
      {"parent turned", [](Scene& s) { s.parent->transform().SetLocalEulerAngles({0, 0, 90}); }},
      {"parent tilted about y", [](Scene& s) { s.parent->transform().SetLocalEulerAngles({0, 60, 0}); }},
      {"parent re-anchored", [](Scene& s) { s.parent->transform().SetAnchors({0, 0}, {0, 0}); }},
      {"parent resized", [](Scene& s) { s.parent->transform().sizeDelta = {200, 600}; }},
      {"parent's pivot moved", [](Scene& s) { s.parent->transform().pivot = {0, 1}; }},
      {"child moved", [](Scene& s) { s.child->transform().anchoredPosition = {-120, -60}; }},
      {"child scaled", [](Scene& s) { s.child->transform().SetLocalScale({3, 0.5f, 1}); }},
      {"child collapsed", [](Scene& s) { s.child->transform().SetLocalScale({0, 1, 1}); }},
      {"bar turned", [](Scene& s) { s.bar->transform().SetLocalEulerAngles({0, 0, 90}); }},
      {"child re-anchored", [](Scene& s) { s.child->transform().SetAnchors({0, 1}, {0, 1}); }},
      {"child stretched", [](Scene& s) { s.child->transform().SetAnchors({0, 0}, {1, 0.5f}); }},
      {"object added before the parent, parent moved",
       [](Scene& s) {
         // Put first among the siblings, it shifts the order of what was remembered while the
         // parent also moves. Its 10-pixel box spans x 935 to 945 on screen, between the sample
         // columns 907 and 967, so it adds no hit of its own.
         GameObject* g = UiFixture::Box("New", s.canvas, {400, 800}, {10, 10});
         g->SetSiblingIndex(0);
         s.parent->transform().anchoredPosition = {100, -100};
       }},
  };
  // Joins all hits in their order, so a wrong order beneath the topmost object counts as a
  // difference too.
  auto names = [](const std::vector<RaycastResult>& hits) {
    std::string r;
    for (auto& h : hits) r += NameOf(h.gameObject) + " ";
    return r;
  };
  for (bool skipFirst : {false, true}) {
    for (const auto& c : cases) {
      World world;
      Scene s;
      BuildOnBareCanvas(world, s.canvas, [&] {
        s.parent = UiFixture::Box("Parent", s.canvas, {0, 0}, {400, 400});
        s.child = UiFixture::Box("Child", s.parent, {100, 50}, {100, 100});
        // Hung on the parent's top right corner, the child moves when the parent is resized, so a
        // change to the parent's size alone must reach it.
        s.child->transform().SetAnchors({1, 1}, {1, 1});
        s.bar = UiFixture::Box("Bar", s.parent, {0, -120}, {300, 30});
      });
      world.Step(1.f / 60);
      // Points over the whole screen, 60 px apart.
      std::vector<Vec2> points;
      // Gives 18 x 32 = 576 points. The offsets 7 and 11 keep them off the edges of the starting
      // layout, such as the parent's at x 340 and 740, where rounding could decide a hit.
      for (float x = 0; x < 1080; x += 60)
        for (float y = 0; y < 1920; y += 60) points.push_back({x + 7, y + 11});
      // Lives through the whole case and carries its state across the change, unlike the `fresh`
      // ones made for each point.
      RaycastTargets kept;
      std::vector<RaycastResult> out;
      std::vector<std::string> before;
      for (Vec2 p : points) {
        // In the second pass the parent's subtree is left out here, so it is first asked for after
        // the change. The hits themselves are not used; the next call overwrites them.
        kept.Hits(world, p, skipFirst ? s.parent : nullptr, out);
        RaycastTargets fresh;
        fresh.Hits(world, p, nullptr, out);
        before.push_back(names(out));
      }
      c.change(s);
      bool changed = false;
      for (size_t i = 0; i < points.size(); ++i) {
        RaycastTargets fresh;
        fresh.Hits(world, points[i], nullptr, out);
        // Copied before `kept` writes its own hits into the same vector.
        const std::string want = names(out);
        changed |= want != before[i];
        kept.Hits(world, points[i], nullptr, out);
        ASSERT_EQ(names(out), want) << c.what << (skipFirst ? ", parent skipped first" : "") << " at "
                                    << points[i].x << "," << points[i].y;
      }
      // Guards against a case that moves nothing across a sample point and would pass without
      // testing anything.
      EXPECT_TRUE(changed) << c.what << ": the change should move some hit";
    }
  }
}

TEST_F(EventSystemTest, DragOnAScaledCanvasKeepsTheItemUnderTheFinger) {
  MakeCanvas(540, 960);  // scale factor 0.5
  GameObject *board, *item;
  world.Build([&] {
    board = GameObject::CreateUI("Board", canvasGo);
    board->transform().sizeDelta = {800, 800};
    board->transform().SetLocalScale({0.8f, 0.6f, 1});
    board->transform().anchoredPosition = {100, -200};
    item = Box("Item", board, {50, 50}, {120, 120});
    item->AddComponent<DragProbe>();
  });
  // Pressing exactly at the item's centre means that centre must end up at the finger, with no
  // grab offset to allow for.
  Vec2 start = ScreenRectOf(item->transform()).center();
  // The first point is only 5 pixels away, so the drag begins at a later one and the item has to
  // catch up on what it missed.
  Vec2 path[] = {start + Vec2{4, 3}, start + Vec2{12, -9}, start + Vec2{60, -40}, start + Vec2{-35, 80}};
  Press(start);
  Step();
  for (Vec2 p : path) {
    Move(p);
    Step();
  }
  // The last point is (-35, 80) pixels from the start: -35 / 0.4 = -87.5 units across and 80 /
  // 0.3, about 266.7 units, down. The item goes from (50, 50) to about (-37.5, -216.7) on the
  // board.
  Vec2 finger = path[3];
  Vec2 centre = ScreenRectOf(item->transform()).center();
  EXPECT_NEAR(centre.x, finger.x, 1e-3);
  EXPECT_NEAR(centre.y, finger.y, 1e-3);
  // The same answer through the conversion helper: the finger in the board's units.
  Vec2 local;
  ASSERT_TRUE(ScreenPointToParentLocalPoint(item->transform(), finger, local));
  Vec3 lp = item->transform().localPosition();
  EXPECT_NEAR(local.x, lp.x, 1e-2);
  EXPECT_NEAR(local.y, lp.y, 1e-2);
  // In pixels with y downwards, so neither the canvas scale nor the board's enters here.
  EXPECT_EQ(item->GetComponent<DragProbe>()->moved, (Vec2{-35, 80}));
  Release(finger);
  Step();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

// A screen that covers a suspended app takes the touches: the drag the app held is cancelled
// (no drop), and presses while suspended reach only what lies on top.
TEST_F(EventSystemTest, SuspendingTheAppCancelsItsDragAndLaterTouchesGoToTheCover) {
  MakeCanvas(1080, 1920);
  GameObject *item, *cover;
  world.Build([&] {
    GameObject* slotA = Box("SlotA", canvasGo, {-300, 0}, {200, 200});
    slotA->AddComponent<DropProbe>();
    Box("SlotB", canvasGo, {300, 0}, {200, 200})->AddComponent<DropProbe>();
    item = Box("Item", slotA, {0, 0}, {150, 150});
    item->AddComponent<PressProbe>();
    item->AddComponent<DragProbe>();
    // Created last and as large as the screen, it lies over both slots once it is activated.
    cover = Box("Cover", canvasGo, {0, 0}, {1080, 1920});
    cover->AddComponent<PressProbe>();
    cover->SetActive(false);
  });
  Press(At(-300, 0));
  Step();
  Move(At(-200, 0));
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Item:Down", "Item:BeginDrag(Item)", "Item:Drag"}));
  world.SetSuspended(true);
  cover->SetActive(true);
  // The pointer goes over slot B, where a live drag would log another Drag and could later drop.
  Move(At(300, 0));
  Step();
  // The cancelled drag still gets Up and EndDrag, so the item can tidy up after itself, but no
  // Drag for this last move.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Item:Up", "Item:EndDrag(Item)"}));
  // The cover gets no Up either, as the press it would belong to never reached it.
  Release(At(300, 0));
  Step();
  EXPECT_TRUE(Take().empty()) << "the cancelled drag drops nowhere";
  // The same point as before, now with a new press: the cover takes the whole click and slot B
  // beneath it hears nothing.
  Press(At(300, 0));
  Step();
  Release(At(300, 0));
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Cover:Down", "Cover:Up", "Cover:Click"}));
  world.SetSuspended(false);
}
