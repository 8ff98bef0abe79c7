#pragma once
#include <optional>
#include <string>
#include <vector>

namespace scenes {

struct CrossPromoEntry {
  std::string name;
  std::string ImageUrl;
  std::string TextUrl;
};

// data/crosspromo.json: the promotion entries and the ad status addresses.
struct CrossPromoData {
  std::vector<CrossPromoEntry> entries;
  bool isAdBackendCall = false;
  std::string AdsStatusLink;
  std::string bannerAdLink;
};

// The menu's promotion strip shows one tile per entry; past this many they are too small to read.
constexpr size_t kMaxCrossPromoEntries = 8;

// On failure returns nothing and sets `error` to one line naming the file, the field and
// what is wrong.
std::optional<CrossPromoData> LoadCrossPromoData(const std::string& path, std::string& error);
std::optional<CrossPromoData> ParseCrossPromoData(const std::string& text, const std::string& name,
                                                  std::string& error);

}  // namespace scenes
