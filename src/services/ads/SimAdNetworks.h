#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/World.h"
#include "game/ads/AdNetworks.h"
#include "services/ads/AdsSimConfig.h"

namespace services {

// The simulated ad networks of one world: test doubles of the two SDKs the ad framework drives.
//
// The primary network answers on a worker thread of its own. Its clock is the world's real
// time: at the start of every frame it advances and the main thread waits while the worker
// delivers everything now due, so runs repeat exactly and nothing the worker touches is ever
// touched by the main thread at the same time. Work it hands back through PostToMainThread runs
// later in that frame. The secondary network and the consent service answer on the main thread.
//
// A shown full-screen ad is an overlay on a canvas of its own above every scene ("Test ad",
// the unit, a countdown and a close button); banners are strips at their positions. Headless,
// shows end by themselves after their simulated length. While one is up the world is
// suspended, as a phone suspends the app under an ad, and every other show fails.
class SimAdNetworks : public engine::WorldSystem {
 public:
  SimAdNetworks();
  ~SimAdNetworks() override;

  // Settings for networks made from now on (tests); nullopt: read the file (--ads-config or the
  // packaged data/ads-sim.json).
  static void UseConfig(std::optional<AdsSimConfig> c);
  // Installs the provider that hands these networks to the game's ad framework.
  static void Install();

  game::adnet::Networks networks();
  const AdsSimConfig& config() const;
  std::thread::id workerThread() const;
  // Every request the game made, in order: "interstitial <unit>", "rewarded <unit>",
  // "rewardedInterstitial <unit>", "appOpen <unit>", "banner <unit>", "secondary.load <id>",
  // "secondary.show <id>", "consent.form" ...; a show refused because another full-screen ad
  // is up adds "refused <unit>" or "secondary.refused <id>".
  std::vector<std::string> requests() const;
  int CountRequests(const std::string& line) const;
  bool showing() const;  // a full-screen ad or the consent form is up
  bool adShowing() const;  // a full-screen ad is up (the app under it is suspended)
  // Ends what is shown as its close button would (early when its countdown still runs).
  void PressClose();
  // The consent form's two choices, as its buttons would.
  void ChooseConsent(bool consent);

  void InputPhase() override;
  void AfterFrame() override;
  // The networks' own screens run while the app under them is suspended.
  bool RunsWhileSuspended() const override { return true; }

  struct Core;

 private:
  std::shared_ptr<Core> _core;
  std::unique_ptr<game::adnet::PrimaryAdNetwork> _primary;
  std::unique_ptr<game::adnet::SecondaryAdNetwork> _secondary;
};

}  // namespace services
