#include "scenes/data/AdIdsData.h"

#include "engine/DataFiles.h"
#include "scenes/data/JsonFields.h"

#include <nlohmann/json.hpp>

namespace scenes {
using nlohmann::json;

namespace {
bool Fail(std::string& error, const std::string& file, const std::string& field, const std::string& what) {
  error = file + ": " + field + ": " + what;
  return false;
}
bool Record(const json& j, const char* key, const std::string& file, game::ZephADMobID& out, std::string& error) {
  if (!j.contains(key) || !j[key].is_object()) return Fail(error, file, key, "expected an object of ad ids");
  const json& o = j[key];
  bool ok = true;
  game::ZephADMobID::ForEachField([&](const char* name, std::string game::ZephADMobID::*m) {
    if (!ok) return;
    if (!o.contains(name) || !o[name].is_string()) {
      ok = Fail(error, file, std::string(key) + "." + name, "expected a text");
      return;
    }
    out.*m = o[name].get<std::string>();
  });
  return ok;
}
bool Position(const json& j, const char* key, const std::string& file, game::AdsHandler::AdPosition& out,
              std::string& error) {
  if (!j.contains(key)) return true;
  long long v = 0;
  if (!fields::WholeIn(j[key], 0, 6, v)) return Fail(error, file, key, "expected a screen position from 0 to 6");
  out = game::AdsHandler::AdPosition(int(v));
  return true;
}
bool Flag(const json& j, const char* key, const std::string& file, bool& out, std::string& error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) return Fail(error, file, key, "expected true or false");
  out = j[key].get<bool>();
  return true;
}
}  // namespace

bool ParseAdIds(const std::string& text, const std::string& file, AdIdsData& out, std::string& error) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return Fail(error, file, "(file)", "not valid JSON");
  if (!j.is_object()) return Fail(error, file, "(top)", "expected an object");
  AdIdsData d;
  if (!Flag(j, "DisableDebugLogs", file, d.DisableDebugLogs, error) ||
      !Flag(j, "EnableTestModeAds", file, d.EnableTestModeAds, error) ||
      !Position(j, "banner1", file, d.banner1, error) || !Position(j, "banner2", file, d.banner2, error) ||
      !Record(j, "AndroidAdmob_Ads_ID", file, d.AndroidAdmob_Ads_ID, error) ||
      !Record(j, "IosAndroid_Ads_ID", file, d.IosAndroid_Ads_ID, error) ||
      !Record(j, "TestAdmob_Ads_ID", file, d.TestAdmob_Ads_ID, error))
    return false;
  if (!j.contains("appOpen") || !j["appOpen"].is_object()) return Fail(error, file, "appOpen", "expected an object");
  const json& a = j["appOpen"];
  if (!Flag(a, "TestAds", file, d.appOpenTestAds, error)) return false;
  for (auto [key, dst] : {std::pair{"Admob_App_Open", &d.Admob_App_Open}, std::pair{"TestUnitId", &d.appOpenTestUnitId}}) {
    if (!a.contains(key) || !a[key].is_string()) return Fail(error, file, std::string("appOpen.") + key, "expected a text");
    *dst = a[key].get<std::string>();
  }
  out = std::move(d);
  return true;
}

bool LoadAdIds(const std::string& path, AdIdsData& out, std::string& error) {
  std::string text;
  if (!engine::ReadDataFile(path, text, error)) return false;
  return ParseAdIds(text, path, out, error);
}

std::string AdIdsPath() { return engine::DataFile("ad-ids.json"); }

}  // namespace scenes
