#pragma once
#include <string>

#include "game/ads/AdsHandler.h"
#include "game/ads/ZephADMobID.h"

namespace scenes {

// The ad configuration of the run objects (data/ad-ids.json): the three id records, the test
// and log switches, the two small banners' positions and the app-open unit.
struct AdIdsData {
  bool DisableDebugLogs = true;
  bool EnableTestModeAds = false;
  game::AdsHandler::AdPosition banner1 = game::AdsHandler::AdPosition::Top;
  game::AdsHandler::AdPosition banner2 = game::AdsHandler::AdPosition::Top;
  game::ZephADMobID AndroidAdmob_Ads_ID, IosAndroid_Ads_ID, TestAdmob_Ads_ID;
  bool appOpenTestAds = false;
  std::string Admob_App_Open, appOpenTestUnitId;
};

// Reads and checks the file; on failure returns false with one line naming file, field and
// problem.
bool ParseAdIds(const std::string& text, const std::string& fileName, AdIdsData& out, std::string& error);
bool LoadAdIds(const std::string& path, AdIdsData& out, std::string& error);
std::string AdIdsPath();

}  // namespace scenes
