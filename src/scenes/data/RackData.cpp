/*
 * Reads rack levels from JSON and refuses those that break the rules of play. ParseLevel builds
 * one RackLevel in a fixed order, simple fields, racks, shuffle, then win count, since the later
 * checks need the bottle counts and lock lists gathered from the racks. ReadRackLevels runs it
 * over the list and keeps names unique. Errors travel as thrown BadField values, which the
 * engine's reader turns into `error`. RackLevelNames takes a shorter way through the same list and
 * name checks, and GetRackLevels hands out the levels held in GameData.
 */
#include "scenes/data/RackData.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "scenes/data/JsonFields.h"
#include <set>

#include "assets/art/ArtKit.h"
#include "engine/DataFiles.h"
#include "scenes/GameData.h"

namespace scenes {
using Json = nlohmann::json;

// Counts the racks that are not spare. ParseLevel uses it as a ceiling for the win count on newer
// racks, and refuses a level where it is 0.
int RackLevel::ClearableRacks() const {
  int n = 0;
  for (auto& r : racks) n += r.spare ? 0 : 1;
  return n;
}

namespace {
using fields::BadField;
using fields::Need;
using fields::Int;
using fields::Bool;
using fields::Text;
using fields::OnlyKnownKeys;
// Kinds are written without the "bottle_" of their picture names.
std::string Kind(const Json& v, const std::string& field, bool allowEmpty) {
  std::string k = Text(v, field);
  if (k.empty()) {
    if (allowEmpty) return k;
    throw BadField{field + ": must name a bottle kind"};
  }
  // "tall_red" in the file becomes "bottle_tall_red", the form that RackSetup stores and the
  // bottle counts are keyed by. Error texts cut the seven letters of the prefix off again.
  std::string full = "bottle_" + k;
  auto& kinds = ArtKit::BottleKinds();
  if (std::find(kinds.begin(), kinds.end(), full) == kinds.end()) throw BadField{field + ": \"" + k + "\" is no bottle kind"};
  return full;
}

// "RackLevel" and the level's number in plain digits ("RackLevel7"); the name is also the
// scene's, so "RackLevel 7", "RackLevel+7" and "RackLevel07" would be scenes of their own.
int LevelNumber(const Json& l, const std::string& at, std::string& name) {
  name = Text(Need(l, "name", at), at + "name");
  const std::string digits = name.rfind("RackLevel", 0) == 0 ? name.substr(9) : std::string();
  // The empty test must come before digits[0] is read, and the limit of four digits keeps
  // std::stoi below within int range. "RackLevel12" leaves "12" and gives 12; a name without the
  // prefix leaves nothing and fails here.
  bool ok = !digits.empty() && digits.size() <= 4 && digits[0] != '0' &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!ok) throw BadField{at + "name: \"" + name + "\" must be RackLevel followed by its number (1 to 9999, no leading zero)"};
  return std::stoi(digits);
}

// The levels screen shows them all on one page.
constexpr size_t kMaxRackLevels = 48;
// Shared by the full read and the names-only read, so both refuse the same list sizes. It must run
// before the levels are indexed.
void CheckLevelCount(const Json& levels) {
  if (!levels.is_array() || levels.empty()) throw BadField{"levels: must be a non-empty list"};
  if (levels.size() > kMaxRackLevels)
    throw BadField{"levels: " + std::to_string(levels.size()) + " levels, at most " + std::to_string(kMaxRackLevels)};
}

// Builds one level, throwing at the first broken rule. `at` is the path prefix for error texts and
// ends in a dot, such as "levels[3].". Optional fields that are absent keep the defaults of
// RackLevel.
RackLevel ParseLevel(const Json& l, const std::string& at) {
  OnlyKnownKeys(l, {"name", "time", "dragging", "rackVersion", "emptySlotFound", "toy", "background", "racks", "shuffle",
                    "wincount"},
                at);
  RackLevel lv;
  lv.number = LevelNumber(l, at, lv.name);
  const Json& t = Need(l, "time", at);
  if (!t.is_number() || t.get<double>() < 10 || t.get<double>() > 600) throw BadField{at + "time: must be 10 to 600 seconds"};
  lv.time = t.get<float>();
  if (l.contains("dragging")) {
    std::string d = Text(l["dragging"], at + "dragging");
    if (d != "DraggedBottles" && d != "DraggedBottles2")
      throw BadField{at + "dragging: must be \"DraggedBottles\" or \"DraggedBottles2\""};
    lv.newerDragging = d == "DraggedBottles2";
  }
  if (l.contains("rackVersion")) {
    std::string d = Text(l["rackVersion"], at + "rackVersion");
    if (d != "RackManager" && d != "RackManager2") throw BadField{at + "rackVersion: must be \"RackManager\" or \"RackManager2\""};
    lv.newerRacks = d == "RackManager2";
  }
  if (l.contains("emptySlotFound")) lv.emptySlotFound = Bool(l["emptySlotFound"], at + "emptySlotFound");
  if (l.contains("toy")) lv.toy = Bool(l["toy"], at + "toy");
  if (l.contains("background")) {
    lv.background = Text(l["background"], at + "background");
    if (lv.background.rfind("background", 0) != 0 || !ArtKit::Known(lv.background))
      throw BadField{at + "background: \"" + lv.background + "\" is no background picture"};
  }

  const Json& racks = Need(l, "racks", at);
  if (!racks.is_array() || racks.size() < 2 || racks.size() > 8) throw BadField{at + "racks: must be a list of 2 to 8 racks"};
  // Bottles per full kind name, summed over all racks of the level, spare ones included. The
  // triple, match and win count checks below work from these totals.
  std::map<std::string, int> counts;
  for (size_t i = 0; i < racks.size(); ++i) {
    std::string ra = at + "racks[" + std::to_string(i) + "].";
    const Json& r = racks[i];
    OnlyKnownKeys(r, {"slots", "spare", "match", "locked", "unlockBy"}, ra);
    RackSetup setup;
    const Json& slots = Need(r, "slots", ra);
    if (!slots.is_array() || slots.size() != kSlotsPerRack)
      throw BadField{ra + "slots: must list " + std::to_string(kSlotsPerRack) + " slots"};
    for (size_t k = 0; k < slots.size(); ++k) {
      // An empty text is a valid empty slot here, unlike in `match`; it is stored to keep slot
      // positions but not counted as a bottle.
      setup.slots.push_back(Kind(slots[k], ra + "slots[" + std::to_string(k) + "]", true));
      if (!setup.slots.back().empty()) ++counts[setup.slots.back()];
    }
    if (r.contains("spare")) setup.spare = Bool(r["spare"], ra + "spare");
    if (r.contains("match")) {
      setup.match = Kind(r["match"], ra + "match", false);
      if (setup.spare) throw BadField{ra + "match: a spare rack never clears, so it cannot ask for a kind"};
    }
    if (r.contains("locked")) {
      const Json& lk = r["locked"];
      if (!lk.is_array() || lk.empty()) throw BadField{ra + "locked: must be a non-empty list of slot numbers"};
      for (size_t k = 0; k < lk.size(); ++k) {
        std::string f = ra + "locked[" + std::to_string(k) + "]";
        // The range check comes first because s indexes setup.slots on the next line; the slots of
        // this rack must therefore be read before its locks.
        int s = Int(lk[k], f, 0, kSlotsPerRack - 1);
        if (setup.slots[size_t(s)].empty()) throw BadField{f + ": slot " + std::to_string(s) + " holds no bottle to lock"};
        if (std::count(setup.locked.begin(), setup.locked.end(), s)) throw BadField{f + ": slot " + std::to_string(s) + " is listed twice"};
        setup.locked.push_back(s);
      }
      // Once a rack has locks it must say which rack frees them. The upper bound comes from the
      // JSON list, not from lv.racks, so a rack may wait for one that is read later.
      setup.unlockBy = Int(Need(r, "unlockBy", ra), ra + "unlockBy", 0, int(racks.size()) - 1);
      if (setup.unlockBy == int(i)) throw BadField{ra + "unlockBy: a rack cannot wait for its own slots"};
    }
    lv.racks.push_back(std::move(setup));
  }
  // Each kind must come in whole triples, or some bottles could never be cleared: 6 of a kind
  // pass, while 4 leave a remainder of 1 and are refused.
  for (auto& [kind, n] : counts)
    if (n % kSlotsPerRack != 0)
      throw BadField{at + "racks: " + std::to_string(n) + " bottles of " + kind.substr(7) + " do not fill whole racks"};
  // Looking up a kind that stands on no rack adds it with a count of 0. As the counts are
  // multiples of three by now, "too few" can only mean none at all.
  for (size_t i = 0; i < lv.racks.size(); ++i)
    if (auto& m = lv.racks[i].match; !m.empty() && counts[m] < kSlotsPerRack)
      throw BadField{at + "racks[" + std::to_string(i) + "].match: too few " + m.substr(7) + " bottles to fill the rack"};

  if (l.contains("shuffle")) {
    const Json& sh = l["shuffle"];
    OnlyKnownKeys(sh, {"rack", "with"}, at + "shuffle.");
    lv.shuffleRack = Int(Need(sh, "rack", at + "shuffle."), at + "shuffle.rack", 0, int(racks.size()) - 1);
    const Json& w = Need(sh, "with", at + "shuffle.");
    if (!w.is_array() || w.size() != 2) throw BadField{at + "shuffle.with: must list the two other racks of the rotation"};
    for (size_t k = 0; k < 2; ++k) {
      std::string f = at + "shuffle.with[" + std::to_string(k) + "]";
      int r = Int(w[k], f, 0, int(racks.size()) - 1);
      // The partners re-centre the bottles they receive in the same frame, after the rotation.
      if (r <= lv.shuffleRack) throw BadField{f + ": the rotated racks must come after shuffle.rack"};
      // The test on k comes first because shuffleWith is still empty in the first round.
      if (k == 1 && r == lv.shuffleWith[0]) throw BadField{f + ": the same rack twice"};
      lv.shuffleWith.push_back(r);
    }
    // This has to wait until all racks are parsed, since any of the three may carry locks.
    for (int r : {lv.shuffleRack, lv.shuffleWith[0], lv.shuffleWith[1]})
      if (!lv.racks[size_t(r)].locked.empty())
        throw BadField{at + "shuffle: rack " + std::to_string(r) + " holds locked bottles, which must not move"};
  }
  // Locks and the shuffle exist only with the newer racks, so an older level that uses either is
  // refused. shuffleRack is still -1 when the level has no shuffle.
  bool anyLocks = std::any_of(lv.racks.begin(), lv.racks.end(), [](auto& r) { return !r.locked.empty(); });
  if (!lv.newerRacks && (anyLocks || lv.shuffleRack >= 0))
    throw BadField{at + "rackVersion: locked bottles and the shuffle need RackManager2"};

  lv.wincount = Int(Need(l, "wincount", at), at + "wincount", 1, 8);
  int triples = 0;
  // The division is exact, because counts that are not multiples of three were refused above.
  for (auto& [kind, n] : counts) triples += n / kSlotsPerRack;
  // Newer racks clear once; older ones can clear again, but never more than the triples allow.
  int clearable = lv.newerRacks ? std::min(lv.ClearableRacks(), triples) : triples;
  // With 4 racks that can clear and 9 bottles there are 3 triples, so newer racks allow a wincount
  // of up to 3. The separate test for 0 is needed for older racks, whose limit comes from the
  // triples alone and would not notice that all racks are spare.
  if (lv.ClearableRacks() == 0 || lv.wincount > clearable)
    throw BadField{at + "wincount: " + std::to_string(lv.wincount) + " clears asked, but only " + std::to_string(clearable) +
              " racks can clear"};
  return lv;
}

std::vector<RackLevel> ReadRackLevels(const Json& root) {
  OnlyKnownKeys(root, {"levels"}, "");
  const Json& levels = Need(root, "levels", "");
  CheckLevelCount(levels);
  std::vector<RackLevel> out;
  std::set<std::string> names;
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string at = "levels[" + std::to_string(i) + "].";
    RackLevel lv = ParseLevel(levels[i], at);
    // The set keeps its own copy of the name, so moving lv into the list afterwards does not
    // disturb it. Names allow no leading zeros, so unique names also mean unique level numbers.
    if (!names.insert(lv.name).second) throw BadField{at + "name: \"" + lv.name + "\" is used twice"};
    out.push_back(std::move(lv));
  }
  return out;
}
}  // namespace

std::optional<std::vector<RackLevel>> ParseRackLevels(const std::string& text, const std::string& name,
                                                      std::string& error) {
  std::optional<std::vector<RackLevel>> out;
  // `out` is filled only if the whole list passes; one bad level rejects the file.
  if (!engine::ParseJsonData(text, name, [&](const Json& root) { out = ReadRackLevels(root); }, error))
    return std::nullopt;
  return out;
}

std::optional<std::vector<RackLevel>> LoadRackLevels(const std::string& path, std::string& error) {
  std::optional<std::vector<RackLevel>> out;
  if (!engine::ReadJsonDataFile(path, [&](const Json& root) { out = ReadRackLevels(root); }, error))
    return std::nullopt;
  return out;
}

std::vector<std::string> RackLevelNames(const std::string& path, std::string& error) {
  std::vector<std::string> names;
  bool ok = engine::ReadJsonDataFile(
      path,
      [&](const Json& root) {
        const Json& levels = Need(root, "levels", "");
        CheckLevelCount(levels);
        for (size_t i = 0; i < levels.size(); ++i) {
          std::string name;
          LevelNumber(levels[i], "levels[" + std::to_string(i) + "].", name);
          // Names gathered before a later level fails are dropped by the return below, so the
          // caller gets the full list or an empty one. Racks and repeated names are not looked at
          // here, so a file that passes may still be refused by LoadRackLevels.
          names.push_back(name);
        }
      },
      error);
  return ok ? names : std::vector<std::string>{};
}

// The pointer leads into the GameData object, which keeps ownership; callers must not delete it.
const std::vector<RackLevel>* GetRackLevels(std::string& error) {
  const GameData* d = GetGameData(error);
  return d ? &d->rackLevels : nullptr;
}

}  // namespace scenes
