#pragma once
#include <optional>
#include <string>
#include <vector>

#include "scenes/data/RackData.h"

namespace scenes {

// The rack puzzle as the racks play it, for planning moves: which kind sits in every slot,
// which bottles are locked, which racks still take bottles. Used by the autoplayer and by
// the checks that every hand-made level can be solved.
struct RackPuzzle {
  struct Rack {
    std::vector<int> slots;       // kind index per slot, -1 empty
    std::vector<bool> locked;     // per slot: the bottle cannot be picked
    bool spare = false;
    int match = -1;               // kind required to clear, -1 any
    int unlockBy = -1;            // rack whose emptying unlocks this one's bottles
    bool closed = false;          // takes no more bottles (a cleared newer rack)
  };
  // A newer rack unlocked by another one switches its own trigger on every frame while that
  // rack stands empty, drags included, so a bottle lifted out of it drops straight back in
  // while it has a free slot: its bottles can only leave it while it is full.
  bool TakesBackItsOwn(int rack) const;
  std::vector<Rack> racks;
  bool racksCloseWhenCleared = true;  // newer racks switch off after their clear
  int clearsNeeded = 1;

  struct Move {
    int fromRack, fromSlot, toRack, toSlot;
  };
  // Applies a move and the clears and unlocks it causes; returns the clears made.
  int Apply(const Move& m);
  bool Legal(const Move& m) const;
  std::vector<Move> LegalMoves() const;
  void LegalMoves(std::vector<Move>& out) const;  // the same into `out`, reusing its room
};

// Whether two puzzles are the same position to the rules (kinds numbered alike; the order of
// bottles inside a rack does not count).
bool SameRacks(const RackPuzzle& a, const RackPuzzle& b);

// The puzzle a level starts with; kinds are indexed in order of first appearance.
RackPuzzle PuzzleOf(const RackLevel& level);

// A shortest-looking sequence of moves to the clears needed, or none within the search
// budget.
std::optional<std::vector<RackPuzzle::Move>> SolveRacks(const RackPuzzle& start, int budget = 60000);

}  // namespace scenes
