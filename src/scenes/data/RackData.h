#pragma once
#include <optional>
#include <string>
#include <vector>

namespace scenes {

// One rack of a hand-made rack level: three slots, each a bottle kind ("" for empty).
struct RackSetup {
  std::vector<std::string> slots;  // full kind names ("bottle_tall_red")
  bool spare = false;              // fills but never clears
  std::string match;               // when set, only this kind clears the rack
  std::vector<int> locked;         // slots whose bottles stay locked...
  int unlockBy = -1;               // ...until this rack's slots are all empty
};

struct RackLevel {
  std::string name;  // the scene name, "RackLevelN"
  int number = 0;    // N
  float time = 60;   // countdown seconds
  bool newerDragging = false;  // DraggedBottles2 instead of DraggedBottles
  bool newerRacks = true;      // RackManager2 instead of RackManager
  int wincount = 1;
  bool emptySlotFound = false;
  std::vector<RackSetup> racks;
  // The shuffle button: rotates the first slots of `shuffleRack` and the two `shuffleWith`
  // racks. -1 when the level has none.
  int shuffleRack = -1;
  std::vector<int> shuffleWith;
  bool toy = false;  // a mascot the player can push around
  std::string background = "background_berry";
  int ClearableRacks() const;
};

static constexpr int kSlotsPerRack = 3;

// Parses and checks the rack levels; null with `error` set to one line naming the file,
// the field and the problem.
std::optional<std::vector<RackLevel>> ParseRackLevels(const std::string& text, const std::string& name,
                                                      std::string& error);
std::optional<std::vector<RackLevel>> LoadRackLevels(const std::string& path, std::string& error);
// The level names of a rack level file, in order, read without the full checks (for
// registering the scenes at start-up); empty with `error` set when they cannot be read.
std::vector<std::string> RackLevelNames(const std::string& path, std::string& error);
// The levels of data/rack-levels.json, read once per process with the other data files
// (null when a file is bad; a bad file also stops the game at start-up).
const std::vector<RackLevel>* GetRackLevels(std::string& error);

}  // namespace scenes
