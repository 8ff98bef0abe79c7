#include "scenes/data/AdIdsData.h"

#include <gtest/gtest.h>

#include <regex>

#include "../support/TempDir.h"

// A banner position is 0 to 6 as written: a number past the 32-bit or 64-bit range is refused,
// not read through a narrowing that turns 4294967297 into 1.
TEST(AdIdsData, BannerPositionsAreReadWithoutWrapping) {
  const std::string shipped = testsupport::ReadFile(std::string(SHELFPOP_SOURCE_DIR) + "/data/ad-ids.json");
  const std::regex banner1("\"banner1\"\\s*:\\s*[0-9]+");
  ASSERT_TRUE(std::regex_search(shipped, banner1));
  struct Case {
    const char* value;
    bool ok;
    int position;
  } cases[] = {
      {"0", true, 0},          {"6", true, 6},          {"7", false, 0},
      {"-1", false, 0},        {"4294967297", false, 0}, {"4294967296", false, 0},
      {"18446744073709551615", false, 0},               {"9223372036854775809", false, 0},
      {"-4294967295", false, 0}, {"2.0", false, 0},     {"\"3\"", false, 0},
  };
  for (const Case& c : cases) {
    std::string text = std::regex_replace(shipped, banner1, std::string("\"banner1\": ") + c.value);
    scenes::AdIdsData d;
    std::string err;
    bool ok = scenes::ParseAdIds(text, "ad-ids.json", d, err);
    EXPECT_EQ(ok, c.ok) << c.value;
    if (ok)
      EXPECT_EQ(int(d.banner1), c.position) << c.value;
    else
      EXPECT_EQ(err, "ad-ids.json: banner1: expected a screen position from 0 to 6") << c.value;
  }
}

// The shipped ids load; a misspelt key anywhere is refused with its path, as in every other
// data file, instead of leaving the id it meant empty.
TEST(AdIdsData, ShippedIdsLoadAndMisspeltKeysAreRefused) {
  const std::string path = std::string(SHELFPOP_SOURCE_DIR) + "/data/ad-ids.json";
  scenes::AdIdsData d;
  std::string err;
  ASSERT_TRUE(scenes::LoadAdIds(path, d, err)) << err;
  EXPECT_FALSE(d.TestAdmob_Ads_ID.RewardedVideo.empty());
  const std::string shipped = testsupport::ReadFile(path);
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  } cases[] = {
      {"\"banner1\"", "\"baner1\"", "ad-ids.json: baner1: unknown field"},
      {"\"RewardedInt\"", "\"RewardedInterstitial\"", "ad-ids.json: AndroidAdmob_Ads_ID.RewardedInt: expected a text"},
      {"\"TestUnitId\"", "\"TestUnitID\"", "ad-ids.json: appOpen.TestUnitID: unknown field"},
  };
  for (const Case& c : cases) {
    std::string text = shipped;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    EXPECT_FALSE(scenes::ParseAdIds(text, "ad-ids.json", d, err)) << c.to;
    EXPECT_EQ(err, c.error);
  }
  // A record with every id and one more names the one more.
  std::string text = shipped;
  text.replace(text.find("\"UnityId\""), 9, "\"Extra\": \"x\", \"UnityId\"");
  EXPECT_FALSE(scenes::ParseAdIds(text, "ad-ids.json", d, err));
  EXPECT_EQ(err, "ad-ids.json: AndroidAdmob_Ads_ID.Extra: unknown field");
}
