/*
 * Reads the ad configuration from JSON into an AdIdsData. ParseAdIds takes the text and LoadAdIds
 * a path, and both pass the parsed document to ReadAdIds, which fills the result field by field
 * through Record, Position and Flag. The first problem throws a DataFieldError naming the field,
 * which ends the reading. The switches and banner positions may be left out and then keep their
 * defaults; the id records and the appOpen object may not.
 */
#include "scenes/data/AdIdsData.h"

#include "engine/DataFiles.h"
#include "scenes/data/JsonFields.h"

#include <nlohmann/json.hpp>

namespace scenes {
using nlohmann::json;

namespace {
using engine::DataFieldError;

void Record(const json& j, const char* key, game::ZephADMobID& out) {
  // `contains` must come first: `[]` on a const json object with an absent key is undefined
  // behaviour.
  if (!j.contains(key) || !j[key].is_object()) throw DataFieldError{std::string(key) + ": expected an object of ad ids"};
  const json& o = j[key];
  size_t known = 0;
  game::ZephADMobID::ForEachField([&](const char* name, std::string game::ZephADMobID::*m) {
    if (!o.contains(name) || !o[name].is_string())
      throw DataFieldError{std::string(key) + "." + name + ": expected a text"};
    out.*m = o[name].get<std::string>();
    ++known;
  });
  // Comparing counts skips the search for the usual correct record. With 5 known ids and 6
  // members, exactly one member is a stray, and the loop finds it to name it in the error.
  if (o.size() > known)  // every known id was there, so the rest are unknown
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool found = false;
      // The walk over the fields does not stop at a match, so `|=` keeps an earlier hit from being
      // overwritten by a later miss.
      game::ZephADMobID::ForEachField([&](const char* name, std::string game::ZephADMobID::*) { found |= it.key() == name; });
      if (!found) throw DataFieldError{std::string(key) + "." + it.key() + ": unknown field"};
    }
}
void Position(const json& j, const char* key, game::AdsHandler::AdPosition& out) {
  if (!j.contains(key)) return;
  long long v = 0;
  // The range is checked before the cast, so 7 or -1 is refused instead of becoming an enum value
  // without a meaning.
  if (!fields::WholeIn(j[key], 0, 6, v)) throw DataFieldError{std::string(key) + ": expected a screen position from 0 to 6"};
  out = game::AdsHandler::AdPosition(int(v));
}
void Flag(const json& j, const char* key, bool& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_boolean()) throw DataFieldError{std::string(key) + ": expected true or false"};
  out = j[key].get<bool>();
}

AdIdsData ReadAdIds(const json& j) {
  if (!j.is_object()) throw DataFieldError{"(top): expected an object"};
  // A misspelt optional key would otherwise go unnoticed and leave its default in force.
  engine::OnlyKnownKeys(j, {"DisableDebugLogs", "EnableTestModeAds", "banner1", "banner2", "AndroidAdmob_Ads_ID",
                           "IosAndroid_Ads_ID", "TestAdmob_Ads_ID", "appOpen"},
                        "");
  AdIdsData d;
  Flag(j, "DisableDebugLogs", d.DisableDebugLogs);
  Flag(j, "EnableTestModeAds", d.EnableTestModeAds);
  Position(j, "banner1", d.banner1);
  Position(j, "banner2", d.banner2);
  Record(j, "AndroidAdmob_Ads_ID", d.AndroidAdmob_Ads_ID);
  Record(j, "IosAndroid_Ads_ID", d.IosAndroid_Ads_ID);
  Record(j, "TestAdmob_Ads_ID", d.TestAdmob_Ads_ID);
  if (!j.contains("appOpen") || !j["appOpen"].is_object()) throw DataFieldError{"appOpen: expected an object"};
  const json& a = j["appOpen"];
  engine::OnlyKnownKeys(a, {"TestAds", "Admob_App_Open", "TestUnitId"}, "appOpen.");
  Flag(a, "TestAds", d.appOpenTestAds);
  // std::pair's deduction turns both literals into const char*, so the two pairs have one type and
  // can share the list. An empty text is accepted for either key.
  for (auto [key, dst] : {std::pair{"Admob_App_Open", &d.Admob_App_Open}, std::pair{"TestUnitId", &d.appOpenTestUnitId}}) {
    if (!a.contains(key) || !a[key].is_string()) throw DataFieldError{std::string("appOpen.") + key + ": expected a text"};
    *dst = a[key].get<std::string>();
  }
  return d;
}
}  // namespace

bool ParseAdIds(const std::string& text, const std::string& file, AdIdsData& out, std::string& error) {
  // `out` is assigned only once ReadAdIds has returned, so a field error leaves the caller's data
  // as it was.
  return engine::ParseJsonData(text, file, [&](const json& j) { out = ReadAdIds(j); }, error);
}

bool LoadAdIds(const std::string& path, AdIdsData& out, std::string& error) {
  return engine::ReadJsonDataFile(path, [&](const json& j) { out = ReadAdIds(j); }, error);
}

std::string AdIdsPath() { return engine::DataFile("ad-ids.json"); }

}  // namespace scenes
