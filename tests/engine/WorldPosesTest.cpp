#include <gtest/gtest.h>

#include <cstring>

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
