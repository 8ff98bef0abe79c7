#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

using namespace engine;

namespace {
bool SameBits(const Affine2& x, const Affine2& y) { return std::memcmp(&x, &y, sizeof(Affine2)) == 0; }

// A scaled canvas with stretched, turned and scaled rectangles and a plain object at the end:
// every input of a local matrix differs from the identity somewhere.
struct Tree {
  World world;
  GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
  std::vector<GameObject*> leaves;
  Tree() {
    canvas->transform().sizeDelta = {1080, 1920};
    canvas->transform().SetLocalScale({0.37f, 0.37f, 1});
    for (int r = 0; r < 3; ++r) {
      GameObject* rack = world.CreateObject("Rack", canvas, true);
      rack->transform().SetAnchors({0.1f, 0.2f * float(r)}, {0.9f, 0.2f * float(r) + 0.15f});
      rack->transform().sizeDelta = {-20, 7};
      rack->transform().anchoredPosition = {3.3f, -11.7f * float(r)};
      rack->transform().SetLocalEulerAngles({0, 0, 7.5f * float(r)});
      GameObject* slots = world.CreateObject("Slots", rack, true);
      slots->transform().Stretch(5, 9, 2, 4);
      for (int s = 0; s < 3; ++s) {
        GameObject* slot = world.CreateObject("Slot", slots, true);
        slot->transform().pivot = {0.3f, 0.8f};
        slot->transform().anchoredPosition = {101.1f * float(s - 1), 0.5f};
        GameObject* bottle = world.CreateObject("Bottle", slot, true);
        bottle->transform().SetLocalScale({1, 1.2f, 1});
        leaves.push_back(bottle);
        GameObject* cap = world.CreateObject("Cap", bottle, false);
        cap->transform().SetLocalPosition({0.25f, 13.f / 3, -1});
        leaves.push_back(cap);
      }
      leaves.push_back(rack);
    }
  }
};
}  // namespace

TEST(WorldPoses, MatchLocalToWorldToTheBitInAnyOrderAndAfterAReset) {
  Tree t;
  WorldPoses poses;
  // Siblings, cousins, shallower and deeper objects, and the same one twice in a row.
  std::vector<GameObject*> order = t.leaves;
  for (size_t i = t.leaves.size(); i >= 2; i -= 2) order.push_back(t.leaves[i - 1]);
  order.push_back(order.back());
  order.push_back(t.canvas);
  for (GameObject* go : order)
    EXPECT_TRUE(SameBits(poses.LocalToWorld(go->transform()), go->transform().LocalToWorld())) << go->name;

  // A moved ancestor is seen once the remembered chain is dropped.
  t.leaves[0]->parent()->parent()->transform().anchoredPosition = {40, 40};
  poses.Reset();
  for (GameObject* go : t.leaves)
    EXPECT_TRUE(SameBits(poses.LocalToWorld(go->transform()), go->transform().LocalToWorld())) << go->name;
}

TEST(WorldPoses, ChainsDeeperThanRememberedAreStillExact) {
  World world;
  GameObject* go = world.CreateObject("Root", nullptr, true);
  for (int i = 0; i < 40; ++i) {
    go = world.CreateObject("Level", go, true);
    go->transform().anchoredPosition = {0.5f, 1.25f};
    go->transform().SetLocalScale({1.01f, 0.99f, 1});
  }
  WorldPoses poses;
  EXPECT_TRUE(SameBits(poses.LocalToWorld(go->transform()), go->transform().LocalToWorld()));
  EXPECT_TRUE(SameBits(poses.LocalToWorld(go->parent()->transform()), go->parent()->transform().LocalToWorld()));
}

TEST(LocalBlock, EveryFieldOfALocalMatrixChangesTheBlock) {
  // A pass that keeps matrices trusts an equal block to mean an equal local matrix: each
  // input must show in it, and a copy with the same fields must give the same block.
  struct Case {
    const char* what;
    std::function<void(Transform&)> change;
  };
  const Case cases[] = {
      {"isRect", [](Transform& t) { t.isRect = !t.isRect; }},
      {"anchorMin", [](Transform& t) { t.anchorMin.y = 0.25f; }},
      {"anchorMax", [](Transform& t) { t.anchorMax.x = 0.75f; }},
      {"pivot", [](Transform& t) { t.pivot.y = 0.1f; }},
      {"sizeDelta", [](Transform& t) { t.sizeDelta.x = 3; }},
      {"anchoredPosition", [](Transform& t) { t.anchoredPosition.y = -2; }},
      {"position", [](Transform& t) { t.SetLocalPosition({0, 0, 1}); }},
      {"rotation", [](Transform& t) { t.SetLocalEulerAngles({0, 0, 90}); }},
      {"tilt", [](Transform& t) { t.SetLocalEulerAngles({30, 0, 0}); }},
      {"scale", [](Transform& t) { t.SetLocalScale({1, 1, 2}); }},
      {"minus zero", [](Transform& t) { t.anchoredPosition.x = -0.f; }},
  };
  World world;
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    Transform& t = world.CreateObject("T", nullptr, true)->transform();
    Transform& copy = world.CreateObject("Copy", nullptr, true)->transform();
    const Transform::LocalBlock before = t.localBlock();
    k.change(t);
    EXPECT_FALSE(t.localBlock() == before);
    copy.CopyFrom(t);
    EXPECT_TRUE(copy.localBlock() == t.localBlock());
  }
}

TEST(WorldStructure, VersionsOfSuccessiveWorldsNeverMeet) {
  // Caches keyed on (world, version) must not take a new world at a freed one's address for
  // the old one.
  uint64_t first;
  {
    World a;
    a.CreateObject("x", nullptr, false);
    first = a.structureVersion();
  }
  World b;
  EXPECT_NE(b.structureVersion(), first);
  b.CreateObject("x", nullptr, false);
  EXPECT_NE(b.structureVersion(), first);
}
