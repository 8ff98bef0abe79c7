#include "scenes/GameData.h"

#include <cstdlib>
#include <memory>

#include "platform/AppMain.h"

namespace scenes {

namespace {
// Bad data stops the program before the store is opened, so nothing is written.
const bool kChecked = [] {
  platform::AddStartupCheck([](std::string& error) { return GetGameData(error) != nullptr; });
  return true;
}();
}  // namespace

std::string DataPath(const std::string& file) {
  // SHELFPOP_DATA_DIR points a run at other data files (tests, modding); the repo's by default.
  const char* dir = std::getenv("SHELFPOP_DATA_DIR");
  return std::string(dir && *dir ? dir : SHELFPOP_SOURCE_DIR "/data") + "/" + file;
}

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
  auto racks = LoadRackLevels(DataPath("rack-levels.json"), cachedError);
  if (!racks) {
    error = cachedError;
    return nullptr;
  }
  d->rackLevels = std::move(*racks);
  cached = std::move(d);
  return cached.get();
}

}  // namespace scenes
