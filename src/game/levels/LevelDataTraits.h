/*
 * Writes a level grid out as JSON for reflection, one way only: FromText refuses all text.
 */
#pragma once
#include "engine/Reflect.h"
#include "game/levels/LevelData.h"

namespace engine {
// A grid dumps as rows of ids.
template <>
struct FieldTraits<game::LevelData> {
  static Json ToJson(const game::LevelData& d) {
    Json rows = Json::array();
    // Cells 1, 0, 4, 2 in a 2 by 2 grid give [[1,0],[4,2]].
    for (int r = 0; r < d.rows; ++r) {
      Json row = Json::array();
      for (int c = 0; c < d.columns; ++c) row.push_back(d.at(r, c));
      rows.push_back(std::move(row));
    }
    return rows;
  }
  static bool FromText(const std::string&, game::LevelData&) { return false; }
  static void Remap(game::LevelData&, const Remapper&) {}
};
}  // namespace engine
