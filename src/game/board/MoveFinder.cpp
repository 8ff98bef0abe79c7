#include "game/board/MoveFinder.h"

#include <map>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/board/BoxHolder.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"

namespace game {
using namespace engine;

namespace {
struct BoxView {
  std::vector<ItemSlot*> slots;  // slots of the box's front (topmost active) layer
  std::map<std::string, int> kinds;
  int free = 0;
  bool covers = false;  // the front layer hides items behind it
};

BoxView ViewOf(BoxHolder* box) {
  BoxView v;
  for (int l = int(box->layers.size()) - 1; l >= 0; --l) {
    GameObject* layer = box->layers[size_t(l)].get();
    if (!layer || !layer->activeInHierarchy()) continue;
    v.slots = box->SlotsOf(l);
    for (int back = 0; back < l && !v.covers; ++back)
      for (ItemSlot* s : box->SlotsOf(back)) v.covers |= s->Item() != nullptr;
    break;
  }
  for (ItemSlot* s : v.slots) {
    GameObject* item = s->Item();
    if (!item) {
      if (s->isAvailable) ++v.free;
      continue;
    }
    if (auto* d = item->GetComponent<Drag>(); d && d->enabled()) ++v.kinds[d->ItemName()];
  }
  return v;
}
}  // namespace

std::optional<BoardMove> FindBoardMove(LevelHolder& board, unsigned salt) {
  std::vector<BoxHolder*> boxes;
  for (auto& b : board.GetBoxHolders())
    if (b && b->gameObject()->activeInHierarchy()) boxes.push_back(b.get());
  std::vector<BoxView> views;
  for (BoxHolder* b : boxes) views.push_back(ViewOf(b));
  std::map<std::string, int> visible;
  for (auto& v : views)
    for (auto& [k, n] : v.kinds) visible[k] += n;

  int best = -1000000;
  BoardMove move;
  for (size_t a = 0; a < views.size(); ++a)
    for (ItemSlot* from : views[a].slots) {
      // An item whose clear has begun refuses a drag: proposing it would waste the move.
      GameObject* item = from->ItemInPlay();
      auto* d = item ? item->GetComponent<Drag>() : nullptr;
      if (!d || !d->enabled()) continue;
      std::string kind = d->ItemName();
      int inSource = views[a].kinds[kind];
      int sourceItems = 0;
      for (auto& [k, n] : views[a].kinds) sourceItems += n;
      for (size_t b = 0; b < views.size(); ++b) {
        if (b == a || views[b].free == 0) continue;
        ItemSlot* to = nullptr;
        for (ItemSlot* s : views[b].slots)
          if (s->isAvailable && !s->Item()) {
            to = s;
            break;
          }
        if (!to) continue;
        int inTarget = views[b].kinds.count(kind) ? views[b].kinds.at(kind) : 0;
        int targetItems = 0;
        for (auto& [k, n] : views[b].kinds) targetItems += n;
        int others = targetItems - inTarget;
        // A kind with fewer than three in sight has the rest behind some front layer: a pair
        // of it lying over a back layer is worth breaking up to dig the rest out, and not
        // worth building again there.
        bool hidden = visible[kind] < 3;
        bool digs = views[a].covers && hidden;
        int score = 0;
        if (inTarget == 2 && others == 0) score += 1000;                       // completes a triple
        else if (inTarget == 1 && others == 0 && views[b].free >= 2 && !(views[b].covers && hidden))
          score += 300;                                                          // a pair with room
        else if (targetItems == 0 && visible[kind] >= 3) score += 120;           // starts a fresh box
        else if (others > 0) score -= 200;                                       // mixes a box
        if (digs) score += 100;
        else if (inSource >= 2 && sourceItems == inSource) score -= 400;        // breaks a pair
        if (views[b].covers && !(inTarget == 2 && others == 0)) score -= 60;    // buries a back layer deeper
        if (sourceItems == 1 && views[a].covers) score += 150;                  // uncovers a back layer
        if (sourceItems - inSource > 0 && inSource == 1) score += 40;            // tidies a mixed box
        // The odd one out of a box that then holds just a pair, with the third of the pair in
        // sight: the next move completes the triple there. When every free slot lies in a
        // mixed box, that is the only way forward that one move ahead cannot see.
        if (inSource == 1 && views[a].kinds.size() == 2) {
          for (auto& [k, n] : views[a].kinds)
            if (k != kind && n == 2 && visible[k] >= 3) score += 450;  // opens a pair
        }
        score += int((a * 31 + b * 17 + salt * 13) % 7);                         // stable tie-break
        if (score > best) {
          best = score;
          move.from = from;
          move.to = to;
        }
      }
    }
  if (!move.from) return std::nullopt;
  move.fromScreen = Camera::WorldToScreen(move.from->ItemInPlay()->transform().WorldCenter());
  move.toScreen = Camera::WorldToScreen(move.to->gameObject()->transform().WorldCenter());
  return move;
}

}  // namespace game
