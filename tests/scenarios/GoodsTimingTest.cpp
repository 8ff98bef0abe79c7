// Timing on the goods board, whole scene headless: what a player can do while a cleared
// triple is still vanishing, and how the countdown, the shop and the combo meter meet the end
// of a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "engine/ui/Text.h"
#include "game/audio/New_SoundManager.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/ComboController.h"
#include "game/gameplay/Timer.h"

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

// Plays the board with the move finder until the clear of its last base-layer items has
// begun; the countdown is kept out of the way meanwhile.
bool PlayToLastClear(GameplayScene& sc) {
  LevelHolder* board = sc.Board();
  Timer* t = sc.Manager()->CurrentTimer();
  auto lastClearBegun = [board] {
    for (auto& s : board->_itemSlots)
      for (auto& c : s->gameObject()->children())
        if (c->GetComponent<Drag>() && !c->isDestroyed() && !Clearing(c.get())) return false;
    return true;
  };
  for (unsigned moves = 0; moves < 400; ++moves) {
    t->totalTime = 1000;
    auto m = FindBoardMove(*board, moves);
    if (!m) {
      sc.Wait(0.5f);
      continue;
    }
    sc.Drag(m->fromScreen, m->toScreen);
    if (lastClearBegun()) return true;
    sc.Wait(0.3f);
  }
  return false;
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

TEST(LevelEndTiming, TimeUpOnABoardEmptiedInTimeIsStillAWin) {
  struct Case {
    float timeLeft;  // when the clear of the last triple begins
    const char* when;
    bool byHand;  // the board emptied outright: no clear, so no completion test to come
  };
  const Case cases[] = {{0.1f, "while the last items vanish", false},
                        {0.6f, "after they have gone, before the completion test", false},
                        {0.1f, "with no clear under way", true}};
  for (auto c : cases) {
    SCOPED_TRACE(c.when);
    GameplayScene sc(GameplayScene::SeedFor(false));
    NewGameManager* gm = sc.Manager();
    int level = GlobalValues::CurrentLevel();
    if (c.byHand) {
      for (ItemSlot* s : sc.Board()->gameObject()->GetComponentsInChildren<ItemSlot>())
        if (s->Item()) {
          Destroy(s->Item());
          s->isAvailable = true;
        }
    } else {
      ASSERT_TRUE(PlayToLastClear(sc));
    }
    Timer* t = gm->CurrentTimer();
    t->totalTime = c.timeLeft;
    sc.Wait(1.5f);
    EXPECT_FALSE(gm->levelFail->activeSelf()) << "the lost panel opened over an emptied board";
    EXPECT_TRUE(t->timesUp);
    sc.Wait(10);
    EXPECT_FALSE(gm->levelFail->activeSelf());
    ASSERT_TRUE(gm->levelComplete->activeInHierarchy());
    // Next answers the finger.
    GameObject* next = gm->levelComplete->Find("Panel/NextButton");
    ASSERT_TRUE(next);
    Tap(sc, GameplayScene::ScreenOf(next));
    sc.Wait(0.6f);
    EXPECT_EQ(GlobalValues::CurrentLevel(), level + 1);
  }
}

TEST(LevelEndTiming, TheShopDuringTheWinPauseLeavesTheCountdownStopped) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  NewGameManager* gm = sc.Manager();
  ASSERT_TRUE(PlayToLastClear(sc));
  Timer* t = gm->CurrentTimer();
  t->totalTime = 4;
  sc.Wait(1.5f);  // the completion test has found the board empty; the banner is 2 s away
  ASSERT_TRUE(t->timesUp);
  float left = t->totalTime;
  GameObject* cart = gm->topBar->Find("StoreButton");
  GameObject* close = gm->StorePopup->Find("Panel/CloseButton");
  ASSERT_TRUE(cart && close);
  Tap(sc, GameplayScene::ScreenOf(cart));
  ASSERT_TRUE(gm->StorePopup->activeSelf());
  sc.Wait(0.4f);
  Tap(sc, GameplayScene::ScreenOf(close));
  ASSERT_FALSE(gm->StorePopup->activeSelf());
  sc.Wait(12);
  EXPECT_TRUE(t->timesUp) << "the shop restarted the countdown of a won level";
  EXPECT_FLOAT_EQ(t->totalTime, left);
  EXPECT_FALSE(gm->levelFail->activeSelf());
  EXPECT_TRUE(gm->levelComplete->activeSelf());
}

TEST(LevelEndTiming, TimeUpFreezesTheComboWithoutItsEndSound) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  NewGameManager* gm = sc.Manager();
  ComboController* combo = ComboController::Instance.get();
  ASSERT_TRUE(combo && New_SoundManager::Instance);
  ASSERT_TRUE(New_SoundManager::Sound());
  // Without a clip the end sound names itself in the log instead of playing.
  New_SoundManager::Instance->toolSoundDict.erase(New_SoundManager::ToolsSound::ComboFinish);
  TripleSetUp set(sc);
  ASSERT_TRUE(set.ok());
  set.Complete(sc);
  ASSERT_EQ(GlobalValues::ComboCount, 1);
  Timer* t = gm->CurrentTimer();
  t->totalTime = 0.1f;
  sc.Wait(0.3f);
  ASSERT_TRUE(gm->levelFail->activeSelf());
  float fill = combo->fillBar->fillAmount;
  sc.Wait(combo->duration + 1);
  EXPECT_EQ(GlobalValues::ComboCount, 1);
  EXPECT_TRUE(combo->comboText->gameObject()->activeSelf());
  EXPECT_TRUE(combo->fillBar->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(combo->fillBar->fillAmount, fill) << "the bar drained on behind the lost panel";
  EXPECT_FALSE(Log::Contains("The ComboFinish is not present")) << "the end-of-combo sound played";
}

// A shuffle pressed just before time-up deals on behind the lost panel; a triple its deal lines
// up clears only if the player buys more time, not behind the panel.
TEST(LevelEndTiming, AShuffleEndingAfterTimeUpClearsOnlyOnceTimeIsBought) {
  GameplayScene sc(GameplayScene::SeedFor(false));
  NewGameManager* gm = sc.Manager();
  GlobalValues::SetTotalShuffles(1);
  GlobalValues::SetTotalStars(900);
  Timer* t = gm->CurrentTimer();
  t->totalTime = 0.5f;
  gm->ShuffleItems();
  sc.Wait(2.1f);  // past the deal, before the shuffle's own check for triples
  ASSERT_TRUE(gm->levelFail->activeSelf());
  // Make the deal have lined up three of a kind in some front layer.
  std::shared_ptr<Sprite> kind = UnusedPicture(sc);
  ASSERT_TRUE(kind);
  // A box's front layer is filled up from other boxes' front items, then given one kind.
  bool lined = false;
  std::vector<BoxHolder*> boxes = sc.Boxes();
  for (BoxHolder* box : boxes) {
    auto slots = box->SlotsOf(0);
    if (slots.size() != 3) continue;
    for (ItemSlot* s : slots)
      for (BoxHolder* other : boxes) {
        if (s->Item() || other == box) continue;
        for (ItemSlot* o : other->SlotsOf(0))
          if (!s->Item() && o->Item()) ItemSlot::MoveInto(s, o->Item());
      }
    if (!slots[0]->Item() || !slots[1]->Item() || !slots[2]->Item()) continue;
    for (ItemSlot* s : slots) SetPicture(s->Item(), kind);
    lined = true;
    break;
  }
  ASSERT_TRUE(lined);
  sc.Wait(3);
  EXPECT_EQ(GlobalValues::ComboCount, 0) << "the deal cleared a triple behind the lost panel";
  EXPECT_EQ(PilesMade(), 0);
  EXPECT_EQ(GlobalValues::TotalStars(), 900);
  gm->GetTime();
  sc.Wait(0.5f);
  EXPECT_EQ(GlobalValues::ComboCount, 1) << "the lined-up triple did not clear once play went on";
  EXPECT_EQ(PilesMade(), 1);
}
