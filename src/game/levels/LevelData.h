#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

// A level grid: row = box, column = slot of a box layer. 0 is an empty slot; v >= 1 is an
// item id (entry v of the gameplay manager's item pictures).
struct LevelData {
  int rows = 0;
  int columns = 0;
  std::vector<int32_t> cells;  // row-major

  LevelData() = default;
  LevelData(int r, int c) : rows(r), columns(c), cells(size_t(r > 0 && c > 0 ? r * c : 0), 0) {}
  int32_t& at(int r, int c) { return cells[size_t(r * columns + c)]; }
  int32_t at(int r, int c) const { return cells[size_t(r * columns + c)]; }
  bool empty() const { return cells.empty(); }
  bool operator==(const LevelData&) const = default;
};

}  // namespace game
