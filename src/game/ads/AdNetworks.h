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
// (SetAdNetworkProvider); services/ads holds the simulated pair.
//
// The contract every implementation keeps:
// - Threads. The primary network calls back (load callbacks, every ad and banner event,
//   rewards) on a thread of its own, never inside the call that asked; the game hops back with
//   PostToMainThread before it touches anything of the world. The secondary network and the
//   consent service call back on the main thread, also never inside the asking call. The game
//   calls the secondary network and the consent service from the main thread only; the
//   primary network also from its own callbacks (a banner made and loaded there).
// - Answers. While the network lives, every load and every show is answered exactly once: a
//   load with an ad or an error (the primary may also answer with neither), a show with
//   closed or failed. A failure is an answer, never an exception, and never silence.
// - Ownership. The game owns what a load hands it (shared_ptr) and calls Destroy when done;
//   the network keeps its own reference only while an answer is due, so a destroyed or
//   dropped ad still gets its remaining events raised safely. Listeners and callbacks are kept
//   by the network until their last answer. The networks belong to the provider (the
//   simulated ones to the world they serve) and stay valid while that world lives.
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
// A show raises opened, impression and paid, then closed; or failed alone. Subscribe before
// Show: nothing is replayed.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  // True until the ad is shown (or fails to show) or destroyed: an ad shows once.
  virtual bool CanShowAd() const = 0;
  // Lets the network's resources go; a later Show fails. Safe from any thread, idempotent.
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

// Show: covers the game until closed. Shown while another full-screen ad is up, it fails
// ("another ad is showing") and stays unused, so it can be shown later.
class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};
class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};
// userEarnedReward runs at most once, on the network's thread, when the player has watched
// long enough; an ad closed early or failed never calls it. It may come before or after closed.
class RewardedAd : public FullScreenAd {
 public:
  virtual void Show(std::function<void(Reward)> userEarnedReward) = 0;
};
class RewardedInterstitialAd : public FullScreenAd {
 public:
  virtual void Show(std::function<void(Reward)> userEarnedReward) = 0;
};

enum class AdSize : int { Banner = 0, MediumRectangle = 1 };

// A strip at a screen position. LoadAd answers once with loaded or load-failed (network
// thread); a loaded view shows when Show is called and stays until Hide or Destroy. After
// Destroy the view must not be used again: drop the game's reference.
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

// A load's one answer, on the primary network's thread: an ad and no error, or no ad and an
// error (no fill, bad unit), or neither (the network had nothing to say).
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// The consent service of the primary network. Status: 0 unknown, 1 not required, 2 required,
// 3 obtained; debug geography: 0 disabled, 1 EEA, 2 not EEA. Every callback of the consent
// service runs on the main thread, once, after the call that asked has returned.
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
  // Asks for the player's consent status; ConsentStatus and IsConsentFormAvailable hold the
  // answer once done has run without an error.
  virtual void Update(ConsentRequestParameters params, std::function<void(std::optional<AdError>)> done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual int ConsentStatus() const = 0;
  // A form, or null and an error when none is available. The game owns the form it gets.
  virtual void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) = 0;
};

// The primary network: calls back on a thread of its own; PostToMainThread is its executor
// for work that must run on the game's main thread (at the next frame).
class PrimaryAdNetwork {
 public:
  virtual ~PrimaryAdNetwork() = default;
  // done runs once, on the network's thread, with every mediation adapter's state. Loads
  // asked before it has run are still answered.
  virtual void Initialize(std::function<void(InitializationStatus)> done) = 0;
  virtual void LoadInterstitial(const std::string& unit, AdRequest req, LoadCallback<InterstitialAd> done) = 0;
  virtual void LoadRewarded(const std::string& unit, AdRequest req, LoadCallback<RewardedAd> done) = 0;
  virtual void LoadRewardedInterstitial(const std::string& unit, AdRequest req,
                                        LoadCallback<RewardedInterstitialAd> done) = 0;
  virtual void LoadAppOpen(const std::string& unit, AdRequest req, LoadCallback<AppOpenAd> done) = 0;
  // A view that shows nothing until loaded and shown; the game owns it.
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition pos) = 0;
  // Runs fn on the main thread in the world's main-thread queue (this frame or the next);
  // callable from any thread. Work posted once the network has gone is dropped.
  virtual void PostToMainThread(std::function<void()> fn) = 0;
  // Lives as long as the network.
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

// Ads are kept per placement: a load adds one, a show uses one up. Shown with none loaded,
// or while another ad is up, a show fails (NotReady, AlreadyShowing) through its listener.
// A show answers start then complete (Completed or Skipped), or failure alone. Listeners may
// be null; the network keeps the ones it gets until their last answer.
class SecondaryAdNetwork {
 public:
  virtual ~SecondaryAdNetwork() = default;
  virtual void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<InitializationListener> l) = 0;
  virtual void Load(const std::string& placement) = 0;
  virtual void Load(const std::string& placement, std::shared_ptr<LoadListener> l) = 0;
  virtual void Show(const std::string& placement, std::shared_ptr<ShowListener> l) = 0;
};

// Borrowed: the provider owns both networks.
struct Networks {
  PrimaryAdNetwork* primary = nullptr;
  SecondaryAdNetwork* secondary = nullptr;
};

// The networks serving a world (null members when none is plugged in). Set once at start-up,
// before any world asks; read on the main thread.
using Provider = std::function<Networks(engine::World&)>;
void SetAdNetworkProvider(Provider p);
Networks NetworksFor(engine::World& w);
Networks CurrentNetworks();

}  // namespace game::adnet
