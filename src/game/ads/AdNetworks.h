#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdsHandler.h"

namespace engine {
class World;
}

// What the ad framework needs of the ad networks. The game codes against these classes only;
// the networks themselves live outside the game and are plugged in at start-up
// (SetAdNetworkProvider).
namespace game::adnet {

using AdPosition = AdsHandler::AdPosition;

// A multicast event as a network exposes it: handlers run in subscription order, and a
// handler subscribed twice runs twice.
template <class... A>
class AdEvent {
 public:
  void operator+=(std::function<void(A...)> fn) { _handlers.push_back(std::move(fn)); }
  void Raise(A... a) const {
    auto copy = _handlers;  // a handler may subscribe more
    for (auto& h : copy)
      if (h) h(a...);
  }
  size_t size() const { return _handlers.size(); }
  void Clear() { _handlers.clear(); }

 private:
  std::vector<std::function<void(A...)>> _handlers;
};

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return message; }
};

struct AdValue {
  int64_t Value = 0;
  std::string CurrencyCode;
};

struct Reward {
  double Amount = 0;
  std::string Type;
};

// A new plain request: no extras.
struct AdRequest {};

enum class AdapterState : int { NotReady = 0, Ready = 1 };
struct AdapterStatus {
  AdapterState InitializationState = AdapterState::NotReady;
  std::string Description;
};
// The adapter map in the network's own enumeration order.
struct InitializationStatus {
  std::vector<std::pair<std::string, AdapterStatus>> adapters;
  const std::vector<std::pair<std::string, AdapterStatus>>& getAdapterStatusMap() const { return adapters; }
};

// The six events every full-screen ad of the primary network raises, on the network's thread.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual std::string GetResponseInfo() const = 0;  // empty when the network has none
  const std::string& unitId() const { return _unit; }

  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<AdError> OnAdFullScreenContentFailed;

 protected:
  std::string _unit;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};
class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};
class RewardedAd : public FullScreenAd {
 public:
  virtual void Show(std::function<void(Reward)> userEarnedReward) = 0;
};
class RewardedInterstitialAd : public FullScreenAd {
 public:
  virtual void Show(std::function<void(Reward)> userEarnedReward) = 0;
};

enum class AdSize : int { Banner = 0, MediumRectangle = 1 };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(AdRequest request) = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void SetPosition(AdPosition pos) = 0;
  virtual void Destroy() = 0;
  virtual std::string GetResponseInfo() const = 0;

  AdEvent<> OnBannerAdLoaded;
  AdEvent<AdError> OnBannerAdLoadFailed;
  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
};

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// The consent service of the primary network. Status: 0 unknown, 1 not required, 2 required,
// 3 obtained; debug geography: 0 disabled, 1 EEA, 2 not EEA.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  virtual void Show(std::function<void(std::optional<AdError>)> onDismissed) = 0;
};
struct ConsentDebugSettings {
  int DebugGeography = 0;
  std::vector<std::string> TestDeviceHashedIds;
};
struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  adnet::ConsentDebugSettings DebugSettings;
};
class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void Update(ConsentRequestParameters params, std::function<void(std::optional<AdError>)> done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual int ConsentStatus() const = 0;
  virtual void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) = 0;
};

// The primary network: calls back on a thread of its own; PostToMainThread is its executor
// for work that must run on the game's main thread (at the next frame).
class PrimaryAdNetwork {
 public:
  virtual ~PrimaryAdNetwork() = default;
  virtual void Initialize(std::function<void(InitializationStatus)> done) = 0;
  virtual void LoadInterstitial(const std::string& unit, AdRequest req, LoadCallback<InterstitialAd> done) = 0;
  virtual void LoadRewarded(const std::string& unit, AdRequest req, LoadCallback<RewardedAd> done) = 0;
  virtual void LoadRewardedInterstitial(const std::string& unit, AdRequest req,
                                        LoadCallback<RewardedInterstitialAd> done) = 0;
  virtual void LoadAppOpen(const std::string& unit, AdRequest req, LoadCallback<AppOpenAd> done) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition pos) = 0;
  virtual void PostToMainThread(std::function<void()> fn) = 0;
  virtual ConsentService& Consent() = 0;
};

// The secondary network calls its listeners on the main thread.
enum class InitializationError : int { InternalError = 0, InvalidArgument = 1 };
enum class LoadError : int { NotInitialized = 0, InternalError = 1, InvalidArgument = 2, NoFill = 3, Timeout = 4 };
enum class ShowError : int { NotInitialized = 0, NotReady = 1, VideoPlayerError = 2, InvalidArgument = 3, AlreadyShowing = 4, InternalError = 5 };
enum class ShowCompletionState : int { Completed = 0, Skipped = 1, Unknown = 2 };
std::string ToString(InitializationError e);
std::string ToString(LoadError e);
std::string ToString(ShowError e);

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};
class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void OnAdLoaded(const std::string& placement) = 0;
  virtual void OnFailedToLoad(const std::string& placement, LoadError error, const std::string& message) = 0;
};
class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void OnShowFailure(const std::string& placement, ShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placement) = 0;
  virtual void OnShowClick(const std::string& placement) = 0;
  virtual void OnShowComplete(const std::string& placement, ShowCompletionState state) = 0;
};

class SecondaryAdNetwork {
 public:
  virtual ~SecondaryAdNetwork() = default;
  virtual void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<InitializationListener> l) = 0;
  virtual void Load(const std::string& placement) = 0;
  virtual void Load(const std::string& placement, std::shared_ptr<LoadListener> l) = 0;
  virtual void Show(const std::string& placement, std::shared_ptr<ShowListener> l) = 0;
};

struct Networks {
  PrimaryAdNetwork* primary = nullptr;
  SecondaryAdNetwork* secondary = nullptr;
};

// The networks serving a world (null members when none is plugged in).
using Provider = std::function<Networks(engine::World&)>;
void SetAdNetworkProvider(Provider p);
Networks NetworksFor(engine::World& w);
Networks CurrentNetworks();

}  // namespace game::adnet
