#include <gtest/gtest.h>

#include <functional>

#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics2d/Physics2D.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// Records every contact its object hears, as "object<other" for enters and "object>other"
// for exits; an optional hook runs inside the enter callback.
class ContactProbe : public Component {
  SP_COMPONENT(ContactProbe)
 public:
  std::function<void(Collider2D*)> onEnter;
  void OnTriggerEnter2D(Collider2D* other) override {
    g_events.push_back(name() + "<" + other->name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override { g_events.push_back(name() + ">" + other->name()); }
};
SP_DEFINE_COMPONENT(ContactProbe, Component)
void ContactProbe::Reflect(TypeBuilder<ContactProbe>&) {}

using Events = std::vector<std::string>;

struct Physics2DTest : ::testing::Test {
  void SetUp() override { g_events.clear(); }
  World world;

  static GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    go->AddComponent<ContactProbe>();
    return go;
  }
  static GameObject* Circle(const std::string& name, Vec2 pos, float r, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = r;
    c->isTrigger = trigger;
    go->AddComponent<ContactProbe>();
    return go;
  }
  Events Step() {
    g_events.clear();
    world.Step(1.f / 60);
    return g_events;
  }
};
}  // namespace

TEST_F(Physics2DTest, EnterOncePerOverlapAndExitOnSeparation) {
  GameObject* rack = Box("Rack", {0, 0}, {3, 1}, true);
  GameObject* bottle = Circle("Bottle", {5, 0}, 0.4f, false);
  // A second, disabled behaviour on the rack still hears the contact.
  rack->AddComponent<ContactProbe>()->SetEnabled(false);

  EXPECT_EQ(Step(), Events{});
  bottle->transform().SetPosition({1, 0.2f});
  EXPECT_EQ(Step(), (Events{"Rack<Bottle", "Rack<Bottle", "Bottle<Rack"}));
  bottle->transform().SetPosition({-1, 0});
  EXPECT_EQ(Step(), Events{});  // still overlapping: no new contact
  EXPECT_EQ(Step(), Events{});
  bottle->transform().SetPosition({1.9f, 0});  // circle only touches the box's edge: over
  EXPECT_EQ(Step(), (Events{"Rack>Bottle", "Rack>Bottle", "Bottle>Rack"}));
  EXPECT_EQ(Step(), Events{});
  EXPECT_EQ(world.Get<Physics2D>().ContactCount(), 0u);
}

TEST_F(Physics2DTest, SwitchingOffEndsTheContactAndOnAgainStartsANewOne) {
  GameObject* rack = Box("Rack", {0, 0}, {2, 2}, true);
  Box("Bottle", {0.5f, 0}, {0.5f, 1}, false);
  auto* trigger = rack->GetComponent<BoxCollider2D>();
  EXPECT_EQ(Step(), (Events{"Rack<Bottle", "Bottle<Rack"}));

  trigger->SetEnabled(false);
  EXPECT_EQ(Step(), (Events{"Rack>Bottle", "Bottle>Rack"}));
  EXPECT_EQ(Step(), Events{});
  trigger->SetEnabled(true);
  EXPECT_EQ(Step(), (Events{"Rack<Bottle", "Bottle<Rack"}));

  // Off and on again between two steps (a press and a release in one frame) still ends the
  // contact and starts a new one.
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
  EXPECT_EQ(Step(), (Events{"Rack>Bottle", "Bottle>Rack", "Rack<Bottle", "Bottle<Rack"}));
  EXPECT_EQ(Step(), Events{});

  // The same through the object: the inactive side hears nothing.
  rack->SetActive(false);
  EXPECT_EQ(Step(), (Events{"Bottle>Rack"}));
  rack->SetActive(true);
  EXPECT_EQ(Step(), (Events{"Rack<Bottle", "Bottle<Rack"}));
}

TEST_F(Physics2DTest, OnlyPairsWithATriggerOnTwoObjectsMakeContacts) {
  Box("A", {0, 0}, {1, 1}, false);
  Box("B", {0.2f, 0}, {1, 1}, false);  // two solid colliders: no contact
  GameObject* c = Box("C", {10, 0}, {1, 1}, true);
  auto* second = c->AddComponent<CircleCollider2D>();  // same object: no contact with itself
  second->isTrigger = true;
  Box("D", {10.5f, 0}, {1, 1}, true);  // two triggers do meet
  EXPECT_EQ(Step(), (Events{"C<D", "D<C", "C<D", "D<C"}));  // both of C's colliders meet D
}

TEST_F(Physics2DTest, OutlinesFollowTheWorldTransform) {
  struct Case {
    const char* what;
    std::function<void(GameObject*, GameObject*)> place;  // (box, probe circle r=0.1)
    bool overlap;
  };
  const Case cases[] = {
      {"inside", [](GameObject*, GameObject* c) { c->transform().SetPosition({0.9f, 0}); }, true},
      {"beyond the right edge", [](GameObject*, GameObject* c) { c->transform().SetPosition({1.15f, 0}); }, false},
      {"rotated corner reaches it",
       [](GameObject* b, GameObject* c) {
         b->transform().SetLocalEulerAngles({0, 0, 45});
         c->transform().SetPosition({1.45f, 0});
       },
       true},
      {"rotated away from the corner",
       [](GameObject* b, GameObject* c) {
         b->transform().SetLocalEulerAngles({0, 0, 45});
         c->transform().SetPosition({0.95f, 0.95f});  // inside before the turn
       },
       false},
      {"offset moves the box",
       [](GameObject* b, GameObject* c) {
         b->GetComponent<BoxCollider2D>()->offset = {3, 0};
         c->transform().SetPosition({3.9f, 0});
       },
       true},
      {"parent scale stretches it",
       [](GameObject* b, GameObject* c) {
         auto* p = GameObject::Create("P");
         p->transform().SetLocalScale({2, 1, 1});
         b->SetParent(p, false);
         c->transform().SetPosition({1.9f, 0});
       },
       true},
      {"parent scale does not reach",
       [](GameObject* b, GameObject* c) {
         auto* p = GameObject::Create("P");
         p->transform().SetLocalScale({1, 0.5f, 1});
         b->SetParent(p, false);
         c->transform().SetPosition({0, 0.65f});
       },
       false},
      {"squashed to nothing",
       [](GameObject* b, GameObject* c) {
         b->transform().SetLocalScale({0, 1, 1});
         c->transform().SetPosition({0, 0});
       },
       false},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* box = Box("Box", {0, 0}, {2, 2}, true);
    GameObject* probe = Circle("Probe", {50, 50}, 0.1f, false);
    k.place(box, probe);
    auto* a = box->GetComponent<BoxCollider2D>();
    auto* b = probe->GetComponent<CircleCollider2D>();
    EXPECT_EQ(a->Overlaps(*b), k.overlap);
    Step();
    EXPECT_EQ(world.Get<Physics2D>().InContact(a, b), k.overlap);
    Destroy(box->root());
    Destroy(probe);
    Step();
  }
}

TEST_F(Physics2DTest, KeptPosesFollowEveryChangeOnTheChain) {
  // The step keeps each collider's pose from step to step: whatever on its chain changes
  // (plain fields included, and the parent's fields its own matrix reads) must show at the
  // next step, as the outline worked out afresh shows it.
  struct Chain {
    GameObject *root, *mid, *leaf;
  };
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  };
  const Case cases[] = {
      {"the root's anchored position", [](Chain& c) { c.root->transform().anchoredPosition = {2, 0}; }},
      {"the root's pivot, which the middle one's matrix reads",
       [](Chain& c) { c.root->transform().pivot = {0.3f, 0.5f}; }},
      {"the middle one's anchors", [](Chain& c) { c.mid->transform().SetAnchors({0.7f, 0.5f}, {0.7f, 0.5f}); }},
      {"the middle one's scale", [](Chain& c) { c.mid->transform().SetLocalScale({5, 1, 1}); }},
      {"the collider's own anchored position", [](Chain& c) { c.leaf->transform().anchoredPosition = {2, 0}; }},
      {"the collider's size", [](Chain& c) { c.leaf->GetComponent<BoxCollider2D>()->size = {5, 1}; }},
      {"the collider's offset", [](Chain& c) { c.leaf->GetComponent<BoxCollider2D>()->offset = {2, 0}; }},
      {"a new parent",
       [](Chain& c) {
         GameObject* other = GameObject::Create("Other");
         other->transform().SetPosition({2, 0});
         c.leaf->SetParent(other, false);
       }},
      {"a new parent at the same place in the tree",
       [](Chain& c) {
         GameObject* twin = GameObject::Create("Twin", c.root);
         twin->transform().isRect = true;
         twin->transform().SetAnchors({0.7f, 0.5f}, {0.7f, 0.5f});
         twin->transform().sizeDelta = {0, 0};
         c.leaf->SetParent(twin, false);
       }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    Chain c;
    c.root = GameObject::Create("Root");
    c.root->transform().isRect = true;
    c.root->transform().sizeDelta = {10, 10};
    c.mid = GameObject::Create("Mid", c.root);
    c.mid->transform().isRect = true;
    c.mid->transform().Stretch();
    c.leaf = GameObject::Create("Leaf", c.mid);
    c.leaf->transform().isRect = true;
    c.leaf->transform().sizeDelta = {1, 1};
    auto* box = c.leaf->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    GameObject* probe = Circle("Probe", {1.6f, 0.3f}, 0.1f, false);
    auto* dot = probe->GetComponent<CircleCollider2D>();
    Step();
    Step();
    ASSERT_FALSE(box->Overlaps(*dot));
    ASSERT_FALSE(world.Get<Physics2D>().InContact(box, dot));
    k.change(c);
    ASSERT_TRUE(box->Overlaps(*dot));  // the case does move the outline over the probe
    Step();
    EXPECT_TRUE(world.Get<Physics2D>().InContact(box, dot));
    if (c.leaf->root() != c.root) Destroy(c.leaf->root());
    Destroy(c.root);
    Destroy(probe);
    Step();
  }
}

TEST_F(Physics2DTest, DestroyingOneSideEndsTheContactAtOnce) {
  GameObject* rack = Box("Rack", {0, 0}, {2, 2}, true);
  GameObject* bottle = Box("Bottle", {0, 0}, {1, 1}, false);
  Step();
  Destroy(bottle);
  // The exit is heard when the bottle goes at the end of the frame.
  EXPECT_EQ(Step(), (Events{"Rack>Bottle"}));
  EXPECT_EQ(world.Get<Physics2D>().ContactCount(), 0u);
  EXPECT_EQ(Step(), Events{});

  // Removing only the collider tells the rest of its object too.
  GameObject* other = Box("Other", {0.5f, 0}, {1, 1}, false);
  EXPECT_EQ(Step(), (Events{"Rack<Other", "Other<Rack"}));
  Destroy(rack->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Step(), (Events{"Other>Rack", "Rack>Other"}));
  EXPECT_NE(other->GetComponent<BoxCollider2D>(), nullptr);
}

TEST_F(Physics2DTest, CallbacksMayDestroyAndSwitchDuringTheStep) {
  // A rack that eats what enters it and switches its neighbour off.
  GameObject* rack = Box("Rack", {0, 0}, {2, 2}, true);
  GameObject* neighbour = Box("Neighbour", {1.5f, 0}, {2, 2}, true);
  Box("Bottle", {0.8f, 0}, {0.5f, 0.5f}, false);
  rack->GetComponent<ContactProbe>()->onEnter = [&](Collider2D* other) {
    if (other->name() == "Bottle") {
      Destroy(other->gameObject());
      neighbour->GetComponent<BoxCollider2D>()->SetEnabled(false);
    }
  };
  // The bottle, marked for destruction by the rack, hears nothing more, but can still be
  // read by the neighbour's handler; both lose it when it goes at the end of the frame.
  EXPECT_EQ(Step(), (Events{"Rack<Neighbour", "Neighbour<Rack", "Rack<Bottle", "Neighbour<Bottle", "Rack>Bottle",
                            "Neighbour>Bottle"}));
  EXPECT_EQ(world.FindPath("Bottle"), nullptr);
  EXPECT_EQ(Step(), (Events{"Rack>Neighbour", "Neighbour>Rack"}));
  EXPECT_EQ(Step(), Events{});
}

TEST_F(Physics2DTest, PointQueriesPickNearestThenLatest) {
  GameObject* back = Box("Back", {0, 0}, {4, 4}, false);
  back->transform().SetPosition({0, 0, 5});
  Box("Early", {0, 0}, {2, 2}, true);
  GameObject* late = Circle("Late", {0.5f, 0}, 1, false);
  GameObject* off = Box("Off", {0, 0}, {1, 1}, false);
  off->GetComponent<BoxCollider2D>()->SetEnabled(false);
  GameObject* hidden = Box("Hidden", {0, 0}, {1, 1}, false);
  hidden->SetActive(false);
  GameObject* other = Box("OtherLayer", {0, 0}, {1, 1}, false);
  other->layer = 8;
  other->transform().SetPosition({0, 0, -1});

  auto names = [](const std::vector<Collider2D*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->name());
    return out;
  };
  EXPECT_EQ(names(Physics2D::OverlapPointAll({0.2f, 0})),
            (std::vector<std::string>{"OtherLayer", "Late", "Early", "Back"}));
  int notEight = ~(1 << 8);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, notEight)->name(), "Late");
  EXPECT_EQ(Physics2D::OverlapPoint({-0.9f, 0}, notEight)->name(), "Early");  // the circle ends at -0.5
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}, notEight)->name(), "Early");    // a corner counts
  EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 1.9f}, notEight)->name(), "Back");
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  late->transform().SetPosition({5, 0});  // queries see the current position, not the last step's
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, notEight)->name(), "Early");
}

TEST_F(Physics2DTest, RaysThroughTheScreenAndInThePlane) {
  auto* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  Box("Left", {-2, 0}, {1, 1}, false);
  Box("Right", {2, 0}, {1, 1}, false)->transform().SetPosition({2, 0, 1});

  // 1920 px for 10 units: 192 px per unit, origin at the screen centre.
  RayHit2D hit = Physics2D::GetRayIntersection({540 + 2 * 192, 960 - 0.3f * 192});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "Right");
  EXPECT_NEAR(hit.point.x, 2, 1e-4);
  EXPECT_NEAR(hit.point.y, 0.3f, 1e-4);
  EXPECT_NEAR(hit.distance, 11, 1e-4);
  EXPECT_FALSE(Physics2D::GetRayIntersection({540, 960}));

  struct Case {
    Vec2 origin, dir;
    float maxDist;
    const char* expect;  // null: no hit
    float distance;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{0, 0}, {1, 0}, inf, "Right", 1.5f},
      {{0, 0}, {-3, 0}, inf, "Left", 1.5f},  // direction need not be unit length
      {{0, 0}, {1, 0}, 1.4f, nullptr, 0},
      {{0, 0}, {0, 1}, inf, nullptr, 0},
      {{-2, 3}, {0, -1}, inf, "Left", 2.5f},
      {{-2, 0.2f}, {1, 0}, inf, "Left", 0},  // starts inside
      {{2, 0}, {0, 0}, inf, "Right", 0},     // zero direction: the point itself
      {{0, 0}, {0, 0}, inf, nullptr, 0},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.origin.x) + "," + std::to_string(k.origin.y) + " dir " + std::to_string(k.dir.x) +
                 "," + std::to_string(k.dir.y));
    RayHit2D r = Physics2D::Raycast(k.origin, k.dir, k.maxDist);
    if (!k.expect) {
      EXPECT_FALSE(r);
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r.collider->name(), k.expect);
    EXPECT_NEAR(r.distance, k.distance, 1e-4);
  }
}

TEST_F(Physics2DTest, CopiesAreNewCollidersAndDumpsShowTheirFields) {
  GameObject* rack = Box("Rack", {0, 0}, {2, 1}, true);
  GameObject* copy = Instantiate(rack);
  auto* a = rack->GetComponent<BoxCollider2D>();
  auto* b = copy->GetComponent<BoxCollider2D>();
  EXPECT_GT(b->serial(), a->serial());
  EXPECT_TRUE(b->isTrigger);
  EXPECT_EQ(b->size, (Vec2{2, 1}));
  EXPECT_EQ(world.Get<Physics2D>().ColliderCount(), 2u);
  b->SetEnabled(false);
  std::map<std::string, Json> dump;
  for (const TypeInfo* t = &b->GetType(); t; t = t->base)
    for (auto& f : t->fields) dump[f.name] = f.get(*b);
  EXPECT_EQ(dump["enabled"], false);
  EXPECT_EQ(dump["isTrigger"], true);
  EXPECT_EQ(dump["size"], Json::array({2.0, 1.0}));
  EXPECT_EQ(dump["offset"], Json::array({0.0, 0.0}));
}
