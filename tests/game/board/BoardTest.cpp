// The box rules on a board of two or three boxes laid by hand in code, headless at a fixed
// step: where a dropped item lands, what the move finder proposes, and what a clear leaves.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../scenarios/GameplayFixture.h"
#include "../../support/TestReset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;
using namespace game;

namespace {

// A layer's three slots, each an item's picture name or "" for an empty slot.
using LayerItems = std::array<const char*, 3>;
// A box's layers, back to front.
using BoxItems = std::vector<LayerItems>;

struct Spot {
  int box, layer, slot;
};

constexpr Vec2 kBesideTheBoxes{540, 1700};  // screen pixels over no box

// Boxes side by side in one row on a 1080×1920 screen, built the way the gameplay scene
// builds its boards: a box's child 0 is its art and its layers follow; a slot's item has a
// shadow and then its picture; a front layer draws between the greyed items behind and its
// own items.
struct TinyBoard {
  World world;
  LevelHolder* board = nullptr;
  std::vector<BoxHolder*> boxes;

  explicit TinyBoard(const std::vector<BoxItems>& layout) {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    GlobalValues::ComboCount = 0;
    GlobalValues::HammerSelected = false;
    // An empty kept grid: the board keeps the items laid here instead of drawing its own.
    NewGameManager::levelRetry = true;
    NewGameManager::retrySet1().LevelData = {};
    world.screenWidth = 1080;
    world.screenHeight = 1920;
    world.Build([&] {
      GameObject* cam = GameObject::Create("Main Camera");
      cam->tag = "MainCamera";
      cam->AddComponent<Camera>();
      GameObject* canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasScaler>();
      GameObject* root = Rect(canvas, "Board", {1080, 600}, {0, 0});
      board = root->AddComponent<LevelHolder>();
      for (size_t b = 0; b < layout.size(); ++b) {
        float x = (float(b) - (float(layout.size()) - 1) / 2) * 360;
        GameObject* box = Rect(root, "Box" + std::to_string(b), {330, 178}, {x, 0});
        Rect(box, "BoxArt", {330, 178}, {0, 0});
        auto* holder = box->AddComponent<BoxHolder>();
        for (size_t l = 0; l < layout[b].size(); ++l) AddLayer(box, layout[b][l], l > 0);
        holder->UpdateLayers();
        if (layout[b].size() > 1) holder->UpdateAllLayersProperties(BoxHolder::kBack, false);
        boxes.push_back(holder);
      }
    });
    world.Step(kDt);
  }
  ~TinyBoard() { NewGameManager::levelRetry = false; }

  static GameObject* Rect(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->transform().sizeDelta = size;
    g->transform().anchoredPosition = pos;
    return g;
  }
  static std::shared_ptr<Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
  }
  static void AddLayer(GameObject* box, const LayerItems& items, bool front) {
    GameObject* layer = Rect(box, front ? "SecondLayer" : "Layer1", {300, 120}, {0, 2});
    if (front) Sorting(layer, 7);
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = Rect(layer, "Slot" + std::to_string(i), {96, 120}, {float(i - 1) * 100, 0});
      slot->AddComponent<Image>()->color = Color(1, 1, 1, front ? 0 : 0.5f);
      auto* s = slot->AddComponent<ItemSlot>();
      if (!*items[size_t(i)]) continue;
      GameObject* item = Rect(slot, "Item", {104, 104}, {0, 0});
      Sorting(item, front ? 10 : 5);
      item->AddComponent<CanvasGroup>();
      auto* drag = item->AddComponent<Drag>();
      GameObject* shadow = Rect(item, "Shadow", {100, 100}, {5, -8});
      shadow->AddComponent<Image>()->raycastTarget = false;
      drag->shadow = shadow;
      drag->icon = Rect(item, "Icon", {100, 100}, {0, 0})->AddComponent<Image>();
      drag->icon->sprite = Picture(items[size_t(i)]);
      s->isAvailable = false;
    }
  }
  static void Sorting(GameObject* g, int order) {
    auto* c = g->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
  }

  ItemSlot* Slot(Spot s) { return boxes[size_t(s.box)]->SlotsOf(s.layer)[size_t(s.slot)]; }
  Vec2 ScreenOf(GameObject* g) { return Camera::WorldToScreen(g->transform().WorldCenter()); }
  Vec2 ScreenOf(Spot s) { return ScreenOf(Slot(s)->gameObject()); }
  // A finger drag from the slot's item to the spot (or beside the boxes), then time to land.
  void DragTo(Spot from, std::optional<Spot> to) {
    testsupport::DragScreen(world, ScreenOf(from), to ? ScreenOf(*to) : kBesideTheBoxes);
    Wait(0.3f);
  }
  void Wait(float seconds) { testsupport::StepFor(world, seconds); }

  // The board as text: boxes joined by " | ", layers back to front by " / ", a slot as its
  // item in play or "-"; a layer that has gone is left out.
  std::string Dump() {
    std::string out;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (b) out += " | ";
      bool firstLayer = true;
      for (int l = 0; l < int(boxes[b]->layers.size()); ++l) {
        if (!boxes[b]->layers[size_t(l)]->activeSelf()) continue;
        if (!firstLayer) out += " / ";
        firstLayer = false;
        auto slots = boxes[b]->SlotsOf(l);
        for (size_t s = 0; s < slots.size(); ++s) {
          std::string name = BoxHolder::GetItemName(slots[s]);
          out += (s ? " " : "") + (name == "-1" ? std::string("-") : name);
        }
      }
    }
    return out;
  }
  // Whether the player can pick up the item in the slot now.
  bool Draggable(Spot s) {
    GameObject* item = Slot(s)->ItemInPlay();
    return item && item->GetComponent<Drag>()->enabled();
  }

  static constexpr float kDt = testsupport::kStepDt;
};

TEST(BoardDrops, AnItemLandsInAFreeSlotOrTheNextFreeOneOfItsLayerAndOtherwiseGoesBack) {
  struct Case {
    const char* what;
    std::vector<BoxItems> layout;
    Spot from;
    std::optional<Spot> to;  // none: dropped beside the boxes
    const char* after;
  } cases[] = {
      {"onto a free slot of another box", {{{"a", "b", ""}}, {{"c", "", ""}}}, {0, 0, 0}, Spot{1, 0, 2},
       "- b - | c - a"},
      {"onto a taken slot with a free one beside it", {{{"a", "b", ""}}, {{"c", "", "d"}}}, {0, 0, 0}, Spot{1, 0, 0},
       "- b - | c a d"},
      {"onto a taken slot of a full layer", {{{"a", "b", ""}}, {{"c", "d", "e"}}}, {0, 0, 0}, Spot{1, 0, 1},
       "a b - | c d e"},
      {"beside the boxes", {{{"a", "b", ""}}, {{"c", "", ""}}}, {0, 0, 1}, std::nullopt, "a b - | c - -"},
      {"onto a free slot of its own box", {{{"a", "", ""}}, {{"c", "", ""}}}, {0, 0, 0}, Spot{0, 0, 2},
       "- - a | c - -"},
      {"an item of the layer behind, which cannot be picked up", {{{"a", "b", "c"}, {"d", "", ""}}, {{"", "", ""}}},
       {0, 0, 1}, Spot{1, 0, 0}, "a b c / d - - | - - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TinyBoard t(c.layout);
    t.DragTo(c.from, c.to);
    EXPECT_EQ(t.Dump(), c.after);
    // Every slot knows whether it is taken.
    for (BoxHolder* box : t.boxes)
      for (int l = 0; l < int(box->layers.size()); ++l)
        for (ItemSlot* s : box->SlotsOf(l)) EXPECT_EQ(s->isAvailable, s->Item() == nullptr) << s->gameObject()->name;
  }
}

TEST(BoardDrops, AnItemWhoseClearHasBegunCannotBeCarriedAway) {
  // The third b lands and the three begin to pop; a finger then tries to carry one of them
  // to the free box during the pop.
  TinyBoard t({{{"b", "b", ""}}, {{"b", "", ""}}, {{"", "", ""}}});
  testsupport::DragScreen(t.world, t.ScreenOf(Spot{1, 0, 0}), t.ScreenOf(Spot{0, 0, 2}));
  ASSERT_EQ(t.Dump(), "- - - | - - - | - - -") << "the three b are clearing";
  testsupport::DragScreen(t.world, t.ScreenOf(Spot{0, 0, 1}), t.ScreenOf(Spot{2, 0, 0}));
  t.Wait(1.5f);
  EXPECT_EQ(t.boxes[2]->SlotsOf(0)[0]->Item(), nullptr) << "a vanishing item was carried into another box";
  EXPECT_EQ(t.board->ItemsLeft(), 0);
  for (ItemSlot* s : t.boxes[0]->SlotsOf(0)) EXPECT_TRUE(s->isAvailable);
}

TEST(BoardMoveFinder, ProposesAMoveWhenThereIsOneAndNoneWhenThereIsNone) {
  struct Case {
    const char* what;
    std::vector<BoxItems> layout;
    std::optional<std::pair<Spot, Spot>> move;  // the one move expected, when there is one
    bool any;                                   // whether some move is expected
  } cases[] = {
      {"the move that completes a triple", {{{"a", "a", ""}}, {{"b", "a", ""}}}, std::pair{Spot{1, 0, 1}, Spot{0, 0, 2}},
       true},
      {"a full box beside one with room", {{{"a", "b", "c"}}, {{"", "d", ""}}}, std::nullopt, true},
      {"no free slot anywhere", {{{"a", "b", "c"}}, {{"c", "a", "b"}}}, std::nullopt, false},
      {"an item and an empty box", {{{"a", "", ""}}, {{"", "", ""}}}, std::nullopt, true},
      {"one box alone", {{{"a", "b", ""}}}, std::nullopt, false},
      {"an empty board", {{{"", "", ""}}, {{"", "", ""}}}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TinyBoard t(c.layout);
    for (unsigned salt = 0; salt < 8; ++salt) {
      auto m = FindBoardMove(*t.board, salt);
      ASSERT_EQ(m.has_value(), c.any) << "salt " << salt;
      if (!m) continue;
      // A proposal is always a movable item and a free slot of another box.
      EXPECT_TRUE(m->from->Item() && m->from->Item()->GetComponent<Drag>()->enabled());
      EXPECT_TRUE(m->to->isAvailable && !m->to->Item());
      EXPECT_NE(m->from->gameObject()->parent()->parent(), m->to->gameObject()->parent()->parent());
      if (c.move) {
        EXPECT_EQ(m->from, t.Slot(c.move->first));
        EXPECT_EQ(m->to, t.Slot(c.move->second));
      }
    }
  }
}

TEST(BoardMoveFinder, NeverProposesAnItemBehindTheFrontLayerOrOneThatIsVanishing) {
  struct Case {
    const char* what;
    std::vector<BoxItems> layout;
    std::vector<Spot> movable;  // the only items a proposal may take
  } cases[] = {
      {"items behind a front layer", {{{"a", "a", "b"}, {"c", "", ""}}, {{"a", "", ""}}}, {{0, 1, 0}, {1, 0, 0}}},
      {"three of a kind popping", {{{"d", "d", "d"}}, {{"e", "", ""}}, {{"", "f", ""}}}, {{1, 0, 0}, {2, 0, 1}}},
      // One of the popping three would complete the pair: the best move if it were still there.
      {"three of a kind popping beside a pair of their kind", {{{"d", "d", "d"}}, {{"d", "d", ""}}, {{"", "", ""}}},
       {{1, 0, 0}, {1, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TinyBoard t(c.layout);  // its first frame has begun any clear the layout holds
    for (unsigned salt = 0; salt < 16; ++salt) {
      auto m = FindBoardMove(*t.board, salt);
      ASSERT_TRUE(m) << "salt " << salt;
      bool allowed = false;
      for (Spot s : c.movable) allowed |= m->from == t.Slot(s);
      EXPECT_TRUE(allowed) << "salt " << salt << ": proposed " << m->from->gameObject()->name << " of "
                           << m->from->gameObject()->parent()->parent()->name;
    }
  }
}

TEST(BoardClears, ThreeOfAKindClearAndTheLayerBehindComesForward) {
  struct Case {
    const char* what;
    std::vector<BoxItems> layout;
    Spot from, to;
    const char* justAfter;  // once the item has landed
    const char* later;      // a second and a half on
  } cases[] = {
      {"a triple in a single layer", {{{"a", "a", ""}}, {{"a", "b", ""}}}, {1, 0, 0}, {0, 0, 2}, "- - - | - b -",
       "- - - | - b -"},
      {"a triple on a front layer", {{{"b", "c", "d"}, {"a", "a", ""}}, {{"a", "", ""}}}, {1, 0, 0}, {0, 1, 2},
       "b c d / - - - | - - -", "b c d | - - -"},
      {"a front layer emptied by a move", {{{"b", "c", "d"}, {"", "a", ""}}, {{"", "", ""}}}, {0, 1, 1}, {1, 0, 1},
       "b c d | - a -", "b c d | - a -"},
      {"two of a kind and another", {{{"a", "a", ""}}, {{"b", "", ""}}}, {1, 0, 0}, {0, 0, 2}, "a a b | - - -",
       "a a b | - - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TinyBoard t(c.layout);
    t.DragTo(c.from, c.to);
    EXPECT_EQ(t.Dump(), c.justAfter);
    t.Wait(1.5f);
    EXPECT_EQ(t.Dump(), c.later);
    // Whatever is at the front now can be picked up, at full size.
    for (size_t b = 0; b < t.boxes.size(); ++b) {
      int front = int(t.boxes[b]->layers.size()) - 1;
      while (front > 0 && !t.boxes[b]->layers[size_t(front)]->activeSelf()) --front;
      for (int s = 0; s < 3; ++s) {
        Spot spot{int(b), front, s};
        if (!t.Slot(spot)->Item()) continue;
        EXPECT_TRUE(t.Draggable(spot)) << "box " << b << " slot " << s;
        EXPECT_FLOAT_EQ(t.Slot(spot)->Item()->transform().localScale().x, 1) << "box " << b << " slot " << s;
      }
    }
  }
}

TEST(BoardClears, TheLastClearEmptiesTheBoardAndEndsTheLevel) {
  TinyBoard t({{{"a", "a", ""}}, {{"a", "", ""}}});
  EXPECT_FALSE(t.board->ClearedOut());
  t.DragTo({1, 0, 0}, Spot{0, 0, 2});
  EXPECT_TRUE(t.board->ClearedOut()) << "the three a are on their way out";
  EXPECT_FALSE(t.board->levelCompete);
  t.Wait(1.5f);
  EXPECT_EQ(t.board->ItemsLeft(), 0);
  EXPECT_TRUE(t.board->levelCompete);
}

}  // namespace
