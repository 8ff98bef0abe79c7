#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Web.h"

namespace game {

// The run-wide keeper of the promotion entries: at start it downloads every entry's picture
// and link, and, when asked to, the two ad status texts. Nothing is cached on the device.
class cpManager : public engine::Component {
  SP_COMPONENT(cpManager)
 public:
  struct Links {
    std::string name;
    std::string TextUrl;   // its body is the link to open
    std::string ImageUrl;
    std::string Link;      // empty until fetched
    std::shared_ptr<engine::Texture> CpTexture;  // null until fetched
  };

  static inline engine::Ref<cpManager> instance;
  std::vector<Links> _links;
  bool isAdBackendCall = false;
  std::string AdsStatusLink;
  std::string getAdsStatus;
  std::string bannerAdLink;
  std::string getBannerStatus;
  float AdsVersionID = 0;
  float versionID = 0;

  void Awake() override;
  void Start() override;

  // The request for an address, started the first time it is asked for: the manager and the
  // tiles share it, so each picture is fetched and decoded once a run.
  std::shared_ptr<engine::WebRequest> Fetch(const std::string& url, engine::WebRequest::Kind kind);
  // The link a finished text request brings, or false (logged) when it brings none that may be
  // used: no 2xx answer, or longer than any address.
  static bool LinkFrom(const engine::WebRequest& req, const std::string& url, std::string& link);
  static constexpr size_t kMaxLinkBytes = 2048;

 private:
  engine::Routine GetTexture();
  engine::Routine GetText();
  engine::Routine checkAdsStatus();
  engine::Routine checkBannerAds();
  std::map<std::pair<engine::WebRequest::Kind, std::string>, std::shared_ptr<engine::WebRequest>> _fetches;
};

// A number as the status and version texts carry it ("1.5", " 2 "); false for anything else
// ("1.0.3", "", "abc").
bool ParseFloatText(const std::string& text, float& out);

}  // namespace game

namespace engine {
template <>
struct FieldTraits<game::cpManager::Links> {
  static Json ToJson(const game::cpManager::Links& l);
  static bool FromText(const std::string&, game::cpManager::Links&) { return false; }
  static void Remap(game::cpManager::Links&, const Remapper&) {}
};
}  // namespace engine
