/*
 * Gives an ad test its own repeatable run. A test takes BaseConfig, changes single entries through
 * Unit or Placement, and passes the result to AdsWorld, which resets the shared statics, installs
 * the settings and only then builds the world and the manager. World time moves only through Step
 * and Wait, so a test decides how far requests and ads have got. The settings and statics belong
 * to the process, so two AdsWorld objects must not be alive together.
 */
#pragma once
// A world with the simulated networks at fixed latencies and a configured ad manager, stepped
// at a fixed frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Analytics.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/ads/LoadingAds.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "services/ads/SimAdNetworks.h"

namespace adstest {
using namespace engine;
using namespace game;
using services::AdsSimConfig;
using services::AdUnitSim;

// Twenty frames a second, so the 0.1 second latencies of BaseConfig last about two frames.
constexpr float kDt = 0.05f;

// Fills each field with the prefix and its own name, so Ids("a.") gives "a.Intersitial" and a
// request shows which record its id came from.
inline ZephADMobID Ids(const std::string& p) {
  ZephADMobID id;
  ZephADMobID::ForEachField([&](const char* n, std::string ZephADMobID::*m) { id.*m = p + n; });
  return id;
}

inline AdsSimConfig BaseConfig() {
  AdsSimConfig c;
  c.primaryInitLatency = 0.1;
  c.adapters = {{"SimMobileAdsAdapter", 1}};
  c.primaryDefaults.latency = 0.1;
  c.primaryDefaults.length = 1;
  c.primaryDefaults.paidValue = 250;
  c.secondaryInitLatency = 0.1;
  c.secondaryDefaults.latency = 0.1;
  c.secondaryDefaults.length = 1;
  c.consentStatus = 1;
  c.consentLatency = 0.1;
  c.consentLength = 0.5;
  return c;
}

// The settings of one unit or placement, starting from the defaults.
inline AdUnitSim& Unit(AdsSimConfig& c, const std::string& id) {
  // The defaults are copied only when the entry is new. Change them before the first call for an
  // id; a later call returns the same entry with its earlier edits.
  return c.units.try_emplace(id, c.primaryDefaults).first->second;
}
inline AdUnitSim& Placement(AdsSimConfig& c, const std::string& id) {
  return c.placements.try_emplace(id, c.secondaryDefaults).first->second;
}

// A fresh run of the ad framework, headless and online, over simulated networks with these
// settings: clocks, captures and the framework's statics back at their start.
inline void StartAdsRun(const AdsSimConfig& cfg) {
  Time::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  Analytics::Clear();
  App::headless = true;
  App::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  ZephAdmobAdsManager::ResetRunState();
  LoadingAds::Notify = nullptr;
  appOpenManager::instance = nullptr;
  appOpenManager::utcNow = nullptr;
  showAD::instance = nullptr;
  services::SimAdNetworks::UseConfig(cfg);
}

struct AdsWorld {
  std::unique_ptr<World> world;
  ZephAdmobAdsManager* m = nullptr;
  // These initialisers run before the constructor body, so they save the App values before
  // StartAdsRun overwrites them.
  bool oldHeadless = App::headless;
  NetworkReachability oldReach = App::internetReachability;

  explicit AdsWorld(const AdsSimConfig& cfg, bool testMode = false, bool makeManager = true) {
    StartAdsRun(cfg);
    world = std::make_unique<World>();
    // Leaves m null, for tests that build their own objects.
    if (!makeManager) return;
    world->Build([&] {
      GameObject* g = GameObject::Create("AdsManager");
      m = g->AddComponent<ZephAdmobAdsManager>();
      m->DisableDebugLogs = false;  // the tests read the diagnostic lines
      m->EnableTestModeAds = testMode;
      m->AndroidAdmob_Ads_ID = Ids("a.");
      m->TestAdmob_Ads_ID = Ids("t.");
      m->IosAndroid_Ads_ID = Ids("i.");
      m->banner1 = AdsHandler::AdPosition::Top;
      m->banner2 = AdsHandler::AdPosition::Bottom;
    });
  }
  ~AdsWorld() {
    // The world goes first, while the settings and statics it ran with are still in place.
    world.reset();
    services::SimAdNetworks::UseConfig(std::nullopt);
    App::headless = oldHeadless;
    App::internetReachability = oldReach;
    appOpenManager::utcNow = nullptr;
    ZephAdmobAdsManager::ResetRunState();
    Log::SetEcho(true);
  }
  services::SimAdNetworks& net() { return world->Get<services::SimAdNetworks>(); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world->Step(kDt);
  }
  // Rounds to the nearest frame. 0.3 divided by the float 0.05 comes out just under 6, and plain
  // truncation would step 5 frames.
  void Wait(double s) { Step(int(s / kDt + 0.5)); }
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : Analytics::Events()) out.push_back(e.event);
    return out;
  }
  static int CountEvent(const std::string& n) {
    auto e = Events();
    return int(std::count(e.begin(), e.end(), n));
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& l : Log::Snapshot()) out.push_back(l.text);
    return out;
  }
  static int CountLine(const std::string& n) {
    auto l = Lines();
    // Counts whole-line matches, so the text must include the "Zeph >> " prefix where there is
    // one.
    return int(std::count(l.begin(), l.end(), n));
  }
  // Index of the first line equal to n at or after `from`, or -1.
  static int LineAt(const std::string& n, int from = 0) {
    auto l = Lines();
    for (int i = from; i < int(l.size()); ++i)
      if (l[i] == n) return i;
    return -1;
  }
};

}  // namespace adstest
