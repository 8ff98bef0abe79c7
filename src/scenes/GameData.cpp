/*
 * Loads the gameplay and rack-level files together and keeps the outcome for the process, success
 * or failure alike. The startup check and the gameplay scene share one getter, so whichever asks
 * first does the reading. A failure is kept as its text, so a mended file needs a restart.
 */
#include "scenes/GameData.h"

#include <cstdlib>
#include <memory>

#include "engine/DataFiles.h"
#include "platform/AppMain.h"
#include "scenes/Scenes.h"

namespace scenes {

void AddGameDataCheck() {
  // Bad data stops the program before the store is opened, so nothing is written.
  platform::AddStartupCheck([](std::string& error) { return GetGameData(error) != nullptr; });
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
  auto g = LoadGameplayData(engine::DataFile("gameplay.json"), cachedError);
  if (!g) {
    error = cachedError;
    return nullptr;
  }
  d->gameplay = std::move(*g);
  auto racks = LoadRackLevels(engine::DataFile("rack-levels.json"), cachedError);
  if (!racks) {
    error = cachedError;
    return nullptr;
  }
  d->rackLevels = std::move(*racks);
  // Stored only once both files have loaded, so a caller never gets half-filled data.
  cached = std::move(d);
  return cached.get();
}

}  // namespace scenes
