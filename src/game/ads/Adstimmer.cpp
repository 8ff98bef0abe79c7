#include "game/ads/Adstimmer.h"

#include "game/ads/AdsHandler.h"

namespace game {

SP_DEFINE_COMPONENT(Adstimmer, engine::Component)
void Adstimmer::Reflect(engine::TypeBuilder<Adstimmer>&) {}

void Adstimmer::Start() { StartCoroutine(delycallads(24)); }

void Adstimmer::LoadInt() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->LoadInterstitialAd();
}

void Adstimmer::ShowInt() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowInterstitialAd();
}

engine::Routine Adstimmer::delycallads(float time) {
  co_await engine::Wait(time);
  LoadInt();
  co_await engine::Wait(5);
  ShowInt();
  StartCoroutine(delycallads(24));
}

}  // namespace game
