/*
 * Downloads the pictures and links of the promotion entries, and the two ad status texts when
 * isAdBackendCall is set. Awake settles which manager is the instance, and Start launches the
 * downloads only for that one. Each routine polls its request once a frame and stores the result
 * in the entries or status fields. Entry downloads go through Fetch, which shares requests by kind
 * and address, while the status texts are requested directly.
 */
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

// Accepts a whole text that is one finite number, with blanks around it allowed: " 1.5 " gives
// 1.5, while "1.2.3" fails because strtof stops at the second dot. On failure out is left
// untouched.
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
  // strtof sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure. "1e99" is too large for a float and is refused this way.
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
    // A version such as "1.4" is stored, but "1.4.2" is no single number and leaves versionID as
    // it was.
    if (!ParseFloatText(App::version, v)) {
      Log::Error("cpManager: the version text '" + App::version + "' is not a number");
      return;
    }
    versionID = v;
  }
}

// Returns the request already made for this kind and address, running or finished, or starts one.
// A tile and the manager asking for the same picture therefore share one download.
std::shared_ptr<WebRequest> cpManager::Fetch(const std::string& url, WebRequest::Kind kind) {
  // A reference into the map, so the assignment below also stores the new request.
  auto& req = _fetches[{kind, url}];
  if (!req) req = kind == WebRequest::Kind::Texture ? Web::GetTexture(url) : Web::Get(url);
  return req;
}

// Gives the body of a finished request as a link. On false, link is unchanged; a network error is
// not logged here, whereas an HTTP error is.
bool cpManager::LinkFrom(const WebRequest& req, const std::string& url, std::string& link) {
  if (!req.isSuccess()) {
    if (!req.isNetworkError())
      Log::Error("cpManager: " + url + " answered HTTP " + std::to_string(req.responseCode()) + "; no link taken from it");
    return false;
  }
  std::string text = req.text();
  // Checked before the text is logged or handed on, so an oversized body reaches neither the log
  // nor an entry.
  if (text.size() > kMaxLinkBytes) {
    Log::Error("cpManager: the link from " + url + " is " + std::to_string(text.size()) + " bytes, over " +
               std::to_string(kMaxLinkBytes) + "; not used");
    return false;
  }
  Log::Debug(text);
  link = std::move(text);
  return true;
}

// The requests are polled once a frame. (A capturing predicate handed to WaitUntil is not
// used here: g++ 12 destroys the temporaries of such a co_await twice.)
Routine cpManager::GetTexture() {
  // Entries load one after another. The index is tested again after the wait, since the list may
  // have become shorter meanwhile.
  for (size_t i = 0; i < _links.size(); ++i) {
    auto req = Fetch(_links[i].ImageUrl, WebRequest::Kind::Texture);
    while (!req->isDone()) co_await NextFrame();
    // A body that is no picture gives no texture; the entry keeps what it had.
    if (i < _links.size() && req->isSuccess() && req->texture()) _links[i].CpTexture = req->texture();
  }
}

Routine cpManager::GetText() {
  for (size_t i = 0; i < _links.size(); ++i) {
    // A copy, because the entry may move or go while the request runs and the address is still
    // needed for messages.
    std::string url = _links[i].TextUrl;
    auto req = Fetch(url, WebRequest::Kind::Text);
    while (!req->isDone()) co_await NextFrame();
    std::string link;
    if (i < _links.size() && LinkFrom(*req, url, link)) _links[i].Link = link;
  }
}

// The two status texts are used only from a 2xx answer; a failed request stores its empty
// body as before.
namespace {
// A network error passes as usable and a 404 does not, so after a 404 the status fields keep their
// earlier values.
bool StatusUsable(const WebRequest& req, const std::string& url) {
  if (req.isNetworkError() || req.isSuccess()) return true;
  Log::Error("cpManager: " + url + " answered HTTP " + std::to_string(req.responseCode()) + "; its text is not used");
  return false;
}
}  // namespace

Routine cpManager::checkAdsStatus() {
  auto req = Web::Get(AdsStatusLink);
  while (!req->isDone()) co_await NextFrame();
  if (!StatusUsable(*req, AdsStatusLink)) co_return;
  Log::Debug(req->text());
  // Stored before it is parsed: a text that is no number still lands in getAdsStatus, while
  // AdsVersionID keeps its old value.
  getAdsStatus = req->text();
  float v;
  if (!ParseFloatText(getAdsStatus, v)) {
    Log::Error("cpManager: the ads status '" + getAdsStatus + "' is not a number");
    co_return;
  }
  AdsVersionID = v;
}

// This status stays plain text; no number is taken from it.
Routine cpManager::checkBannerAds() {
  auto req = Web::Get(bannerAdLink);
  while (!req->isDone()) co_await NextFrame();
  if (!StatusUsable(*req, bannerAdLink)) co_return;
  Log::Debug(req->text());
  getBannerStatus = req->text();
}

}  // namespace game

namespace engine {
// The texts are written as they stand, and the picture goes through the texture's own trait.
Json FieldTraits<game::cpManager::Links>::ToJson(const game::cpManager::Links& l) {
  return Json{{"name", l.name},
              {"TextUrl", l.TextUrl},
              {"ImageUrl", l.ImageUrl},
              {"Link", l.Link},
              {"CpTexture", FieldTraits<std::shared_ptr<Texture>>::ToJson(l.CpTexture)}};
}
}  // namespace engine
