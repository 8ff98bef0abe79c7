#include "game/crosspromo/cpManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Web.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(cpManager, Component)
void cpManager::Reflect(TypeBuilder<cpManager>& t) {
  t.Static("instance", &cpManager::instance)
      .Field("_links", &cpManager::_links)
      .Field("isAdBackendCall", &cpManager::isAdBackendCall)
      .Field("AdsStatusLink", &cpManager::AdsStatusLink)
      .Field("getAdsStatus", &cpManager::getAdsStatus)
      .Field("bannerAdLink", &cpManager::bannerAdLink)
      .Field("getBannerStatus", &cpManager::getBannerStatus)
      .Field("AdsVersionID", &cpManager::AdsVersionID)
      .Field("versionID", &cpManager::versionID);
}

bool ParseFloatText(const std::string& text, float& out) {
  size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return false;
  size_t b = text.find_last_not_of(" \t\r\n");
  std::string s = text.substr(a, b - a + 1);
  // Plain decimal numbers only: no hex, no inf or nan words.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void cpManager::Awake() {
  if (!instance)
    instance = this;
  else if (instance.get() != this)
    Destroy(gameObject());
  DontDestroyOnLoad(gameObject());
}

void cpManager::Start() {
  // A duplicate waits for its destruction at the end of the frame; it fetches nothing.
  if (instance.get() != this) return;
  StartCoroutine(GetTexture());
  StartCoroutine(GetText());
  if (isAdBackendCall) {
    StartCoroutine(checkAdsStatus());
    StartCoroutine(checkBannerAds());
    float v;
    if (!ParseFloatText(App::version, v)) {
      Log::Error("cpManager: the version text '" + App::version + "' is not a number");
      return;
    }
    versionID = v;
  }
}

// The requests are polled once a frame. (A capturing predicate handed to WaitUntil is not
// used here: g++ 12 destroys the temporaries of such a co_await twice.)
Routine cpManager::GetTexture() {
  for (size_t i = 0; i < _links.size(); ++i) {
    auto req = Web::GetTexture(_links[i].ImageUrl);
    while (!req->isDone()) co_await NextFrame();
    // A body that is no picture gives no texture; the entry keeps what it had.
    if (i < _links.size() && !req->isNetworkError() && req->texture()) _links[i].CpTexture = req->texture();
  }
}

Routine cpManager::GetText() {
  for (size_t i = 0; i < _links.size(); ++i) {
    auto req = Web::Get(_links[i].TextUrl);
    while (!req->isDone()) co_await NextFrame();
    if (i < _links.size() && !req->isNetworkError()) {
      Log::Debug(req->text());
      _links[i].Link = req->text();
    }
  }
}

Routine cpManager::checkAdsStatus() {
  auto req = Web::Get(AdsStatusLink);
  while (!req->isDone()) co_await NextFrame();
  Log::Debug(req->text());
  getAdsStatus = req->text();
  float v;
  if (!ParseFloatText(getAdsStatus, v)) {
    Log::Error("cpManager: the ads status '" + getAdsStatus + "' is not a number");
    co_return;
  }
  AdsVersionID = v;
}

Routine cpManager::checkBannerAds() {
  auto req = Web::Get(bannerAdLink);
  while (!req->isDone()) co_await NextFrame();
  Log::Debug(req->text());
  getBannerStatus = req->text();
}

}  // namespace game

namespace engine {
Json FieldTraits<game::cpManager::Links>::ToJson(const game::cpManager::Links& l) {
  return Json{{"name", l.name},
              {"TextUrl", l.TextUrl},
              {"ImageUrl", l.ImageUrl},
              {"Link", l.Link},
              {"CpTexture", FieldTraits<std::shared_ptr<Texture>>::ToJson(l.CpTexture)}};
}
}  // namespace engine
