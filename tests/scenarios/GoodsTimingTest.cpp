// Timing on the goods board, whole scene headless: what a player can do while a cleared
// triple is still vanishing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "game/gameplay/Collectables.h"

using namespace engine;
using namespace game;
using testsupport::GameplayScene;

namespace {

void SetPicture(GameObject* item, const std::shared_ptr<Sprite>& pic) {
  for (int c = 0; c < 2; ++c) item->GetChild(c)->GetComponent<Image>()->sprite = pic;
}

bool Clearing(GameObject* item) {
  return item->GetComponent<Drag>()->_clearing;
}

void Tap(GameplayScene& sc, Vec2 at) {
  Input::Queue(Input::Kind::Press, at);
  sc.Step(1);
  Input::Queue(Input::Kind::Release, at);
  sc.Step(1);
}

// Every slot of the board says it is free exactly when it holds no item.
void ExpectSlotsAgree(GameplayScene& sc) {
  for (ItemSlot* s : sc.Board()->gameObject()->GetComponentsInChildren<ItemSlot>())
    EXPECT_EQ(s->isAvailable, s->Item() == nullptr) << PathOfObject(s->gameObject());
}

// A picture no item on the board shows.
std::shared_ptr<Sprite> UnusedPicture(GameplayScene& sc) {
  std::set<std::string> onBoard;
  for (ItemSlot* s : sc.Board()->gameObject()->GetComponentsInChildren<ItemSlot>())
    onBoard.insert(GameplayScene::NameIn(s));
  for (auto& p : sc.Manager()->itemsIcons)
    if (p && !onBoard.count(p->name)) return p;
  return nullptr;
}

// A one-layer board with a triple one drag away: box `a` holds two items of a kind no other
// item shows and a free slot, a later box the third of that kind.
struct TripleSetUp {
  BoxHolder* a = nullptr;
  std::vector<ItemSlot*> aSlots;  // a's layer: the pair first, then the free slot
  ItemSlot* from = nullptr;       // the third item's slot
  std::shared_ptr<Sprite> kind;

  explicit TripleSetUp(GameplayScene& sc) {
    kind = UnusedPicture(sc);
    for (BoxHolder* box : sc.Boxes()) {
      std::vector<ItemSlot*> filled, free;
      for (ItemSlot* s : box->SlotsOf(0)) (s->Item() ? filled : free).push_back(s);
      if (!a && filled.size() >= 2) {
        a = box;
        if (free.empty()) {
          free.push_back(filled.back());
          filled.pop_back();
          Destroy(free.back()->Item());
          free.back()->isAvailable = true;
        }
        aSlots = {filled[0], filled[1], free[0]};
      } else if (a && !from && !filled.empty()) {
        from = filled[0];
      }
    }
    if (!ok()) return;
    SetPicture(aSlots[0]->Item(), kind);
    SetPicture(aSlots[1]->Item(), kind);
    SetPicture(from->Item(), kind);
    sc.Step(1);
  }
  bool ok() const { return a && from && kind; }
  // The drag that completes the triple; its clear begins as the drag ends.
  void Complete(GameplayScene& sc) {
    sc.Drag(GameplayScene::ScreenOf(from->Item()), GameplayScene::ScreenOf(aSlots[2]->gameObject()));
  }
  // Some item of no part in the triple, outside box a.
  GameObject* Bystander() const {
    GameObject* board = a->gameObject()->parent();
    for (ItemSlot* s : board->GetComponentsInChildren<ItemSlot>())
      if (s != from && s->Item() && s->gameObject()->parent()->parent() != a->gameObject() && !Clearing(s->Item()))
        return s->Item();
    return nullptr;
  }
};

int PilesMade() {
  int piles = 0;
  for (auto* c : FindObjectsOfType<Collectables>()) piles += c->gameObject()->name.find("(Clone)") != std::string::npos;
  return piles;
}

}  // namespace

TEST(VanishingItems, ASecondDragDuringTheVanishDoesNotMatchTheTripleAgain) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  TripleSetUp set(sc);
  ASSERT_TRUE(set.ok());
  set.Complete(sc);
  ASSERT_EQ(GlobalValues::ComboCount, 1);
  ASSERT_TRUE(Clearing(set.aSlots[0]->Item()));
  // The next drag, dropped back onto its own slot, ends well inside the 0.3 s the triple
  // takes to vanish.
  GameObject* other = set.Bystander();
  ASSERT_TRUE(other);
  Vec2 at = GameplayScene::ScreenOf(other);
  sc.Drag(at, at + Vec2{0, 20});
  EXPECT_EQ(GlobalValues::ComboCount, 1) << "the vanishing triple was matched a second time";
  sc.Wait(2);
  EXPECT_EQ(PilesMade(), 1);
  EXPECT_EQ(GlobalValues::TotalStars(), 1) << "one triple pays one star";
  for (ItemSlot* s : set.aSlots) EXPECT_EQ(s->gameObject()->childCount(), 0);
  ExpectSlotsAgree(sc);
}

TEST(VanishingItems, AVanishingItemCannotBePickedUp) {
  struct Case {
    const char* name;
    bool hammer;  // vanishing under the hammer, else after a match
  };
  for (auto c : {Case{"match", false}, Case{"hammer", true}}) {
    SCOPED_TRACE(c.name);
    GameplayScene sc(GameplayScene::SeedFor(false));
    TripleSetUp set(sc);
    ASSERT_TRUE(set.ok());
    ItemSlot* target = nullptr;
    if (c.hammer) {
      // The press that swings the hammer goes on into a drag towards the free slot.
      sc.Manager()->HammerItem();
      ASSERT_TRUE(GlobalValues::HammerSelected);
      target = set.aSlots[2];
    } else {
      set.Complete(sc);
      target = set.from;  // freed by the drag that made the triple
    }
    ASSERT_TRUE(target->isAvailable);
    GameObject* item = set.aSlots[0]->Item();
    sc.Drag(GameplayScene::ScreenOf(item), GameplayScene::ScreenOf(target->gameObject()));
    ASSERT_TRUE(Clearing(item));
    EXPECT_EQ(item->parent(), set.aSlots[0]->gameObject()) << "the vanishing item was moved";
    EXPECT_TRUE(target->isAvailable);
    sc.Wait(1);
    EXPECT_TRUE(target->isAvailable) << "the slot is left marked taken with nothing in it";
    EXPECT_EQ(target->Item(), nullptr);
    ExpectSlotsAgree(sc);
  }
}

TEST(VanishingItems, TheHammerPassesOverItemsAlreadyVanishingAndSmashesThoseBesideThem) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  TripleSetUp set(sc);
  ASSERT_TRUE(set.ok());
  // Three more of the kind in boxes after box a (the hammer walks the slots in board order),
  // never three in one layer.
  std::vector<GameObject*> more;
  bool afterA = false;
  for (BoxHolder* box : sc.Boxes()) {
    if (box == set.a) afterA = true;
    if (!afterA || box == set.a) continue;
    auto slots = box->SlotsOf(0);
    int inLayer = int(std::count(slots.begin(), slots.end(), set.from));
    for (ItemSlot* s : slots)
      if (s != set.from && s->Item() && more.size() < 3 && inLayer < 2) {
        more.push_back(s->Item());
        ++inLayer;
      }
  }
  ASSERT_EQ(more.size(), 3u);
  for (GameObject* it : more) SetPicture(it, set.kind);
  sc.Step(1);
  set.Complete(sc);
  ASSERT_EQ(GlobalValues::ComboCount, 1);
  // One of them goes into a slot of the triple, beside the item vanishing there.
  ItemSlot::MoveInto(set.aSlots[0], more.front());
  sc.Manager()->HammerItem();
  GameObject* pressed = more.back();
  Tap(sc, GameplayScene::ScreenOf(pressed));
  EXPECT_FALSE(GlobalValues::HammerSelected);
  for (GameObject* it : more) EXPECT_TRUE(Clearing(it)) << "the hammer spent itself on the vanishing triple";
  sc.Wait(1);
  for (ItemSlot* s : sc.Board()->gameObject()->GetComponentsInChildren<ItemSlot>())
    EXPECT_NE(GameplayScene::NameIn(s), set.kind->name);
  ExpectSlotsAgree(sc);
}

TEST(VanishingItems, AnItemDroppedBesideAVanishingOneMatchesAndClearsInItsPlace) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  TripleSetUp set(sc);
  ASSERT_TRUE(set.ok());
  // A lone item of another kind in the pair's free slot, for the hammer.
  GameObject* lone = set.Bystander();
  ASSERT_TRUE(lone);
  ItemSlot::MoveInto(set.aSlots[2], lone);
  SetPicture(lone, UnusedPicture(sc));
  sc.Wait(0.3f);
  sc.Manager()->HammerItem();
  Tap(sc, GameplayScene::ScreenOf(lone));
  ASSERT_TRUE(Clearing(lone));
  ASSERT_TRUE(set.aSlots[2]->isAvailable);
  // The third of the pair's kind goes into the slot the lone item is vanishing from.
  GameObject* third = set.from->Item();
  set.Complete(sc);
  ASSERT_EQ(third->parent(), set.aSlots[2]->gameObject());
  EXPECT_EQ(GlobalValues::ComboCount, 1) << "the pair and the item beside the vanishing one match";
  EXPECT_TRUE(Clearing(third));
  sc.Wait(1.5f);
  for (ItemSlot* s : set.aSlots) EXPECT_EQ(s->Item(), nullptr);
  ExpectSlotsAgree(sc);
}
