/*
 * Loads an app-open ad at start, shows it when the game is resumed outside a running countdown,
 * and requests the next one once a show closes or fails. LoadAd fills ad and loadTime through a
 * network callback; ShowAdIfAvailable attaches the handlers that later clear ad and call LoadAd
 * again. The callbacks hold a Ref and test it, since they can arrive after the component is gone.
 */
#include "game/ads/appOpenManager.h"

#include "engine/App.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/gameplay/Timer.h"
#include "game/racks/TimmerScript.h"

namespace game {
using engine::Log;

SP_DEFINE_COMPONENT(appOpenManager, engine::Component)
void appOpenManager::Reflect(engine::TypeBuilder<appOpenManager>& t) {
  t.Static("instance", &appOpenManager::instance)
      .Field("TestAds", &appOpenManager::TestAds)
      .Field("Admob_App_Open", &appOpenManager::Admob_App_Open)
      .Field("TestUnitId", &appOpenManager::TestUnitId)
      .Computed("ad", [](const appOpenManager& m) { return engine::Json(m.hasAd()); })
      .Computed("isShowingAd", [](const appOpenManager& m) { return engine::Json(m.isShowingAd); })
      .Computed("IsAdAvailable", [](const appOpenManager& m) { return engine::Json(m.IsAdAvailable()); });
  t.Op("LoadAd", &appOpenManager::LoadAd)
      .Op("ShowAdIfAvailable", &appOpenManager::ShowAdIfAvailable)
      .Op("showAppOpen", &appOpenManager::showAppOpen);
}

appOpenManager::Clock::time_point appOpenManager::Now() { return utcNow ? utcNow() : Clock::now(); }

void appOpenManager::Start() {
  if (instance) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  // Starts from the current count, so resumes before this point do not bring up an ad.
  _resumesSeen = engine::App::resumeCount;
  engine::DontDestroyOnLoad(gameObject());
  // Has to precede LoadAd, which reads Admob_App_Open for its request.
  if (TestAds) Admob_App_Open = TestUnitId;
  LoadAd();
}

bool appOpenManager::IsAdAvailable() const {
  if (!ad) return false;
  // Fractional hours: an ad loaded at 10:00 still counts at 13:59, but at 14:00 the difference is
  // exactly 4 and it is refused.
  double hours = std::chrono::duration<double, std::ratio<3600>>(Now() - loadTime).count();
  return hours < 4;
}

void appOpenManager::LoadAd() {
  Log::Debug("load");
  adnet::PrimaryAdNetwork* p = adnet::CurrentNetworks().primary;
  if (!p) return;
  engine::Ref<appOpenManager> self(this);
  p->LoadAppOpen(Admob_App_Open, adnet::AdRequest{},
                 [self](std::shared_ptr<adnet::AppOpenAd> loaded, std::optional<adnet::AdError> err) {
                   appOpenManager* m = self.get();
                   // A failed load leaves ad and loadTime as they were, so an earlier ad keeps its
                   // own age.
                   if (!m || err || !loaded) return;
                   m->ad = loaded;
                   Log::Debug("App open ad loaded");
                   m->loadTime = Now();
                 });
}

void appOpenManager::ShowAdIfAvailable() {
  Log::Debug("show");
  if (!IsAdAvailable() || isShowingAd) return;
  RegisterEventHandlers(ad);
  ad->Show();
}

void appOpenManager::RegisterEventHandlers(const std::shared_ptr<adnet::AppOpenAd>& a) {
  engine::Ref<appOpenManager> self(this);
  a->OnAdImpressionRecorded += [self] {
    Log::Debug("Displayed app open ad");
    // Set when the impression is recorded, not when Show is called.
    if (self) self->isShowingAd = true;
    Log::Debug("Recorded ad impression");
  };
  a->OnAdFullScreenContentClosed += [self] {
    Log::Debug("Closed app open ad");
    if (!self) return;
    // A shown ad is used up; dropping it makes IsAdAvailable false until the new load arrives.
    self->ad = nullptr;
    self->isShowingAd = false;
    self->LoadAd();
  };
  a->OnAdFullScreenContentFailed += [self](adnet::AdError) {
    if (!self) return;
    self->ad = nullptr;
    self->LoadAd();
  };
}

}  // namespace game

namespace game {
namespace {
// A level in play: its countdown counts (a time freeze is still play); paused by the shop,
// over, or at time-up it does not.
bool CountdownRunning() {
  for (Timer* t : engine::FindObjectsOfType<Timer>())
    if (t->enabled() && !t->timesUp && t->totalTime > 0) return true;
  for (TimmerScript* t : engine::FindObjectsOfType<TimmerScript>())
    if (t->enabled() && t->TimeUp && t->totalTime > 0) return true;
  return false;
}
}  // namespace

void appOpenManager::Update() {
  if (engine::App::resumeCount == _resumesSeen) return;
  // Taken before the countdown test, so a resume during a level is used up and not answered with
  // an ad after it. Several resumes between two updates, say 2 to 4, lead to one attempt.
  _resumesSeen = engine::App::resumeCount;
  // A player coming back to a level in play gets the level, not an ad over it.
  if (CountdownRunning()) return;
  ShowAdIfAvailable();
}
}  // namespace game
