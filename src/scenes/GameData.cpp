#include "scenes/GameData.h"

#include <memory>

namespace scenes {

std::string DataPath(const std::string& file) { return std::string(SHELFPOP_SOURCE_DIR) + "/data/" + file; }

const GameData* GetGameData(std::string& error) {
  static std::unique_ptr<GameData> cached;
  static std::string cachedError;
  if (cached) return cached.get();
  if (!cachedError.empty()) {
    error = cachedError;
    return nullptr;
  }
  auto d = std::make_unique<GameData>();
  auto g = LoadGameplayData(DataPath("gameplay.json"), cachedError);
  if (!g) {
    error = cachedError;
    return nullptr;
  }
  d->gameplay = std::move(*g);
  cached = std::move(d);
  return cached.get();
}

}  // namespace scenes
