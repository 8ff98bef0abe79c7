/*
 * Turns the gameplay JSON into GameplayData and refuses data that breaks the rules of the boards.
 * ReadGameplay takes the level matrix first, because each board is then checked against the rows
 * for its difficulty types. Rules that span several boards, on the pools and on retries, come
 * last, when the whole list is known. The first broken rule throws a BadField with the path of the
 * field, and the two public functions then return nullopt.
 */
#include "scenes/data/BoardData.h"

#include <nlohmann/json.hpp>

#include "engine/DataFiles.h"

#include "scenes/data/JsonFields.h"
#include <set>

namespace scenes {
using game::LevelType;
using Json = nlohmann::json;

// Each shelf entry is its number of boxes, so shelves 3, 3, 2 give 8.
int BoardLayout::BoxCount() const {
  int n = 0;
  for (int s : shelves) n += s;
  return n;
}

namespace {
using fields::BadField;
using fields::Need;
using fields::Int;
using fields::Bool;
using fields::Num;
using fields::OnlyKnownKeys;
LevelType Type(const Json& v, const std::string& field) {
  LevelType t;
  // The string test guards `get`, which would throw json's own type error, without the field's
  // path, on a number or null.
  if (!v.is_string() || !game::ParseLevelType(v.get<std::string>(), t))
    throw BadField{field + ": must be one of EasyC1, EasyC2, MediumC1, MediumC2, HardC1, HardC2"};
  return t;
}

GameplayData ReadGameplay(const Json& root) {
  if (!root.is_object()) throw BadField{"the top level must be an object"};
  OnlyKnownKeys(root, {"comboDuration", "levelMatrix", "boards"}, "");
  GameplayData d;
  if (root.contains("comboDuration")) d.comboDuration = Num(root["comboDuration"], "comboDuration", 0.5f, 60);

  const Json& rows = Need(root, "levelMatrix", "");
  if (!rows.is_array() || rows.empty()) throw BadField{"levelMatrix: must be a non-empty list"};
  std::set<int> seenTypes;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string at = "levelMatrix[" + std::to_string(i) + "].";
    OnlyKnownKeys(rows[i], {"levelType", "numberOfBoxes", "uniqueItems"}, at);
    game::LevelGenerator::LevelMatrix m;
    m.levelType = Type(Need(rows[i], "levelType", at), at + "levelType");
    m.numberOfBoxes = Int(Need(rows[i], "numberOfBoxes", at), at + "numberOfBoxes", 1, 40);
    const Json& u = Need(rows[i], "uniqueItems", at);
    if (!u.is_array() || u.empty()) throw BadField{at + "uniqueItems: must be a non-empty list"};
    for (size_t k = 0; k < u.size(); ++k) {
      std::string f = at + "uniqueItems[" + std::to_string(k) + "]";
      // A layer needs a free box to move into, and ids come from 1 to 49.
      int v = Int(u[k], f, 1, 49);
      // The count must stay below numberOfBoxes: with 9 boxes, 8 kinds pass and 9 fail. A row with
      // numberOfBoxes 1 therefore always fails, since a kind count is at least 1, so 2 is the real
      // minimum.
      if (v >= m.numberOfBoxes) throw BadField{f + ": " + std::to_string(v) + " kinds leave no free box among " + std::to_string(m.numberOfBoxes)};
      m.uniqueItems.push_back(v);
    }
    // rowOf returns the first match, so a second row of the same type would never be looked at by
    // the board checks.
    if (!seenTypes.insert(int(m.levelType)).second) throw BadField{at + "levelType: a second row for the same type"};
    d.levelMatrix.push_back(std::move(m));
  }
  // The pointer leads into d.levelMatrix, so it holds only while that vector does not grow; all
  // rows are in by now.
  auto rowOf = [&](LevelType t) -> const game::LevelGenerator::LevelMatrix* {
    for (auto& m : d.levelMatrix)
      if (m.levelType == t) return &m;
    return nullptr;
  };

  const Json& boards = Need(root, "boards", "");
  if (!boards.is_array() || boards.empty()) throw BadField{"boards: must be a non-empty list"};
  std::set<std::string> names;
  for (size_t i = 0; i < boards.size(); ++i) {
    std::string at = "boards[" + std::to_string(i) + "].";
    const Json& b = boards[i];
    OnlyKnownKeys(b, {"name", "pool", "levelDifficulty", "useSecondLayer", "secondLayerDifficulty", "shelves", "time",
                      "fromLevel"},
                  at);
    BoardLayout l;
    const Json& n = Need(b, "name", at);
    if (!n.is_string() || n.get<std::string>().empty()) throw BadField{at + "name: must be a non-empty text"};
    l.name = n.get<std::string>();
    if (!names.insert(l.name).second) throw BadField{at + "name: \"" + l.name + "\" is used twice"};
    const Json& pool = Need(b, "pool", at);
    // A json value of another kind, such as a number, simply compares unequal and gets the same
    // message.
    if (pool != "easy" && pool != "main") throw BadField{at + "pool: must be \"easy\" or \"main\""};
    l.easyPool = pool == "easy";
    l.levelDifficulty = Type(Need(b, "levelDifficulty", at), at + "levelDifficulty");
    if (b.contains("useSecondLayer")) l.useSecondLayer = Bool(b["useSecondLayer"], at + "useSecondLayer");
    // The second difficulty is required only when the layer is on. With the layer off, the key is
    // still allowed but its value is neither read nor checked.
    if (l.useSecondLayer)
      l.secondLayerDifficulty = Type(Need(b, "secondLayerDifficulty", at), at + "secondLayerDifficulty");
    const Json& sh = Need(b, "shelves", at);
    if (!sh.is_array() || sh.empty() || sh.size() > 6) throw BadField{at + "shelves: must be a list of 1 to 6 shelves"};
    // Six shelves of three make 18 boxes at most, so a matrix row asking for more than 18 passes
    // its own check but fails any board that uses it.
    for (size_t k = 0; k < sh.size(); ++k) l.shelves.push_back(Int(sh[k], at + "shelves[" + std::to_string(k) + "]", 1, 3));
    if (b.contains("time")) l.time = Num(b["time"], at + "time", 10, 3600);
    if (b.contains("fromLevel")) l.fromLevel = Int(b["fromLevel"], at + "fromLevel", 1, 100000);
    auto check = [&](LevelType t, const char* field) {
      auto* m = rowOf(t);
      if (!m) throw BadField{at + field + ": no levelMatrix row for " + game::LevelTypeName(t)};
      // Spare boxes are fine, missing ones are not: 8 boxes fail a row that needs 9, while 9 or 10
      // pass.
      if (m->numberOfBoxes > l.BoxCount())
        throw BadField{at + "shelves: " + std::to_string(l.BoxCount()) + " boxes cannot hold the " +
                  std::to_string(m->numberOfBoxes) + " rows of " + game::LevelTypeName(t)};
    };
    // Both checks read `l`, so they must run before it is moved into the list below.
    check(l.levelDifficulty, "levelDifficulty");
    if (l.useSecondLayer) check(l.secondLayerDifficulty, "secondLayerDifficulty");
    d.boards.push_back(std::move(l));
  }
  bool anyEasy = false, anyMain = false, firstLevel = false;
  // The conditional picks one of the two flags itself, and the assignment sets it.
  for (auto& l : d.boards) (l.easyPool ? anyEasy : anyMain) = true;
  for (auto& l : d.boards) firstLevel |= l.easyPool && l.fromLevel <= 1;
  // This asks only when there is an easy board at all; an empty easy pool is left to the next line
  // and its clearer message.
  if (anyEasy && !firstLevel) throw BadField{"boards: no easy board opens at level 1 (fromLevel 1)"};
  if (!anyEasy || !anyMain) throw BadField{"boards: both the easy and the main pool need at least one board"};
  // A retry replays the kept grids on the first main-pool board of the same type, so that
  // board must exist and be laid out like every board of that type.
  for (size_t i = 0; i < d.boards.size(); ++i) {
    auto& l = d.boards[i];
    const BoardLayout* replay = nullptr;
    // The search takes the first main-pool board in file order, so moving boards in the file can
    // change which one serves as the model. For that board itself the comparison below is
    // trivially true.
    for (auto& m : d.boards)
      if (!m.easyPool && m.levelDifficulty == l.levelDifficulty) {
        replay = &m;
        break;
      }
    std::string at = "boards[" + std::to_string(i) + "]";
    if (!replay) throw BadField{at + ".levelDifficulty: no main-pool board of type " + std::string(game::LevelTypeName(l.levelDifficulty)) + " to replay a retry on"};
    // Shelves are compared one by one, not by total: 3, 3 and 2, 2, 2 both hold 6 boxes but do not
    // match. The second layer's difficulty is not compared.
    if (replay->shelves != l.shelves || replay->useSecondLayer != l.useSecondLayer)
      throw BadField{at + ".shelves: a retry replays on \"" + replay->name + "\", which is laid out differently"};
  }
  return d;
}
}  // namespace

std::optional<GameplayData> ParseGameplayData(const std::string& text, const std::string& name, std::string& error) {
  std::optional<GameplayData> d;
  // `d` is filled only when ReadGameplay returns, so a half-read result never reaches the caller.
  if (!engine::ParseJsonData(text, name, [&](const Json& root) { d = ReadGameplay(root); }, error)) return std::nullopt;
  return d;
}

std::optional<GameplayData> LoadGameplayData(const std::string& path, std::string& error) {
  std::optional<GameplayData> d;
  if (!engine::ReadJsonDataFile(path, [&](const Json& root) { d = ReadGameplay(root); }, error)) return std::nullopt;
  return d;
}

}  // namespace scenes
