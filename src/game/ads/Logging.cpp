/*
 * Forwards diagnostics to engine::Log::Debug, reading the Logs switch anew for each message; true
 * means silent.
 */
#include "game/ads/Logging.h"

#include "engine/Log.h"
#include "game/ads/ZephAdmobAdsManager.h"

namespace game {

bool Logging::Silenced() { return ZephAdmobAdsManager::Logs; }

void Logging::Log(std::string_view message) {
  if (Silenced()) return;
  engine::Log::Debug(message);
}

}  // namespace game
