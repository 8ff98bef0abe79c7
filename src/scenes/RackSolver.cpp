/*
 * Searches for a sequence of moves that wins a rack level. PuzzleOf reduces the level to integers,
 * and SolveRacks then runs a best-first search over copies of that puzzle. Each state taken from
 * the queue is expanded with LegalMoves and Apply; Key drops states already met and Estimate
 * decides which one is tried next. Everything is held by value, so the caller's puzzle is not
 * changed by the search.
 */
#include "scenes/RackSolver.h"

#include <algorithm>
#include <map>
#include <queue>
#include <set>

namespace scenes {

// Indices are not range-checked, so the move must name existing racks and slots. A negative slot
// value means empty.
bool RackPuzzle::Legal(const Move& m) const {
  if (m.fromRack == m.toRack) return false;
  const Rack& a = racks[size_t(m.fromRack)];
  const Rack& b = racks[size_t(m.toRack)];
  return a.slots[size_t(m.fromSlot)] >= 0 && !a.locked[size_t(m.fromSlot)] && !b.closed &&
         b.slots[size_t(m.toSlot)] < 0;
}

std::vector<RackPuzzle::Move> RackPuzzle::LegalMoves() const {
  std::vector<Move> out;
  for (int a = 0; a < int(racks.size()); ++a)
    for (int s = 0; s < int(racks[size_t(a)].slots.size()); ++s) {
      if (racks[size_t(a)].slots[size_t(s)] < 0 || racks[size_t(a)].locked[size_t(s)]) continue;
      for (int b = 0; b < int(racks.size()); ++b) {
        if (b == a || racks[size_t(b)].closed) continue;
        // One empty slot per rack is enough: which of them the bottle lands in changes nothing.
        auto& slots = racks[size_t(b)].slots;
        auto it = std::find(slots.begin(), slots.end(), -1);
        if (it != slots.end()) out.push_back({a, s, b, int(it - slots.begin())});
      }
    }
  return out;
}

// Expects a legal move and does not check it. Clearing comes before unlocking, so a clear that
// empties a watched rack frees the locked bottles within the same move.
int RackPuzzle::Apply(const Move& m) {
  Rack& a = racks[size_t(m.fromRack)];
  Rack& b = racks[size_t(m.toRack)];
  b.slots[size_t(m.toSlot)] = a.slots[size_t(m.fromSlot)];
  a.slots[size_t(m.fromSlot)] = -1;
  int clears = 0;
  bool full = std::all_of(b.slots.begin(), b.slots.end(), [](int k) { return k >= 0; });
  if (full && !b.spare) {
    // Without a required kind the first slot sets it: {2,2,2} clears and {2,2,1} stays. With match
    // 1, {2,2,2} stays as well.
    int k = b.match >= 0 ? b.match : b.slots[0];
    if (std::all_of(b.slots.begin(), b.slots.end(), [k](int x) { return x == k; })) {
      std::fill(b.slots.begin(), b.slots.end(), -1);
      std::fill(b.locked.begin(), b.locked.end(), false);
      if (racksCloseWhenCleared) b.closed = true;
      ++clears;
    }
  }
  for (Rack& r : racks) {
    if (r.unlockBy < 0 || r.closed) continue;
    auto& w = racks[size_t(r.unlockBy)].slots;
    // Moving the last bottle out of the watched rack unlocks just as a clear does, which is why
    // all racks are looked at after each move.
    if (std::all_of(w.begin(), w.end(), [](int k) { return k < 0; })) std::fill(r.locked.begin(), r.locked.end(), false);
  }
  clearsNeeded -= clears;
  return clears;
}

RackPuzzle PuzzleOf(const RackLevel& level) {
  RackPuzzle p;
  std::map<std::string, int> kinds;
  auto kindOf = [&](const std::string& k) {
    auto it = kinds.find(k);
    if (it != kinds.end()) return it->second;
    // The size is read before the insertion, so kinds are numbered from 0 in the order they are
    // met. Slots "a", "", "b" become 0, -1, 1, and a match name shares the same numbering.
    int id = int(kinds.size());
    kinds[k] = id;
    return id;
  };
  for (auto& setup : level.racks) {
    RackPuzzle::Rack r;
    for (auto& s : setup.slots) r.slots.push_back(s.empty() ? -1 : kindOf(s));
    r.locked.assign(r.slots.size(), false);
    for (int s : setup.locked) r.locked[size_t(s)] = true;
    r.spare = setup.spare;
    r.match = setup.match.empty() ? -1 : kindOf(setup.match);
    r.unlockBy = setup.unlockBy;
    p.racks.push_back(std::move(r));
  }
  p.racksCloseWhenCleared = level.newerRacks;
  p.clearsNeeded = level.wincount;
  return p;
}

namespace {
// Bottles still out of place: those not in a rack that holds only their kind (and may clear
// with it), plus three for every clear still needed.
int Estimate(const RackPuzzle& p) {
  // With two clears needed, a rack {1,1,-1} adds nothing and {1,2,-1} adds its two bottles, so the
  // result is 6 + 2 = 8.
  int h = 3 * std::max(0, p.clearsNeeded);
  for (auto& r : p.racks) {
    int first = -1;
    bool mixed = false;
    int n = 0;
    for (int k : r.slots) {
      if (k < 0) continue;
      ++n;
      if (first < 0) first = k;
      else if (k != first) mixed = true;
    }
    bool home = !mixed && !r.spare && (r.match < 0 || r.match == first);
    if (!home) h += n;
  }
  return h;
}

std::vector<int> Key(const RackPuzzle& p) {
  std::vector<int> k;
  for (auto& r : p.racks) {
    // {2,-1,1} and {1,2,-1} both become -1, 1, 2, which keeps the search from exploring mere
    // rearrangements.
    std::vector<int> s = r.slots;  // order inside a rack does not matter to the rules
    std::sort(s.begin(), s.end());
    k.insert(k.end(), s.begin(), s.end());
    // Apply only ever clears a rack's locks all together, so their number is enough to tell states
    // apart. Doubling it leaves the lowest bit for the closed flag.
    int lockedCount = int(std::count(r.locked.begin(), r.locked.end(), true));
    k.push_back(lockedCount * 2 + (r.closed ? 1 : 0));
  }
  k.push_back(p.clearsNeeded);
  return k;
}
}  // namespace

// The budget counts states taken from the queue, not states generated. No result means that it ran
// out or that no new state was left; a start that is already won gives an empty path if the budget
// is above 0.
std::optional<std::vector<RackPuzzle::Move>> SolveRacks(const RackPuzzle& start, int budget) {
  struct Node {
    RackPuzzle p;
    std::vector<RackPuzzle::Move> path;
    int f;
  };
  // priority_queue keeps its largest element on top, so the comparison is reversed to bring out
  // the lowest f.
  auto worse = [](const Node& a, const Node& b) { return a.f > b.f; };
  std::priority_queue<Node, std::vector<Node>, decltype(worse)> open(worse);
  std::set<std::vector<int>> seen;
  open.push({start, {}, Estimate(start)});
  seen.insert(Key(start));
  while (!open.empty() && budget-- > 0) {
    Node n = open.top();
    open.pop();
    if (n.p.clearsNeeded <= 0) return n.path;
    for (auto& m : n.p.LegalMoves()) {
      Node c{n.p, n.path, 0};
      c.p.Apply(m);
      // States are marked when generated, not when expanded, so a shorter path found later to the
      // same state is dropped.
      if (!seen.insert(Key(c.p)).second) continue;
      c.path.push_back(m);
      // Weighted towards the estimate: solutions come fast, and stay short enough.
      c.f = int(c.path.size()) + 2 * Estimate(c.p);
      open.push(std::move(c));
    }
  }
  return std::nullopt;
}

}  // namespace scenes
