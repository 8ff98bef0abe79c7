#include "automation/RackSolver.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <unordered_set>

namespace scenes {

bool RackPuzzle::TakesBackItsOwn(int rack) const {
  const Rack& r = racks[size_t(rack)];
  if (!racksCloseWhenCleared || r.unlockBy < 0 || r.closed) return false;
  auto& w = racks[size_t(r.unlockBy)].slots;
  auto empty = [](int k) { return k < 0; };
  return std::all_of(w.begin(), w.end(), empty) && std::any_of(r.slots.begin(), r.slots.end(), empty);
}

bool RackPuzzle::Legal(const Move& m) const {
  if (m.fromRack == m.toRack || TakesBackItsOwn(m.fromRack)) return false;
  const Rack& a = racks[size_t(m.fromRack)];
  const Rack& b = racks[size_t(m.toRack)];
  return a.slots[size_t(m.fromSlot)] >= 0 && !a.locked[size_t(m.fromSlot)] && !b.closed &&
         b.slots[size_t(m.toSlot)] < 0;
}

std::vector<RackPuzzle::Move> RackPuzzle::LegalMoves() const {
  std::vector<Move> out;
  LegalMoves(out);
  return out;
}

void RackPuzzle::LegalMoves(std::vector<Move>& out) const {
  out.clear();
  for (int a = 0; a < int(racks.size()); ++a) {
    if (TakesBackItsOwn(a)) continue;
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
  }
}

int RackPuzzle::Apply(const Move& m) {
  Rack& a = racks[size_t(m.fromRack)];
  Rack& b = racks[size_t(m.toRack)];
  b.slots[size_t(m.toSlot)] = a.slots[size_t(m.fromSlot)];
  a.slots[size_t(m.fromSlot)] = -1;
  int clears = 0;
  bool full = std::all_of(b.slots.begin(), b.slots.end(), [](int k) { return k >= 0; });
  if (full && !b.spare) {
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

// The state as the rules see it, as bytes for a hash set: kinds per rack in sorted order
// (order inside a rack does not matter to the rules), the locked count and closed flag of
// each rack, the clears still needed.
void Key(const RackPuzzle& p, std::string& k) {
  k.clear();
  for (auto& r : p.racks) {
    size_t at = k.size();
    for (int s : r.slots) k.push_back(char(s + 1));
    std::sort(k.begin() + std::ptrdiff_t(at), k.end());
    int lockedCount = int(std::count(r.locked.begin(), r.locked.end(), true));
    k.push_back(char(lockedCount * 2 + (r.closed ? 1 : 0)));
    k.push_back(char(0x7f));  // racks of different sizes never read alike
  }
  k.push_back(char(std::clamp(p.clearsNeeded, -1, 120) + 1));
}
}  // namespace

bool SameRacks(const RackPuzzle& a, const RackPuzzle& b) {
  std::string ka, kb;
  Key(a, ka);
  Key(b, kb);
  return ka == kb;
}

std::optional<std::vector<RackPuzzle::Move>> SolveRacks(const RackPuzzle& start, int budget) {
  // Every node reached is kept once, with the move that reached it and its parent, so paths
  // are not copied along the search; the open queue holds indices. What moves change (the
  // kinds in the slots, the locks, the closed racks) is kept flat per node in one array and
  // laid out in one working puzzle to expand it: a search then allocates little beyond that
  // array and its set of keys.
  struct Node {
    RackPuzzle::Move move;
    int parent, depth, f, clearsNeeded;
  };
  size_t stride = start.racks.size();
  for (auto& r : start.racks) stride += r.slots.size() + r.locked.size();
  std::vector<int16_t> flat;
  auto store = [&flat](const RackPuzzle& p) {
    for (auto& r : p.racks) flat.insert(flat.end(), r.slots.begin(), r.slots.end());
    for (auto& r : p.racks) flat.insert(flat.end(), r.locked.begin(), r.locked.end());
    for (auto& r : p.racks) flat.push_back(r.closed);
  };
  std::vector<Node> nodes;
  auto load = [&](int node, RackPuzzle& p) {
    const int16_t* v = flat.data() + size_t(node) * stride;
    for (auto& r : p.racks)
      for (int& k : r.slots) k = *v++;
    for (auto& r : p.racks)
      for (size_t i = 0; i < r.locked.size(); ++i) r.locked[i] = *v++ != 0;
    for (auto& r : p.racks) r.closed = *v++ != 0;
    p.clearsNeeded = nodes[size_t(node)].clearsNeeded;
  };
  auto worse = [&nodes](int a, int b) { return nodes[size_t(a)].f > nodes[size_t(b)].f; };
  std::priority_queue<int, std::vector<int>, decltype(worse)> open(worse);
  std::unordered_set<std::string> seen;
  std::string key;
  nodes.push_back({{}, -1, 0, Estimate(start), start.clearsNeeded});
  store(start);
  open.push(0);
  Key(start, key);
  seen.insert(key);
  RackPuzzle at = start, child = start;
  std::vector<RackPuzzle::Move> moves;
  while (!open.empty() && budget-- > 0) {
    const int i = open.top();
    open.pop();
    if (nodes[size_t(i)].clearsNeeded <= 0) {
      std::vector<RackPuzzle::Move> path(size_t(nodes[size_t(i)].depth));
      for (int n = i; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
        path[size_t(nodes[size_t(n)].depth - 1)] = nodes[size_t(n)].move;
      return path;
    }
    load(i, at);
    at.LegalMoves(moves);
    for (auto& m : moves) {
      child = at;  // keeps the child's room
      child.Apply(m);
      Key(child, key);
      if (!seen.insert(key).second) continue;
      int depth = nodes[size_t(i)].depth + 1;
      // Weighted towards the estimate: solutions come fast, and stay short enough.
      int f = depth + 2 * Estimate(child);
      nodes.push_back({m, i, depth, f, child.clearsNeeded});
      store(child);
      open.push(int(nodes.size() - 1));
    }
  }
  return std::nullopt;
}

}  // namespace scenes
