/*
 * Turns cross-promotion JSON into a CrossPromoData, or into nothing plus an error. Both entry
 * points hand ReadCrossPromo to the engine's JSON reader as a callback, and the reader supplies
 * the parsed root. A wrong field is thrown as a DataFieldError that names its path, so the first
 * bad field ends the read. The result is stored only once ReadCrossPromo has returned, so a caller
 * gets no half-filled data.
 */
#include "scenes/data/CrossPromoData.h"

#include <nlohmann/json.hpp>

#include "engine/DataFiles.h"

namespace scenes {
using Json = nlohmann::json;

namespace {
using Bad = engine::DataFieldError;

// rfind with start 0 can match only at the very beginning, so a scheme that appears later in the
// text does not count.
bool HasPrefix(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Pictures and links come from web servers or from the files shipped in data/.
std::string Address(const Json& o, const char* key, const std::string& at, bool required) {
  if (!o.contains(key)) {
    if (required) throw Bad{at + key + ": missing"};
    return {};
  }
  const Json& v = o.at(key);
  if (!v.is_string()) throw Bad{at + key + ": must be a text"};
  std::string s = v.get<std::string>();
  // An optional address may be empty, as if left out; a required one that is empty falls through
  // to the scheme check and is refused there.
  if (s.empty() && !required) return s;
  if (!HasPrefix(s, "http://") && !HasPrefix(s, "https://") && !HasPrefix(s, "bundle://"))
    throw Bad{at + key + ": '" + s + "' must start with http://, https:// or bundle://"};
  return s;
}


CrossPromoData ReadCrossPromo(const Json& root) {
  if (!root.is_object()) throw Bad{"the top level must be an object"};
  engine::OnlyKnownKeys(root, {"entries", "isAdBackendCall", "AdsStatusLink", "bannerAdLink"}, "");
  CrossPromoData d;
  if (root.contains("isAdBackendCall")) {
    if (!root["isAdBackendCall"].is_boolean()) throw Bad{"isAdBackendCall: must be true or false"};
    d.isAdBackendCall = root["isAdBackendCall"].get<bool>();
  }
  // The flag has to be read before this, because it decides whether these two addresses are
  // mandatory.
  d.AdsStatusLink = Address(root, "AdsStatusLink", "", d.isAdBackendCall);
  d.bannerAdLink = Address(root, "bannerAdLink", "", d.isAdBackendCall);
  if (!root.contains("entries")) throw Bad{"entries: missing"};
  const Json& list = root["entries"];
  if (!list.is_array()) throw Bad{"entries: must be a list"};
  if (list.size() > kMaxCrossPromoEntries)
    throw Bad{"entries: " + std::to_string(list.size()) + " entries, at most " + std::to_string(kMaxCrossPromoEntries) +
              " (one tile each on the menu)"};
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = "entries[" + std::to_string(i) + "].";
    const Json& e = list[i];
    // The path's trailing dot is cut when the entry itself is wrong: "entries[2]." is reported as
    // "entries[2]".
    if (!e.is_object()) throw Bad{at.substr(0, at.size() - 1) + ": must be an object"};
    engine::OnlyKnownKeys(e, {"name", "ImageUrl", "TextUrl"}, at);
    CrossPromoEntry c;
    if (e.contains("name")) {
      if (!e["name"].is_string()) throw Bad{at + "name: must be a text"};
      c.name = e["name"].get<std::string>();
    }
    c.ImageUrl = Address(e, "ImageUrl", at, true);
    c.TextUrl = Address(e, "TextUrl", at, true);
    d.entries.push_back(std::move(c));
  }
  return d;
}
}  // namespace

std::optional<CrossPromoData> ParseCrossPromoData(const std::string& text, const std::string& name,
                                                  std::string& error) {
  std::optional<CrossPromoData> d;
  if (!engine::ParseJsonData(text, name, [&](const Json& root) { d = ReadCrossPromo(root); }, error))
    return std::nullopt;
  return d;
}

std::optional<CrossPromoData> LoadCrossPromoData(const std::string& path, std::string& error) {
  std::optional<CrossPromoData> d;
  if (!engine::ReadJsonDataFile(path, [&](const Json& root) { d = ReadCrossPromo(root); }, error)) return std::nullopt;
  return d;
}

}  // namespace scenes
