#include "game/ads/Adstimmer.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/ads/AdsHandler.h"

namespace game {

SP_DEFINE_COMPONENT(Adstimmer, engine::Component)
void Adstimmer::Reflect(engine::TypeBuilder<Adstimmer>& t) { t.Field("panels", &Adstimmer::panels); }

void Adstimmer::Start() { StartCoroutine(delycallads(24)); }

void Adstimmer::LoadInt() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->LoadInterstitialAd();
}

void Adstimmer::ShowInt() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowInterstitialAd();
}

bool Adstimmer::PanelOpen() const {
  for (const auto& p : panels)
    if (p && p->activeInHierarchy()) return true;
  return false;
}

engine::Routine Adstimmer::delycallads(float time) {
  using engine::Time;
  double from = Time::time;
  // Game time stands still under a full-screen ad, so the moment the app came back is the
  // game time of that ad's close.
  auto lastAdClosed = [] { return engine::World::Current().resumedAt(); };
  auto panelsClosed = [this] { return !PanelOpen(); };
  for (;;) {
    from = std::max(from, lastAdClosed());
    if (Time::time < from + time - 1e-6) {
      co_await engine::Wait(from + time - Time::time);
      continue;
    }
    LoadInt();
    co_await engine::Wait(5);
    if (PanelOpen()) co_await engine::WaitUntil(panelsClosed);
    if (lastAdClosed() <= from) break;  // no other ad came and went meanwhile
  }
  ShowInt();
  StartCoroutine(delycallads(24));
}

}  // namespace game
