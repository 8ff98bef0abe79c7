/*
 * Tests the cross-promotion list twice: as text given to the parser, and as tiles on a running
 * panel. The first test feeds ParseCrossPromoData good and bad texts and compares the start of the
 * error. The second builds the panel in a bare world, steps it until the tiles have their pictures
 * and links, and then looks at what cpManager holds. The tiles and the manager's links are
 * expected to match in number.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RawImage.h"
#include "game/crosspromo/LoadCp.h"
#include "game/crosspromo/cpManager.h"
#include "scenes/CrossPromoPanel.h"
#include "scenes/GameData.h"
#include "scenes/data/CrossPromoData.h"

using namespace engine;

TEST(CrossPromoData, BadFilesGiveOneLineNamingTheField) {
  // Builds a list of n identical valid entries, so that only its length can be at fault.
  auto entries = [](int n) {
    std::string list;
    for (int i = 0; i < n; ++i)
      list += std::string(i ? "," : "") + R"({"ImageUrl": "bundle://a.png", "TextUrl": "bundle://a.txt"})";
    return R"({"entries": [)" + list + "]}";
  };
  // One tile each on the menu: a list of thousands would be thousands of tiles.
  const std::string eight = entries(8), nine = entries(9), many = entries(10002);
  struct Case {
    const char* text;
    const char* error;  // empty: valid
  } cases[] = {
      {eight.c_str(), ""},
      {nine.c_str(), "cp.json: entries: 9 entries, at most 8 (one tile each on the menu)"},
      {many.c_str(), "cp.json: entries: 10002 entries, at most 8 (one tile each on the menu)"},
      {R"({"entries": [{"name": "A", "ImageUrl": "https://x.example/a.png", "TextUrl": "bundle://cp/a.txt"}]})", ""},
      {R"({"entries": [], "isAdBackendCall": true, "AdsStatusLink": "https://x.example/s", "bannerAdLink": "http://x.example/b"})", ""},
      {"{", "cp.json: not valid JSON"},
      {R"({"entries": [], "x": 1e99999})", "cp.json: not valid JSON"},  // a number past double
      {"[]", "cp.json: the top level must be an object"},
      {R"({})", "cp.json: entries: missing"},
      {R"({"entries": {}})", "cp.json: entries: must be a list"},
      {R"({"entries": [3]})", "cp.json: entries[0]: must be an object"},
      {R"({"entries": [{"TextUrl": "https://x.example/a"}]})", "cp.json: entries[0].ImageUrl: missing"},
      {R"({"entries": [{"ImageUrl": "file:///etc/passwd", "TextUrl": "https://x.example/a"}]})",
       "cp.json: entries[0].ImageUrl: 'file:///etc/passwd' must start with http://, https:// or bundle://"},
      {R"({"entries": [{"ImageUrl": "https://x.example/a", "TextUrl": 7}]})", "cp.json: entries[0].TextUrl: must be a text"},
      {R"({"entries": [{"ImageUrl": "https://x.example/a", "TextUrl": "https://x.example/b", "Url": ""}]})",
       "cp.json: entries[0].Url: unknown field"},
      {R"({"entries": [], "isAdBackendCall": "yes"})", "cp.json: isAdBackendCall: must be true or false"},
      {R"({"entries": [], "isAdBackendCall": true, "bannerAdLink": "https://x.example/b"})", "cp.json: AdsStatusLink: missing"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto d = scenes::ParseCrossPromoData(c.text, "cp.json", error);
    // A row without an expected error must parse; the rest of the loop is for refused texts only.
    if (!*c.error) {
      EXPECT_TRUE(d.has_value()) << c.text << ": " << error;
      continue;
    }
    EXPECT_FALSE(d.has_value()) << c.text;
    // Only the start is compared, so a message may carry further detail after the expected words,
    // as long as it stays on one line.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// A new player, no server anywhere: the shipped entries show their tiles from the game's
// own files.
TEST(CrossPromoData, TheShippedEntriesShowTheirTilesWithoutAServer) {
  Log::SetEcho(false);
  World world;
  std::vector<game::LoadCp*> tiles;
  world.Build([&] {
    GameObject* panel = GameObject::CreateUI("CrossPromo");
    panel->transform().sizeDelta = {960, 320};
    scenes::MakeCrossPromoPanel(panel);
    tiles = panel->GetComponentsInChildren<game::LoadCp>(true);
  });
  // Building the panel is what brings the manager into being here; the test never creates one
  // itself.
  game::cpManager* m = game::cpManager::instance.get();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(tiles.size(), m->_links.size());
  ASSERT_GE(tiles.size(), 2u);
  // A tile counts as shown once its RawImage is enabled. The links are checked as well, because a
  // picture can be up while the address behind it is still empty.
  auto allShown = [&] {
    for (auto* t : tiles)
      if (!t->GetComponent<RawImage>()->enabled()) return false;
    for (auto& l : m->_links)
      if (l.Link.empty()) return false;
    return true;
  };
  // Each turn advances the world by a sixtieth of a second and also sleeps for a real millisecond,
  // so that work outside the simulated clock can progress. The limit of 3000 turns is 50 simulated
  // seconds and at least 3 real ones.
  for (int i = 0; i < 3000 && !allShown(); ++i) {
    world.Step(1.f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop also ends when its turns run out, so the condition is asked again before the links
  // and textures are read.
  ASSERT_TRUE(allShown());
  for (auto& l : m->_links) {
    EXPECT_EQ(l.Link.rfind("https://", 0), 0u) << l.name;
    EXPECT_GT(l.CpTexture->width, 64) << l.name;
  }
  Log::SetEcho(true);
}
