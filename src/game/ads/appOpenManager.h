#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/ads/AdNetworks.h"

namespace game {

// Keeps one app-open ad loaded (at most four hours old) and shows it when asked.
class appOpenManager : public engine::Component {
  SP_COMPONENT(appOpenManager)
 public:
  using Clock = std::chrono::system_clock;
  static inline engine::Ref<appOpenManager> instance;
  // The UTC clock the freshness test reads; tests replace it.
  static inline std::function<Clock::time_point()> utcNow;

  bool TestAds = false;
  std::string Admob_App_Open;
  std::string TestUnitId;  // the fixed unit id for test ads (configuration)

  bool IsAdAvailable() const;
  void LoadAd();
  void ShowAdIfAvailable();
  void showAppOpen() { ShowAdIfAvailable(); }
  bool isShowingAdNow() const { return isShowingAd; }
  bool hasAd() const { return bool(ad); }

  void Start() override;
  // Shows the app-open ad when the player comes back to the game.
  void Update() override;

 private:
  int _resumesSeen = 0;
  void RegisterEventHandlers(const std::shared_ptr<adnet::AppOpenAd>& ad);
  static Clock::time_point Now();

  std::shared_ptr<adnet::AppOpenAd> ad;
  bool isShowingAd = false;
  Clock::time_point loadTime{};
};

}  // namespace game
