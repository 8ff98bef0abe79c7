/*
 * Builds a shuffled grid of item ids for a level type. GenerateLevel looks up the type's row in
 * levelMatrix, picks one of its uniqueItems as the number of distinct ids, checks that this number
 * can be drawn and placed, and stores the settings in the component's fields. RandomlyFillGrid
 * then reads those fields, so they must be set before it runs: it draws the ids, writes one grid
 * row per id and shuffles all cells. A refused request leaves its reason in lastError and the log.
 */
#include "game/levels/LevelGenerator.h"

#include <algorithm>
#include <random>

#include "engine/App.h"
#include "engine/Log.h"
#include "game/levels/LevelDataTraits.h"
#include "engine/Random.h"

namespace engine {
// Lets the reflection code handle levelMatrix rows. They can be written as JSON, with the type as
// its number, but FromText refuses text and leaves the target unchanged. This must stand before
// Reflect, which uses it.
template <>
struct FieldTraits<game::LevelGenerator::LevelMatrix> {
  static Json ToJson(const game::LevelGenerator::LevelMatrix& m) {
    return Json{{"levelType", int(m.levelType)}, {"numberOfBoxes", m.numberOfBoxes}, {"uniqueItems", m.uniqueItems}};
  }
  static bool FromText(const std::string&, game::LevelGenerator::LevelMatrix&) { return false; }
  static void Remap(game::LevelGenerator::LevelMatrix&, const Remapper&) {}
};
}  // namespace engine

namespace game {

SP_DEFINE_COMPONENT(LevelGenerator, engine::Component)
void LevelGenerator::Reflect(engine::TypeBuilder<LevelGenerator>& t) {
  t.Field("levelMatrix", &LevelGenerator::levelMatrix)
      .Field("_itemGrid", &LevelGenerator::_itemGrid)
      .Field("_randomNumbers", &LevelGenerator::_randomNumbers)
      .Field("rows", &LevelGenerator::rows)
      .Field("columns", &LevelGenerator::columns)
      .Field("uniqueElementsToFill", &LevelGenerator::uniqueElementsToFill)
      .Field("maxItemsBucket", &LevelGenerator::maxItemsBucket)
      .Field("generateSubGrid", &LevelGenerator::generateSubGrid)
      .Field("subGridType", &LevelGenerator::subGridType)
      .Field("_subGrid", &LevelGenerator::_subGrid)
      .Field("_subGridRandomNumbers", &LevelGenerator::_subGridRandomNumbers);
}

void LevelGenerator::Start() { _randomNumbers.clear(); }

// The first matching row wins when a type is listed twice. The pointer goes into levelMatrix, so
// it is good only until that vector changes.
const LevelGenerator::LevelMatrix* LevelGenerator::GetSpecificLevel(LevelType levelType) const {
  for (auto& m : levelMatrix)
    if (m.levelType == levelType) return &m;
  return nullptr;
}

// Every check comes before the first assignment to the grid fields, so a refused call leaves the
// previous _itemGrid and its settings as they were; only lastError changes.
std::optional<LevelData> LevelGenerator::GenerateLevel(LevelType levelType, int maxItemToRandomise) {
  lastError.clear();
  auto fail = [&](std::string why) -> std::optional<LevelData> {
    lastError = std::move(why);
    engine::Log::Error("LevelGenerator: " + lastError);
    return std::nullopt;
  };
  const LevelMatrix* m = GetSpecificLevel(levelType);
  if (!m) return fail(std::string("no configuration row for level type ") + LevelTypeName(levelType));
  if (m->uniqueItems.empty())
    return fail(std::string("the configuration row of ") + LevelTypeName(levelType) + " has no uniqueItems");
  int pick = engine::Random::Range(0, int(m->uniqueItems.size()));
  int count = m->uniqueItems[size_t(pick)];
  // Requests that could never be drawn or could not fit are refused up front instead of
  // drawing forever or writing past the grid.
  if (count > 50) {
    try {
      // Called only for its exception, whose text becomes the reason; with a count above 50 it
      // throws before drawing.
      GenerateUniqueNumbers(count);
    } catch (const std::invalid_argument& e) {
      return fail(e.what());
    }
  }
  if (count > m->numberOfBoxes)
    return fail(std::to_string(count) + " distinct items do not fit into " + std::to_string(m->numberOfBoxes) +
                " boxes of " + LevelTypeName(levelType));
  // Ids start at 1, so a bucket of 10 offers 1 to 9: a count of 9 passes and 10 is refused. For a
  // bucket of 0 the limit is held at 0.
  if (count > std::max(0, maxItemToRandomise - 1))
    return fail(std::to_string(count) + " distinct items cannot be drawn from ids 1 to " +
                std::to_string(maxItemToRandomise - 1));
  if (columns <= 0) return fail("columns must be positive");
  rows = m->numberOfBoxes;
  uniqueElementsToFill = std::max(0, count);
  maxItemsBucket = maxItemToRandomise;
  // A new grid each time, so no cells of an earlier level remain. With 5 boxes, 3 columns and 3
  // ids, 9 of the 15 cells get an id and the other 6 stay as constructed.
  _itemGrid = LevelData(rows, columns);
  RandomlyFillGrid();
  return _itemGrid;
}

// Draws by rejection: 0 and ids already taken are thrown away and drawn again, so the result is
// distinct ids from 1 to maxItemsBucket - 1 in draw order. The seed is the current millisecond,
// not the engine's random source. A count of zero or less, or a bucket of 1 or less, gives an
// empty list.
std::vector<int> LevelGenerator::GenerateUniqueNumbers(int count) {
  std::mt19937 rng{unsigned(engine::App::NowMillisecond())};
  if (count > 50) throw std::invalid_argument("Count cannot be greater than 50 for a 0-49 unique number range.");
  std::vector<int> out;
  if (count <= 0 || maxItemsBucket <= 1) return out;
  // With a bucket of 10, a count of 12 becomes 9, the number of distinct ids there are.
  count = std::min(count, maxItemsBucket - 1);  // never draw forever
  std::uniform_int_distribution<int> draw(0, maxItemsBucket - 1);
  while (int(out.size()) < count) {
    int v = draw(rng);
    if (v == 0 || std::find(out.begin(), out.end(), v) != out.end()) continue;
    out.push_back(v);
  }
  return out;
}

void LevelGenerator::RandomlyFillGrid() {
  _randomNumbers = GenerateUniqueNumbers(uniqueElementsToFill);
  for (size_t i = 0; i < _randomNumbers.size() && int(i) < _itemGrid.rows; ++i)
    for (int c = 0; c < _itemGrid.columns; ++c) _itemGrid.at(int(i), c) = _randomNumbers[i];
  Randomize(_itemGrid);
}

void LevelGenerator::Randomize(LevelData& grid) {
  int n = grid.rows * grid.columns;
  // A second generator of its own; seeded from the engine's source so --seed repeats it.
  std::mt19937 rng{uint32_t(engine::Random::Engine()())};
  // Fisher-Yates shuffle: cell k swaps with a random cell from k to the end, possibly itself, and
  // is then final. Cells move but none is lost, so each id keeps its number of copies. Grids of 0
  // or 1 cells skip the loop.
  for (int k = 0; k + 1 < n; ++k) {
    int r = std::uniform_int_distribution<int>(k, n - 1)(rng);
    std::swap(grid.cells[size_t(k)], grid.cells[size_t(r)]);
  }
}

}  // namespace game
