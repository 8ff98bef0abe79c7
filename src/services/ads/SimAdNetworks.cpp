/*
 * Plays two ad networks and a consent service from a config: each load or show takes its unit's
 * next fill or outcome and queues the answer after the configured delay. The primary network
 * answers on a worker thread, the secondary one and the consent service on the main thread, both
 * timed by one clock. InputPhase advances that clock, lets the worker run what is due while the
 * main thread waits, runs due main-thread answers, then counts down the ad on screen. AfterFrame
 * brings the banner strips in line with their views. Services, ads and forms reach the shared Core
 * through weak pointers, so they do not keep it alive.
 */
#include "services/ads/SimAdNetworks.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string_view>

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace services {
using namespace game::adnet;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
// Process-wide, and copied by a SimAdNetworks when it is constructed: a later change does not
// reach a system that already exists. Being a function static, it is ready however early UseConfig
// is called.
std::optional<AdsSimConfig>& ConfigOverride() {
  static std::optional<AdsSimConfig> c;
  return c;
}

// The primary network's worker: tasks run in due order, and only while the main thread waits
// in Pump, which makes every answer land at a fixed frame.
class Worker {
 public:
  Worker() = default;
  ~Worker() { Stop(); }
  // May be called from either thread, including from inside a running task, because Loop lets go
  // of the lock while a task runs. The delay counts from the time of the last Pump, not from the
  // wall clock: after Pump(2.0), a delay of 1.0 is due at 3.0 and runs in the first Pump that
  // reaches it. Negative delays count as 0.
  void Post(double delay, std::function<void()> fn) {
    std::lock_guard lock(_mu);
    StartLocked();
    // The sequence number breaks ties, so tasks due at the same moment run in the order they were
    // posted. Show events rely on this: opened comes before earned, and earned before closed,
    // though each is posted with no delay.
    _tasks.emplace(std::make_pair(_now + std::max(0.0, delay), _seq++), std::move(fn));
  }
  // Blocks the main thread until nothing is due and no task is running. A task that posts another
  // with no delay has it run in this same call, so a chain of tasks that keeps posting at no delay
  // would hold the frame here.
  void Pump(double now) {
    std::unique_lock lock(_mu);
    _now = now;
    if (!DueLocked()) return;
    StartLocked();
    _pumping = true;
    _cv.notify_all();
    // Both halves are needed: while a task runs it has already left the map, so an empty map alone
    // would let the frame go on beside it. The wait releases the lock, which is what lets the
    // worker move.
    _idle.wait(lock, [&] { return !_busy && !DueLocked(); });
    _pumping = false;
  }
  double now() const {
    std::lock_guard lock(_mu);
    return _now;
  }
  // Starts the thread if need be, so that the id is a real one even before the first task is
  // posted.
  std::thread::id id() {
    std::lock_guard lock(_mu);
    StartLocked();
    return _thread.get_id();
  }
  // Can be called again: the second call finds nothing to join. Tasks still queued are dropped
  // without running. It must not be called from a task, as a thread cannot join itself.
  void Stop() {
    {
      std::lock_guard lock(_mu);
      _stop = true;
      _cv.notify_all();
    }
    if (_thread.joinable()) _thread.join();
    _tasks.clear();
  }

 private:
  // The caller holds the lock, as with StartLocked. The map is sorted by due time, so looking at
  // the first entry is enough. The tiny allowance absorbs rounding in a clock summed from frame
  // times: a sum of 0.9999999999 still counts as 1.0.
  bool DueLocked() const { return !_tasks.empty() && _tasks.begin()->first.first <= _now + 1e-9; }
  void StartLocked() {
    if (!_thread.joinable() && !_stop) _thread = std::thread([this] { Loop(); });
  }
  void Loop() {
    std::unique_lock lock(_mu);
    for (;;) {
      // Due is not enough: a task posted at no delay from the main thread is due at once, and
      // a worker just started (or woken spuriously) would run it beside the frame.
      _cv.wait(lock, [&] { return _stop || (_pumping && DueLocked()); });
      if (_stop) return;
      // The task is taken out of the map before the lock is released, since its own posts may
      // change the map while it runs.
      auto it = _tasks.begin();
      auto fn = std::move(it->second);
      _tasks.erase(it);
      _busy = true;
      lock.unlock();
      fn();
      // Frees the captures before the lock is taken again. They may hold the last reference to an
      // ad or a listener, and a destructor that posted a task would otherwise wait on a lock its
      // own thread holds.
      fn = nullptr;
      lock.lock();
      _busy = false;
      if (!DueLocked()) _idle.notify_all();
    }
  }
  mutable std::mutex _mu;
  std::condition_variable _cv, _idle;
  std::map<std::pair<double, uint64_t>, std::function<void()>> _tasks;
  uint64_t _seq = 0;
  double _now = 0;
  bool _busy = false, _stop = false;
  bool _pumping = false;  // the main thread waits in Pump: the only time tasks run
  std::thread _thread;
};

// A queued main-thread answer: at is on the same clock as the worker's tasks, and seq keeps
// answers with equal times in the order they were queued.
struct MainTask {
  double at;
  uint64_t seq;
  std::function<void()> fn;
};

Vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  // Reached when the value is none of those listed; it then sits at the bottom centre.
  return {0.5f, 0};
}

// Anchors and pivot share one point, so size is the real size and pos is the offset from that
// point of the parent. With anchor {0, 1} and pos {40, -40}, the rect's top left corner lies 40
// right of and 40 below the parent's.
GameObject* RectAt(GameObject* parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 pos = {0, 0}) {
  GameObject* g = GameObject::CreateUI(name, parent);
  auto& t = g->transform();
  t.anchorMin = t.anchorMax = t.pivot = anchor;
  t.sizeDelta = size;
  t.anchoredPosition = pos;
  return g;
}
// A null sprite name leaves the image without a sprite, as a flat block of colour. A sprite with
// borders is drawn sliced, so that its corners keep their shape at sizes as different as a tag and
// a whole card.
engine::Image* Block(GameObject* parent, const std::string& name, Vec2 size, Vec2 anchor, Color c, Vec2 pos = {0, 0},
                     const char* sprite = "panel") {
  auto* img = RectAt(parent, name, size, anchor, pos)->AddComponent<engine::Image>();
  img->sprite = sprite ? engine::Assets::FindSprite(sprite) : nullptr;
  if (img->sprite && (img->sprite->border[0] > 0 || img->sprite->border[2] > 0)) img->type = engine::Image::Type::Sliced;
  img->color = c;
  return img;
}
engine::Text* Words(GameObject* parent, const std::string& name, const std::string& text, float size, Color c, Vec2 box,
                    Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
  auto* t = RectAt(parent, name, box, anchor, pos)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = c;
  t->font = "Comfortaa-Bold";
  t->bestFit = true;
  // Words lie on top of buttons and must not take the touches meant for them.
  t->raycastTarget = false;
  return t;
}
}  // namespace

// --- shared state of one world's networks

struct SimAdNetworks::Core : std::enable_shared_from_this<SimAdNetworks::Core> {
  engine::World* world = nullptr;
  AdsSimConfig cfg;
  Worker worker;
  double clock = 0;  // main thread's copy of the network time

  // main-thread only
  std::vector<MainTask> mainTasks;
  uint64_t mainSeq = 0;
  engine::Ref<GameObject> canvas;
  // Set while an ad is up and empty otherwise, so it doubles as the flag FullScreenUp reads;
  // tickShown is set and cleared along with it. Its argument is ignored, because the overlay works
  // out from the time left whether the close was early.
  std::function<void(bool early)> closeShown;  // ends the overlay that is up
  std::function<void(double dt)> tickShown;     // counts it down, in real time
  // Kept apart from closeShown: a consent form that is up does not count as a full-screen ad, so
  // it does not make a show fail.
  std::function<void(bool consent)> chooseConsent;
  engine::Ref<GameObject> shownOverlay;
  // Weak, so the list does not keep a view alive once its owner lets it go; AfterFrame drops the
  // expired entries. Views may be made on the worker, so logMu guards this list too.
  std::vector<std::weak_ptr<class SimBanner>> banners;

  // any thread (requests come from the worker too, during the main thread's wait)
  mutable std::mutex logMu;
  std::vector<std::string> log;
  std::map<std::string, int> unitRequests, unitShows;

  // secondary network
  bool secondaryReady = false;
  std::map<std::string, int> secondaryLoaded;  // placement -> ads ready to show
  // consent
  int consentStatus = 1;
  int consentShows = 0;

  // One full-screen ad at a time, as on a phone: a show asked for while one is up fails.
  bool FullScreenUp() const { return bool(closeShown); }
  void Record(const std::string& line) {
    std::lock_guard lock(logMu);
    log.push_back(line);
  }
  // Returns how many times the key was counted before this call: 0, then 1, then 2. The value
  // picks the entry from a unit's fill or outcome list. Secondary placements carry the prefix
  // "secondary:", so a placement named like a primary unit keeps its own count.
  int NextIndex(std::map<std::string, int>& m, const std::string& key) {
    std::lock_guard lock(logMu);
    return m[key]++;
  }
  // Queues an answer for InputPhase on the main thread's clock. Call it on the main thread only,
  // as mainTasks has no lock.
  void OnMain(double delay, std::function<void()> fn) { mainTasks.push_back({clock + std::max(0.0, delay), mainSeq++, std::move(fn)}); }
  GameObject* Canvas();
  // An overlay for a shown ad; end(early) runs once when it goes.
  void ShowOverlay(const std::string& title, const std::string& unit, double length, bool endsEarly,
                   std::function<void()> countdownDone, std::function<void(bool early)> end);
  void ShowConsentDialog(std::function<void(bool consent)> choose);
};

// --- ad objects of the primary network

template <class Base>
class SimFullScreen : public Base, public std::enable_shared_from_this<SimFullScreen<Base>> {
 public:
  SimFullScreen(std::weak_ptr<SimAdNetworks::Core> core, std::string unit, std::string kind)
      : _core(std::move(core)), _kind(std::move(kind)) {
    this->_unit = std::move(unit);
  }
  bool CanShowAd() const override { return !_shown.load() && !_destroyed.load(); }
  // Only marks the ad as no longer showable. An overlay already on screen stays up and still sends
  // its events.
  void Destroy() override { _destroyed = true; }
  std::string GetResponseInfo() const override { return "sim-primary/" + _kind + "/" + this->_unit; }

 protected:
  // Call on the main thread, since the overlay is built in the scene before this returns. The
  // events go through the worker and so reach the listeners there, in a later Pump. The lambdas
  // hold self, which keeps the ad alive until its last event even if the caller drops it at once.
  void ShowAd(std::function<void(Reward)> earned) {
    auto core = _core.lock();
    if (!core) return;
    auto self = this->shared_from_this();
    core->Record("show " + this->_unit);
    if (!CanShowAd()) {
      core->worker.Post(0, [self] { self->OnAdFullScreenContentFailed.Raise(AdError{1, "The ad is no longer available."}); });
      return;
    }
    if (core->FullScreenUp()) {  // refused, not used up: it can still be shown later
      core->Record("refused " + this->_unit);
      core->worker.Post(0, [self] { self->OnAdFullScreenContentFailed.Raise(AdError{3, "Another full-screen ad is showing."}); });
      return;
    }
    const AdUnitSim& u = core->cfg.Unit(this->_unit);
    // Counted after both refusals, so a refused show does not use up an entry of the outcome list.
    // With outcomes Failed then Closed, the unit's first accepted show fails and the second one,
    // on a newly loaded ad, plays.
    auto outcome = u.OutcomeFor(core->NextIndex(core->unitShows, this->_unit));
    _shown = true;  // shown or failed, an ad is used up
    if (outcome == AdUnitSim::Outcome::Failed) {
      core->worker.Post(0, [self] { self->OnAdFullScreenContentFailed.Raise(AdError{2, "The ad could not be shown."}); });
      return;
    }
    AdValue paid{u.paidValue, u.currency};
    core->worker.Post(0, [self, paid] {
      self->OnAdFullScreenContentOpened.Raise();
      self->OnAdImpressionRecorded.Raise();
      self->OnAdPaid.Raise(paid);
    });
    std::weak_ptr<SimAdNetworks::Core> weak = core;
    // Runs when the countdown reaches zero, not when the ad is closed, so closing early earns
    // nothing. It holds a weak pointer, as the overlay that keeps it may outlast Core.
    auto countdownDone = [weak, self, earned] {
      if (auto c = weak.lock(); c && earned) c->worker.Post(0, [earned] { earned(Reward{1, "reward"}); });
    };
    auto end = [weak, self](bool) {
      if (auto c = weak.lock()) c->worker.Post(0, [self] { self->OnAdFullScreenContentClosed.Raise(); });
    };
    core->ShowOverlay(_kind == "rewarded" || _kind == "rewarded interstitial" ? "Test ad · rewarded" : "Test ad",
                      this->_unit, u.length, outcome == AdUnitSim::Outcome::ClosedEarly, countdownDone, end);
  }

 private:
  std::weak_ptr<SimAdNetworks::Core> _core;
  std::string _kind;
  std::atomic<bool> _shown{false}, _destroyed{false};
};

class SimInterstitial : public SimFullScreen<InterstitialAd> {
 public:
  using SimFullScreen::SimFullScreen;
  void Show() override { ShowAd(nullptr); }
};
class SimAppOpen : public SimFullScreen<AppOpenAd> {
 public:
  using SimFullScreen::SimFullScreen;
  void Show() override { ShowAd(nullptr); }
};
class SimRewarded : public SimFullScreen<RewardedAd> {
 public:
  using SimFullScreen::SimFullScreen;
  void Show(std::function<void(Reward)> r) override { ShowAd(r ? r : [](Reward) {}); }
};
class SimRewardedInterstitial : public SimFullScreen<RewardedInterstitialAd> {
 public:
  using SimFullScreen::SimFullScreen;
  void Show(std::function<void(Reward)> r) override { ShowAd(r ? r : [](Reward) {}); }
};

// Banner views keep their state in plain fields (they may be made and loaded on the worker);
// the strip on screen follows that state after every frame, on the main thread.
class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(std::weak_ptr<SimAdNetworks::Core> core, std::string unit, AdSize size, AdPosition pos)
      : core(std::move(core)), unit(std::move(unit)), size(size), pos(pos) {}
  // May run on the worker. The fill is picked now, while the answer comes after the unit's
  // latency. Fill::Nothing is reported as a failed load here, unlike for full-screen ads. A failed
  // load leaves loaded as it was, so a strip already showing stays.
  void LoadAd(AdRequest) override {
    auto c = core.lock();
    if (!c) return;
    Check();
    c->Record("banner.load " + unit);
    const AdUnitSim& u = c->cfg.Unit(unit);
    auto fill = u.FillFor(c->NextIndex(c->unitRequests, unit));
    auto self = shared_from_this();
    c->worker.Post(u.latency, [self, fill] {
      if (fill == AdUnitSim::Fill::Ad) {
        self->loaded = true;
        self->OnBannerAdLoaded.Raise();
      } else {
        self->OnBannerAdLoadFailed.Raise(AdError{3, "No fill."});
      }
    });
  }
  void Hide() override { visible = false; }
  void Show() override {
    Check();
    visible = true;
  }
  void SetPosition(AdPosition p) override {
    Check();
    pos = p;
  }
  void Destroy() override { destroyed = true; }
  std::string GetResponseInfo() const override { return loaded ? "sim-primary/banner/" + unit : std::string(); }

  void Check() const {
    if (destroyed) throw std::runtime_error("the banner view was destroyed");
  }

  std::weak_ptr<SimAdNetworks::Core> core;
  std::string unit;
  AdSize size;
  AdPosition pos;
  // A view starts hidden: its strip appears once it is both loaded and shown, in whichever order.
  // impressed keeps the impression and paid events to one per view, however often it is loaded
  // again.
  std::atomic<bool> loaded{false}, visible{false}, destroyed{false}, impressed{false};
  engine::Ref<GameObject> strip;
  engine::Ref<engine::Text> label;
};

// --- the three services

class SimPrimary : public PrimaryAdNetwork, public ConsentService {
 public:
  explicit SimPrimary(std::weak_ptr<SimAdNetworks::Core> c) : _core(std::move(c)) {}

  // The answer comes on the worker once the init latency has passed. The adapter list is built at
  // the time of the call and travels with the task.
  void Initialize(std::function<void(InitializationStatus)> done) override {
    auto c = _core.lock();
    if (!c) return;
    c->Record("initialize");
    InitializationStatus st;
    for (auto& [name, state] : c->cfg.adapters)
      st.adapters.push_back({name, AdapterStatus{AdapterState(state), state ? "Ready" : "Not ready"}});
    c->worker.Post(c->cfg.primaryInitLatency, [done, st] { done(st); });
  }
  // The fill is picked at the time of the request, so the list follows the order of requests even
  // when latencies make answers overtake each other. The callback runs on the worker with an ad,
  // with an error, or, for Fill::Nothing, with neither, so a caller has to allow for both being
  // empty.
  template <class Ad>
  void Load(const char* kind, const std::string& unit, LoadCallback<Ad> done) {
    auto c = _core.lock();
    if (!c) return;
    c->Record(std::string(kind) + " " + unit);
    const AdUnitSim& u = c->cfg.Unit(unit);
    auto fill = u.FillFor(c->NextIndex(c->unitRequests, unit));
    std::shared_ptr<Ad> ad;
    if (fill == AdUnitSim::Fill::Ad) ad = std::make_shared<Ad>(_core, unit, kind);
    c->worker.Post(u.latency, [done, ad, fill] {
      if (fill == AdUnitSim::Fill::Ad)
        done(ad, std::nullopt);
      else if (fill == AdUnitSim::Fill::NoFill)
        done(nullptr, AdError{3, "No fill."});
      else
        done(nullptr, std::nullopt);
    });
  }
  // The lambda turns the pointer to the simulated ad into one to its public base, as the two
  // callback types differ. The other full-screen kinds do the same.
  void LoadInterstitial(const std::string& unit, AdRequest, LoadCallback<InterstitialAd> done) override {
    Load<SimInterstitial>("interstitial", unit, [done](std::shared_ptr<SimInterstitial> a, std::optional<AdError> e) { done(a, e); });
  }
  void LoadRewarded(const std::string& unit, AdRequest, LoadCallback<RewardedAd> done) override {
    Load<SimRewarded>("rewarded", unit, [done](std::shared_ptr<SimRewarded> a, std::optional<AdError> e) { done(a, e); });
  }
  void LoadRewardedInterstitial(const std::string& unit, AdRequest, LoadCallback<RewardedInterstitialAd> done) override {
    Load<SimRewardedInterstitial>("rewarded interstitial", unit,
                                  [done](std::shared_ptr<SimRewardedInterstitial> a, std::optional<AdError> e) { done(a, e); });
  }
  void LoadAppOpen(const std::string& unit, AdRequest, LoadCallback<AppOpenAd> done) override {
    Load<SimAppOpen>("appOpen", unit, [done](std::shared_ptr<SimAppOpen> a, std::optional<AdError> e) { done(a, e); });
  }
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition pos) override {
    auto c = _core.lock();
    auto v = std::make_shared<SimBanner>(_core, unit, size, pos);
    if (c) {
      c->Record("banner.create " + unit);
      std::lock_guard lock(c->logMu);  // views may be made on the worker
      c->banners.push_back(v);
    }
    return v;
  }
  // The way back for the primary network's callbacks, which run on the worker: fn is handed to the
  // world to run.
  void PostToMainThread(std::function<void()> fn) override {
    if (auto c = _core.lock()) c->world->Post(std::move(fn));
  }
  ConsentService& Consent() override { return *this; }

  // consent service (answers on the main thread)
  void Update(ConsentRequestParameters, std::function<void(std::optional<AdError>)> done) override {
    auto c = _core.lock();
    if (!c) return;
    c->Record("consent.update");
    c->OnMain(c->cfg.consentLatency, [done] { done(std::nullopt); });
  }
  bool IsConsentFormAvailable() const override {
    auto c = _core.lock();
    return c && c->cfg.consentFormAvailable;
  }
  int ConsentStatus() const override {
    auto c = _core.lock();
    return c ? c->consentStatus : 0;
  }
  // Defined below, because it makes a SimConsentForm and that class has to be complete first.
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) override;

 private:
  std::weak_ptr<SimAdNetworks::Core> _core;
};

class SimConsentForm : public ConsentForm {
 public:
  explicit SimConsentForm(std::weak_ptr<SimAdNetworks::Core> c) : _core(std::move(c)) {}
  void Show(std::function<void(std::optional<AdError>)> onDismissed) override {
    auto c = _core.lock();
    if (!c) return;
    c->Record("consent.show");
    std::weak_ptr<SimAdNetworks::Core> weak = _core;
    c->ShowConsentDialog([weak, onDismissed](bool consent) {
      auto core = weak.lock();
      if (!core) return;
      // Choosing to manage leaves the status as it was, so a status of 2 stays 2 and the form can
      // be asked for again. The status is set before onDismissed is queued, so the callback
      // already reads the new value.
      if (consent) core->consentStatus = 3;
      core->OnMain(0, [onDismissed] { onDismissed(std::nullopt); });
    });
  }

 private:
  std::weak_ptr<SimAdNetworks::Core> _core;
};

void SimPrimary::LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) {
  auto c = _core.lock();
  if (!c) return;
  c->Record("consent.form");
  auto form = std::make_shared<SimConsentForm>(_core);
  if (!c->cfg.consentFormAvailable) {
    c->OnMain(c->cfg.consentLatency, [done] { done(nullptr, AdError{4, "No consent form is available."}); });
    return;
  }
  c->OnMain(c->cfg.consentLatency, [done, form] { done(form, std::nullopt); });
}

class SimSecondary : public SecondaryAdNetwork {
 public:
  explicit SimSecondary(std::weak_ptr<SimAdNetworks::Core> c) : _core(std::move(c)) {}
  void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<InitializationListener> l) override {
    auto c = _core.lock();
    if (!c) return;
    c->Record(std::string("secondary.init ") + gameId + (testMode ? " test" : ""));
    std::weak_ptr<SimAdNetworks::Core> weak = _core;
    // An empty game id fails whatever the config says, and gets its own error, InvalidArgument,
    // instead of InternalError.
    bool ok = c->cfg.secondaryInitOk && !gameId.empty();
    c->OnMain(c->cfg.secondaryInitLatency, [weak, l, ok, empty = gameId.empty()] {
      auto core = weak.lock();
      if (!core || !l) return;
      if (ok) {
        core->secondaryReady = true;
        l->OnInitializationComplete();
      } else {
        l->OnInitializationFailed(empty ? InitializationError::InvalidArgument : InitializationError::InternalError,
                                  empty ? "The game id is empty." : "The network could not start.");
      }
    });
  }
  void Load(const std::string& placement) override { Load(placement, nullptr); }
  void Load(const std::string& placement, std::shared_ptr<LoadListener> l) override {
    auto c = _core.lock();
    if (!c) return;
    c->Record("secondary.load " + placement);
    const AdUnitSim& u = c->cfg.Placement(placement);
    auto fill = u.FillFor(c->NextIndex(c->unitRequests, "secondary:" + placement));
    std::weak_ptr<SimAdNetworks::Core> weak = _core;
    c->OnMain(u.latency, [weak, l, placement, fill] {
      auto core = weak.lock();
      if (!core) return;
      // Readiness is checked when the answer falls due, not when the load is asked for. With both
      // calls made at time 0 and an init latency of 0.5, a load with latency 1.0 succeeds, while
      // one with latency 0.2 fails as not initialised.
      if (!core->secondaryReady) {
        if (l) l->OnFailedToLoad(placement, LoadError::NotInitialized, "The network is not initialised.");
      } else if (fill == AdUnitSim::Fill::Ad) {
        // Loads add up: two filled loads allow two shows of the placement.
        ++core->secondaryLoaded[placement];
        if (l) l->OnAdLoaded(placement);
      } else if (l) {
        l->OnFailedToLoad(placement, LoadError::NoFill, "No fill.");
      }
    });
  }
  // Checked in order: another ad up, nothing loaded, then the configured outcome. The first two
  // use up neither a loaded ad nor an outcome entry; a Failed outcome uses up both. Call on the
  // main thread.
  void Show(const std::string& placement, std::shared_ptr<ShowListener> l) override {
    auto c = _core.lock();
    if (!c) return;
    c->Record("secondary.show " + placement);
    std::weak_ptr<SimAdNetworks::Core> weak = _core;
    if (c->FullScreenUp()) {
      c->Record("secondary.refused " + placement);
      c->OnMain(0, [l, placement] {
        if (l) l->OnShowFailure(placement, ShowError::AlreadyShowing, "Another ad is showing.");
      });
      return;
    }
    if (c->secondaryLoaded[placement] <= 0) {
      c->OnMain(0, [l, placement] {
        if (l) l->OnShowFailure(placement, ShowError::NotReady, "No ad is ready for this placement.");
      });
      return;
    }
    --c->secondaryLoaded[placement];
    const AdUnitSim& u = c->cfg.Placement(placement);
    auto outcome = u.OutcomeFor(c->NextIndex(c->unitShows, "secondary:" + placement));
    if (outcome == AdUnitSim::Outcome::Failed) {
      c->OnMain(0, [l, placement] {
        if (l) l->OnShowFailure(placement, ShowError::VideoPlayerError, "The video could not be played.");
      });
      return;
    }
    // Queued before the overlay exists, so its sequence number puts the start ahead of the
    // completion.
    c->OnMain(0, [l, placement] {
      if (l) l->OnShowStart(placement);
    });
    c->ShowOverlay("Test ad", placement, u.length, outcome == AdUnitSim::Outcome::ClosedEarly, nullptr,
                   [weak, l, placement](bool early) {
                     if (auto core = weak.lock())
                       core->OnMain(0, [l, placement, early] {
                         if (l) l->OnShowComplete(placement, early ? ShowCompletionState::Skipped : ShowCompletionState::Completed);
                       });
                   });
  }

 private:
  std::weak_ptr<SimAdNetworks::Core> _core;
};

// --- overlays

namespace {
// Counts a shown ad down in real time; headless it also closes it when its time is up.
class SimAdOverlay : public engine::Component {
  SP_COMPONENT(SimAdOverlay)
 public:
  double remaining = 5;
  double autoCloseAt = 5;  // seconds after the start, headless
  double elapsed = 0;
  bool done = false;
  engine::Ref<engine::Text> countdown;
  std::function<void()> onCountdownDone;
  std::function<void(bool early)> onEnd;

  // Run by the networks' system, which keeps going while the app it covers is suspended.
  void Tick(double dt) {
    if (done) return;
    elapsed += dt;
    remaining = std::max(0.0, remaining - dt);
    // Rounds up, so the badge shows the second still running: 4.2 reads 5. The small subtraction
    // keeps rounding noise just above 3 from reading 4.
    if (countdown) countdown->text = remaining > 0 ? std::to_string(int(std::ceil(remaining - 1e-9))) : "×";
    if (remaining <= 0 && onCountdownDone) {
      // Moved out and cleared before the call, so that it runs once even though later ticks also
      // find the time at zero.
      auto f = std::move(onCountdownDone);
      onCountdownDone = nullptr;
      f();
    }
    if (engine::App::headless && elapsed >= autoCloseAt - 1e-9) End();
  }
  // The close button, PressClose and the headless timer all end here, and done lets the first one
  // win. Time left makes the close early. The callback below matters for an ad closed before any
  // tick ran: with length 0 nothing is left, so it still counts as watched.
  void End() {
    if (done) return;
    done = true;
    bool early = remaining > 1e-9;
    if (onCountdownDone && !early) {
      auto f = std::move(onCountdownDone);
      onCountdownDone = nullptr;
      f();
    }
    engine::Destroy(gameObject());
    if (onEnd) onEnd(early);
  }
};
SP_DEFINE_COMPONENT(SimAdOverlay, engine::Component)
void SimAdOverlay::Reflect(engine::TypeBuilder<SimAdOverlay>& t) {
  t.Field("remaining", &SimAdOverlay::remaining).Field("elapsed", &SimAdOverlay::elapsed);
  t.Op("End", &SimAdOverlay::End);
}

// The consent dialog; headless it answers by itself after `length` seconds.
class SimConsentDialog : public engine::Component {
  SP_COMPONENT(SimConsentDialog)
 public:
  double length = 2, elapsed = 0;
  bool headlessConsent = true, done = false;
  std::function<void(bool)> choose;
  // Uses the ordinary Update, unlike the ad overlay, because the consent form does not suspend the
  // app.
  void Update() override {
    elapsed += engine::Time::unscaledDeltaTime;
    if (engine::App::headless && elapsed >= length - 1e-9) Choose(headlessConsent);
  }
  void Choose(bool consent) {
    if (done) return;
    done = true;
    engine::Destroy(gameObject());
    if (choose) choose(consent);
  }
  void Consent() { Choose(true); }
  void Manage() { Choose(false); }
};
SP_DEFINE_COMPONENT(SimConsentDialog, engine::Component)
void SimConsentDialog::Reflect(engine::TypeBuilder<SimConsentDialog>& t) {
  // The dialog's buttons are bound to these operations by name, so a name changed here has to
  // change in ShowConsentDialog as well.
  t.Op("Consent", &SimConsentDialog::Consent).Op("Manage", &SimConsentDialog::Manage);
}

constexpr int kOverlayOrder = 30000;
const Color kDim = Color::RGB8(20, 22, 40, 235);
const Color kCard = Color::RGB8(255, 255, 255);
const Color kInk = Color::RGB8(58, 64, 110);
const Color kTag = Color::RGB8(255, 196, 40);
}  // namespace

// One canvas serves the overlays, the consent dialog and the banners. It outlives scene loads, and
// is built again on the next use if it was destroyed.
GameObject* SimAdNetworks::Core::Canvas() {
  if (canvas) return canvas.get();
  GameObject* g = GameObject::CreateUI("AdNetworkCanvas");
  auto* c = g->AddComponent<engine::Canvas>();
  c->sortingOrder = kOverlayOrder;
  auto* s = g->AddComponent<engine::CanvasScaler>();
  s->matchWidthOrHeight = 0.5f;
  engine::DontDestroyOnLoad(g);
  canvas = g;
  return g;
}

void SimAdNetworks::Core::ShowOverlay(const std::string& title, const std::string& unit, double length, bool endsEarly,
                                      std::function<void()> countdownDone, std::function<void(bool)> end) {
  GameObject* root = Canvas();
  GameObject* o = GameObject::CreateUI("AdOverlay", root);
  o->transform().Stretch();
  auto* dim = o->AddComponent<engine::Image>();
  dim->color = kDim;  // a full-screen ad takes every touch
  auto* ov = o->AddComponent<SimAdOverlay>();
  ov->remaining = length;
  // ClosedEarly takes effect through the headless timer: an ad of length 5 closes at 2.5 with 2.5
  // seconds left, which End reports as early. With a window, the button decides when it closes.
  ov->autoCloseAt = endsEarly ? length / 2 : length;
  ov->onCountdownDone = std::move(countdownDone);
  engine::Ref<SimAdOverlay> ref(ov);
  auto prevEnd = std::move(end);
  std::weak_ptr<Core> weak = shared_from_this();
  // The shared state is cleared before the ad's own end callback runs. A listener told that the ad
  // has closed therefore finds no full-screen ad up, and can show the next one straight away.
  ov->onEnd = [weak, prevEnd](bool early) {
    if (auto c = weak.lock()) {
      c->closeShown = nullptr;
      c->tickShown = nullptr;
      c->world->SetSuspended(false);
    }
    if (prevEnd) prevEnd(early);
  };
  GameObject* card = Block(o, "Card", {900, 1300}, {0.5f, 0.5f}, kCard)->gameObject();
  GameObject* tag = Block(card, "Tag", {300, 90}, {0, 1}, kTag, {40, -40}, "panel")->gameObject();
  Words(tag, "TagText", "AD", 48, kInk, {260, 80}, {0, 0});
  Words(card, "Title", title, 96, kInk, {800, 150}, {0, 300});
  Words(card, "Unit", unit, 40, Color::RGB8(80, 86, 130), {800, 80}, {0, 160});
  Block(card, "Screen", {780, 440}, {0.5f, 0.5f}, Color::RGB8(172, 206, 255), {0, -160}, nullptr);
  Words(card, "Hint", "Simulated network — no real ad", 36, Color::RGB8(80, 86, 130), {780, 60}, {0, -440});
  auto* badge = Block(card, "Countdown", {130, 130}, {1, 1}, Color::RGB8(58, 64, 110), {-30, -30}, "badge");
  ov->countdown = Words(badge->gameObject(), "Seconds", std::to_string(int(std::ceil(length))), 64, kCard, {110, 110}, {0, 0});
  auto* btn = badge->gameObject()->AddComponent<engine::Button>();
  btn->onClick.AddListener([ref] {
    if (ref) ref->End();
  });
  shownOverlay = o;
  closeShown = [ref](bool) {
    if (ref) ref->End();
  };
  tickShown = [ref](double dt) {
    if (ref) ref->Tick(dt);
  };
  // The ad's own screen covers the app, and the phone's system suspends the app under it.
  world->SetSuspended(true);
}

void SimAdNetworks::Core::ShowConsentDialog(std::function<void(bool)> choose) {
  GameObject* root = Canvas();
  GameObject* o = GameObject::CreateUI("ConsentDialog", root);
  o->transform().Stretch();
  auto* dim = o->AddComponent<engine::Image>();
  dim->color = Color::RGB8(20, 22, 40, 180);
  auto* d = o->AddComponent<SimConsentDialog>();
  d->length = cfg.consentLength;
  const auto& ch = cfg.consentChoices;
  // With choices "manage", "consent", the first showing answers false, the second true, and the
  // third again takes index min(2, 1) = 1. The list needs at least one entry, as size() - 1 wraps
  // round on an empty one.
  d->headlessConsent = ch[std::min<size_t>(size_t(consentShows), ch.size() - 1)] == "consent";
  ++consentShows;
  std::weak_ptr<Core> weak = shared_from_this();
  d->choose = [weak, choose](bool consent) {
    // Cleared first, so showing() is already false when the form's own callback runs.
    if (auto c = weak.lock()) c->chooseConsent = nullptr;
    choose(consent);
  };
  engine::Ref<SimConsentDialog> ref(d);
  chooseConsent = [ref](bool consent) {
    if (ref) ref->Choose(consent);
  };
  auto* card = Block(o, "Card", {920, 1000}, {0.5f, 0.5f}, kCard)->gameObject();
  Words(card, "Title", "Your privacy", 84, kInk, {800, 130}, {0, 340});
  Words(card, "Body",
        "This game and its ad partners use data from your device to show ads that fit you and to measure them.",
        42, Color::RGB8(90, 96, 140), {780, 300}, {0, 110});
  auto* yes = Block(card, "Consent", {700, 150}, {0.5f, 0.5f}, Color::RGB8(90, 200, 120), {0, -160}, "button");
  Words(yes->gameObject(), "Label", "Consent", 56, kInk, {640, 120}, {0, 0});
  yes->gameObject()->AddComponent<engine::Button>()->onClick.AddBinding(d, "Consent");
  auto* manage = Block(card, "Manage", {700, 130}, {0.5f, 0.5f}, Color::RGB8(230, 232, 245), {0, -340}, "button");
  Words(manage->gameObject(), "Label", "Manage options", 48, kInk, {640, 110}, {0, 0});
  manage->gameObject()->AddComponent<engine::Button>()->onClick.AddBinding(d, "Manage");
}

// --- the system

SimAdNetworks::SimAdNetworks() : _core(std::make_shared<Core>()) {
  // Tied to the world that is current during construction, which is the one suspended under an ad
  // and posted to by PostToMainThread.
  _core->world = &engine::World::Current();
  if (ConfigOverride()) {
    _core->cfg = *ConfigOverride();
  } else {
    std::string err;
    if (!AdsSimConfig::Load(AdsSimConfig::DefaultPath(), _core->cfg, err)) {
      engine::Log::Error("ads: " + err + "; the simulated networks serve nothing");
      // Starts from a fresh config, dropping anything Load had filled in before it failed, and
      // then makes no fill the default for both networks.
      _core->cfg = AdsSimConfig{};
      _core->cfg.primaryDefaults.fill = {AdUnitSim::Fill::NoFill};
      _core->cfg.secondaryDefaults.fill = {AdUnitSim::Fill::NoFill};
    }
  }
  // Core keeps its own copy because the player's answer changes it, while the config stays as
  // loaded.
  _core->consentStatus = _core->cfg.consentStatus;
  if (_core->cfg.reachability) engine::App::internetReachability = engine::NetworkReachability(*_core->cfg.reachability);
}

SimAdNetworks::~SimAdNetworks() { _core->worker.Stop(); }


// Set it before the system is made. Passing nullopt goes back to reading the file.
void SimAdNetworks::UseConfig(std::optional<AdsSimConfig> c) { ConfigOverride() = std::move(c); }

// Makes both services on first use and hands out plain pointers. This object owns them, so they
// are valid only as long as it lives.
game::adnet::Networks SimAdNetworks::networks() {
  if (!_primary) {
    _primary = std::make_unique<SimPrimary>(_core);
    _secondary = std::make_unique<SimSecondary>(_core);
  }
  return {_primary.get(), _secondary.get()};
}

const AdsSimConfig& SimAdNetworks::config() const { return _core->cfg; }
std::thread::id SimAdNetworks::workerThread() const { return _core->worker.id(); }

// Returns a copy taken under the lock, since requests made on the worker add lines too.
std::vector<std::string> SimAdNetworks::requests() const {
  std::lock_guard lock(_core->logMu);
  return _core->log;
}
int SimAdNetworks::CountRequests(const std::string& line) const {
  auto r = requests();
  return int(std::count(r.begin(), r.end(), line));
}
bool SimAdNetworks::showing() const { return bool(_core->closeShown) || bool(_core->chooseConsent); }
bool SimAdNetworks::adShowing() const { return _core->FullScreenUp(); }
void SimAdNetworks::PressClose() {
  // Calls a copy, because closing clears closeShown while the call is still running. ChooseConsent
  // and the tick in InputPhase copy for the same reason.
  if (auto f = _core->closeShown) f(true);
}
void SimAdNetworks::ChooseConsent(bool consent) {
  if (auto f = _core->chooseConsent) f(consent);
}

// Unscaled time keeps answers coming when the game's time scale is 0. The worker goes first, so
// its due callbacks have finished before main-thread answers run. What the tick at the end posts
// waits for the next frame's Pump.
void SimAdNetworks::InputPhase() {
  Core& c = *_core;
  c.clock += engine::Time::unscaledDeltaTime;
  c.worker.Pump(c.clock);
  // Main-thread answers that are due, in order; answers may queue more.
  for (;;) {
    auto it = std::min_element(c.mainTasks.begin(), c.mainTasks.end(), [](const MainTask& a, const MainTask& b) {
      return a.at < b.at || (a.at == b.at && a.seq < b.seq);
    });
    if (it == c.mainTasks.end() || it->at > c.clock + 1e-9) break;
    auto fn = std::move(it->fn);
    // Erased before the call, because the answer may queue another and so move the vector's
    // contents. One queued with no delay is due at once and runs in this same loop.
    c.mainTasks.erase(it);
    fn();
  }
  if (c.closeShown && !c.shownOverlay) {
    // Its screen went without closing (destroyed from outside): the app must not stay covered.
    c.closeShown = nullptr;
    c.tickShown = nullptr;
    c.world->SetSuspended(false);
  }
  if (auto tick = c.tickShown) tick(engine::Time::unscaledDeltaTime);
}

void SimAdNetworks::AfterFrame() {
  Core& c = *_core;
  // Runs every frame: the list's room is kept, its handles let go at the end.
  thread_local std::vector<std::shared_ptr<SimBanner>> live;
  live.clear();
  {
    // The views are copied out under the lock and drawn after it is released. The shared pointers
    // keep each view alive through the loop.
    std::lock_guard lock(c.logMu);
    std::erase_if(c.banners, [](const std::weak_ptr<SimBanner>& w) { return w.expired(); });
    for (auto& w : c.banners)
      if (auto b = w.lock()) live.push_back(b);
  }
  for (auto& b : live) {
    // A view without an ad draws nothing, as a real one does: no empty frame, no "loading".
    bool show = b->visible && b->loaded && !b->destroyed;
    // The strip is made the first time the view has something to show; after that it is switched
    // on and off.
    if (!b->strip) {
      if (!show) continue;
      bool big = b->size == AdSize::MediumRectangle;
      Vec2 size = big ? Vec2{760, 633} : Vec2{810, 126};
      auto* img = Block(c.Canvas(), "Banner " + b->unit, size, {0.5f, 0}, Color::RGB8(255, 255, 255, 245));
      b->strip = img->gameObject();
      // Under whatever full-screen ad or form is up, as a phone draws its banners.
      b->strip->SetAsFirstSibling();
      GameObject* tag = Block(img->gameObject(), "Tag", {110, 56}, {0, 1}, kTag, {8, -8}, nullptr)->gameObject();
      Words(tag, "Ad", "AD", 34, kInk, {100, 50}, {0, 0});
      // A unit id is long: it wraps under the words rather than shrinking past readable.
      b->label = Words(img->gameObject(), "Text", "", big ? 52 : 30, kInk, {size.x - 150, size.y - 12}, {40, 0});
    }
    GameObject* g = b->strip.get();
    g->SetActive(show);
    if (!show) continue;
    Vec2 a = AnchorOf(b->pos);
    auto& t = g->transform();
    t.anchorMin = t.anchorMax = t.pivot = a;
    // A small margin keeps a strip off the very edge, as phones' safe areas do.
    t.anchoredPosition = {0, a.y == 0 ? 12.f : a.y == 1 ? -12.f : 0.f};
    if (b->label) {
      // Made again only when it differs, so a frame showing a banner allocates nothing here.
      constexpr std::string_view kCaption = "Test banner · ";
      std::string& text = b->label->text;
      // Together the three tests mean the text is equal: its length is the sum of both parts, its
      // start is the caption and its end is the unit. No temporary string is needed to find that
      // out.
      if (text.size() != kCaption.size() + b->unit.size() || !text.starts_with(kCaption) || !text.ends_with(b->unit))
        text = std::string(kCaption) + b->unit;
    }
    if (b->loaded && !b->impressed) {
      b->impressed = true;
      const AdUnitSim& u = c.cfg.Unit(b->unit);
      AdValue paid{u.paidValue, u.currency};
      // The events are raised on the worker, like the primary network's other answers, in the next
      // frame's Pump. The task holds the view, so they arrive even if its owner lets it go.
      c.worker.Post(0, [b, paid] {
        b->OnAdImpressionRecorded.Raise();
        b->OnAdPaid.Raise(paid);
      });
    }
  }
  live.clear();
}

void SimAdNetworks::Install() {
  // Call before the game first asks for its networks. Each world is served by its own
  // SimAdNetworks, so clocks, logs and loaded ads are not shared between worlds.
  game::adnet::SetAdNetworkProvider([](engine::World& w) { return w.Get<SimAdNetworks>().networks(); });
}

}  // namespace services
