// Promotion tiles against a real HTTP server on loopback, through the real web transport.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../support/LoopbackHttpServer.h"
#include "../../support/Pictures.h"
#include "../../support/TempDir.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Web.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/crosspromo/LoadCp.h"
#include "game/crosspromo/cpManager.h"
#include "platform/AppFacts.h"
#include "scenes/CrossPromoPanel.h"

using namespace engine;
using game::cpManager;
using game::LoadCp;
using testsupport::LoopbackHttpServer;
using testsupport::Rgba;
using Route = LoopbackHttpServer::Route;

namespace {
// Holds the two addresses of a promotion entry, picture first. Manager() passes them on in the
// other order, text before picture, because that is how the members of the manager's entry are
// laid out.
struct Entry {
  std::string image, text;
};

// A world with the web calls of the game counted as they are made.
struct PromoWorld {
  // Declared first, so it is destroyed last: the call list and the saved backend outlive nothing
  // that the world still needs while the destructor body runs.
  World world;
  std::vector<std::string> calls;  // "picture <url>" / "text <url>", in call order
  Web::Backend real;
  PromoWorld() {
    // SetBackend hands back the backend it replaces, and the wrapper forwards to that one, so
    // requests still go over the wire after being noted. The lambda reads `real` when a request is
    // made, by which time the assignment is done. It captures `this`, so a PromoWorld must stay
    // where it was built and not be copied.
    real = Web::SetBackend([this](const std::string& url, WebRequest::Kind k) {
      calls.push_back((k == WebRequest::Kind::Texture ? "picture " : "text ") + url);
      return real(url, k);
    });
  }
  // Puts the saved backend back before the members go, since the wrapper would otherwise be left
  // pointing at a destroyed call list.
  ~PromoWorld() { Web::SetBackend(real); }

  cpManager* Manager(const std::vector<Entry>& entries) {
    cpManager* m = nullptr;
    world.Build([&] {
      m = GameObject::Create("cpManager")->AddComponent<cpManager>();
      // The entries go in during the same Build that creates the manager, so they are in place
      // before any Step. Link and texture start empty, which is what the tests wait on to see a
      // download arrive.
      for (auto& e : entries) m->_links.push_back({"entry", e.text, e.image, {}, nullptr});
    });
    return m;
  }
  // A tile as the scenes lay it out: raw image with a button, a caption shown with it.
  LoadCp* Tile(int id) {
    LoadCp* cp = nullptr;
    world.Build([&] {
      GameObject* go = GameObject::CreateUI("Tile" + std::to_string(id));
      auto* raw = go->AddComponent<RawImage>();
      auto* b = go->AddComponent<Button>();
      // The button starts locked and the caption inactive, so Shown() cannot hold until the tile
      // itself has switched both on.
      b->interactable = false;
      GameObject* name = GameObject::CreateUI("Name", go);
      name->SetActive(false);
      cp = go->AddComponent<LoadCp>();
      cp->caption = name;
      // CpID is the index of the tile's entry in the manager's _links: Tile(1) shows the second
      // entry.
      cp->CpID = id;
      cp->YourRawImage = raw;
      // The operation is bound by name, the same name a test can pass to CallOp to run it without
      // the button.
      b->onClick.AddBinding(cp, "OpenLink");
    });
    return cp;
  }
  // Frames until `done` holds; the worker answers in its own time, so this is bounded by
  // frames, never timed.
  bool StepUntil(const std::function<bool()>& done) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last. The 1 ms sleep gives the network worker real time: 3000 rounds are at
    // least three seconds on the clock and 50 seconds of game time.
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      world.Step(1.f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Matches the whole entry, so the caller must include the "picture " or "text " prefix; the same
  // address asked for as the other kind is not counted.
  int Calls(const std::string& what) const { return int(std::count(calls.begin(), calls.end(), what)); }
};

// True when picture, button and caption are all on. It expects the caption as child 0, as Tile()
// builds it.
bool Shown(LoadCp* cp) {
  GameObject* go = cp->gameObject();
  auto* raw = go->GetComponent<RawImage>();
  return raw->enabled() && raw->texture && go->GetComponent<Button>()->interactable && go->GetChild(0)->activeSelf();
}
// Not the negation of Shown(): a tile with, say, its picture on and its button still locked
// satisfies neither, so a half-switched tile fails whichever of the two is expected.
bool Hidden(LoadCp* cp) {
  GameObject* go = cp->gameObject();
  return !go->GetComponent<RawImage>()->enabled() && !go->GetComponent<Button>()->interactable &&
         !go->GetChild(0)->activeSelf();
}

// Each test gets its own server, so hit counts start from zero. The picture is a real encoded 2×2
// image because the tiles decode what they download.
struct CrossPromo : ::testing::Test {
  LoopbackHttpServer server;
  std::string png = testsupport::EncodePicture(2, 2, std::vector<uint32_t>(4, Rgba(250, 120, 30)));
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    Log::SetEcho(false);
    Log::ClearCapture();
    platform::InstallAppFacts(true);
    platform::ClearRecordedURLs();
    server.Set("/a.png", {200, png, "", true, false});
    server.Set("/a.txt", {200, "https://games.example/a", "", true, false});
    server.Set("/c.png", {200, png, "", true, false});
    server.Set("/c.txt", {200, "https://games.example/c", "", true, false});
  }
  void TearDown() override {
    App::onOpenURL = nullptr;
    platform::ClearRecordedURLs();
    Log::SetEcho(true);
  }
  // An address on a port nobody listens on: the request fails without an HTTP answer, which is a
  // different path from a route that answers 404.
  std::string Refused(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + path;
  }
};
}  // namespace

TEST_F(CrossPromo, ATileWhoseEntryIsFetchedShowsInItsFirstFrameWithoutADownload) {
  PromoWorld run;
  cpManager* m = run.Manager({{server.Url("/a.png"), server.Url("/a.txt")}});
  // Picture and text arrive as separate downloads, so both must be in before the tile is created.
  ASSERT_TRUE(run.StepUntil([&] { return m->_links[0].CpTexture && !m->_links[0].Link.empty(); }));
  EXPECT_EQ(m->_links[0].Link, "https://games.example/a");
  EXPECT_TRUE(Log::Contains("https://games.example/a"));
  // Forgets the manager's own requests, so the empty list checked below speaks for the tile alone.
  run.calls.clear();

  LoadCp* cp = run.Tile(0);
  run.world.Step(1.f / 60);
  EXPECT_TRUE(Shown(cp));
  EXPECT_EQ(cp->GetComponent<RawImage>()->texture, m->_links[0].CpTexture);
  EXPECT_EQ(cp->GetType().FindField("link")->get(*cp), Json("https://games.example/a"));
  EXPECT_TRUE(run.calls.empty());
  // The manager's downloads happen once: a later scene's tiles fetch nothing either.
  EXPECT_EQ(server.Hits("/a.png"), 1);
}

// Each address is fetched once a run: the manager reaching an entry a tile already fetched
// takes the tile's answer instead of downloading and decoding the picture again.
TEST_F(CrossPromo, ATileThatStartsFirstFetchesItselfAndTheManagerSharesItsAnswer) {
  // The last flag holds the answer back until Release() is called for the path.
  server.Set("/held.png", {200, png, "", true, true});
  PromoWorld run;
  // The manager walks its entries in order and waits on the first, so the tile of the
  // second entry is ahead of it.
  LoadCp* cp = run.Tile(1);
  // No frame runs between building the tile and building the manager, so both begin with the
  // manager present. The held picture then keeps the manager on entry 0 while the tile fetches
  // entry 1.
  cpManager* m = run.Manager({{server.Url("/held.png"), server.Url("/a.txt")}, {server.Url("/c.png"), server.Url("/c.txt")}});
  ASSERT_TRUE(run.StepUntil([&] { return Shown(cp); }));
  // Kept to compare by identity later: a second download would decode into another texture object
  // even with the same pixels.
  auto first = m->_links[1].CpTexture;
  EXPECT_EQ(cp->GetComponent<RawImage>()->texture, first);
  EXPECT_EQ(run.Calls("picture " + server.Url("/c.png")), 1);

  server.Release("/held.png");
  // With no routine left running the manager's walk is over, so a repeated request for the second
  // entry would already be in the call list when it is counted.
  ASSERT_TRUE(run.StepUntil([&] { return m->_links[0].CpTexture && !m->_links[1].Link.empty() &&
                                         run.world.Routines().Count() == 0; }));
  EXPECT_EQ(run.Calls("picture " + server.Url("/c.png")), 1) << ::testing::PrintToString(run.calls);
  EXPECT_EQ(run.Calls("text " + server.Url("/c.txt")), 1) << ::testing::PrintToString(run.calls);
  EXPECT_EQ(server.Hits("/c.png"), 1);
  EXPECT_EQ(m->_links[1].CpTexture, first);
  EXPECT_EQ(cp->GetComponent<RawImage>()->texture, first);
}

TEST_F(CrossPromo, OfThreeEntriesTheOneThatFailsStaysHiddenAndTheOthersOpenTheirLinks) {
  testsupport::TempDir dir;
  // The failing entry sits in the middle, so the third tile showing also proves that a failure
  // does not end the walk.
  testsupport::WriteFile(dir / "cp.json", R"({"entries": [
      {"name": "A", "ImageUrl": ")" + server.Url("/a.png") + R"(", "TextUrl": ")" + server.Url("/a.txt") + R"("},
      {"name": "B", "ImageUrl": ")" + Refused("/b.png") + R"(", "TextUrl": ")" + Refused("/b.txt") + R"("},
      {"name": "C", "ImageUrl": ")" + server.Url("/c.png") + R"(", "TextUrl": ")" + server.Url("/c.txt") + R"("}]})");
  PromoWorld run;
  std::vector<LoadCp*> tiles;
  cpManager* m = nullptr;
  run.world.Build([&] {
    m = scenes::EnsureCrossPromoManager(dir / "cp.json");
    GameObject* panel = GameObject::CreateUI("CrossPromo");
    panel->transform().sizeDelta = {900, 300};
    scenes::MakeCrossPromoPanel(panel);
    tiles = panel->GetComponentsInChildren<LoadCp>(true);
  });
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(m->isAdBackendCall, false);
  // Done when the manager's walk is through (it shares the third tile's fetch of its picture)
  // and the tiles that can show have: on a busy machine a tile's answer may come after it.
  ASSERT_TRUE(run.StepUntil([&] {
    return run.Calls("picture " + server.Url("/c.png")) == 1 && server.Hits("/c.png") == 1 && !m->_links[2].Link.empty() &&
           m->_links[2].CpTexture && Shown(tiles[0]) && Shown(tiles[2]);
  }));
  // One more frame lets anything that settled in the last step take effect before the tiles are
  // compared.
  run.world.Step(1.f / 60);
  EXPECT_TRUE(Shown(tiles[0]));
  EXPECT_TRUE(Hidden(tiles[1]));
  EXPECT_TRUE(Shown(tiles[2]));
  EXPECT_EQ(m->_links[1].CpTexture, nullptr);
  EXPECT_EQ(m->_links[1].Link, "");

  tiles[2]->GetComponent<Button>()->Click();
  tiles[1]->CallOp("OpenLink");  // its button cannot be pressed; the operation still runs
  EXPECT_TRUE(Log::Contains("link is https://games.example/c"));
  EXPECT_TRUE(Log::Contains("link is "));
  // OpenLink ran on two tiles but one address was recorded: the failed entry's link is empty, and
  // an empty link opens nothing.
  EXPECT_EQ(platform::RecordedURLs(), std::vector<std::string>{"https://games.example/c"});
}

TEST_F(CrossPromo, StatusTextsAreFetchedOnlyWhenAskedAndBadNumbersStopTheirStep) {
  // Text and number are judged apart. " 3\n" is kept as sent yet reads as 3; "v2" is kept but
  // leaves the number at 0; "0.1.0" gives 0 and not 0.1. With `call` off even the valid version
  // "1.7" stays unread.
  struct Case {
    bool call;
    Route status;
    bool refused;
    std::string version;
    std::string wantStatus;
    float wantAds, wantVersion;
  } cases[] = {
      {false, {200, "2.5", "", true, false}, false, "1.7", "", 0, 0},
      {true, {200, "2.5", "", true, false}, false, "1.7", "2.5", 2.5f, 1.7f},
      {true, {200, " 3\n", "", true, false}, false, "2", " 3\n", 3, 2},
      // Only a 2xx answer's text is taken: a 404 page is no status.
      {true, {404, " 3\n", "", true, false}, false, "2", "", 0, 2},
      {true, {200, "v2", "", true, false}, false, "0.1.0", "v2", 0, 0},
      {true, {200, "1.0.3", "", true, false}, true, "4.25", "", 0, 4.25f},
  };
  // App::version is shared by the whole process, so it is saved here and put back after the loop.
  std::string savedVersion = App::version;
  for (const Case& c : cases) {
    server.Set("/status", c.status);
    server.Set("/banner", {200, "on", "", true, false});
    App::version = c.version;
    PromoWorld run;
    cpManager* m = nullptr;
    run.world.Build([&] {
      m = GameObject::Create("cpManager")->AddComponent<cpManager>();
      m->isAdBackendCall = c.call;
      m->AdsStatusLink = c.refused ? Refused("/status") : server.Url("/status");
      m->bannerAdLink = server.Url("/banner");
    });
    run.world.Step(1.f / 60);
    if (!c.call) {
      for (int i = 0; i < 10; ++i) run.world.Step(1.f / 60);
      EXPECT_TRUE(run.calls.empty());
      EXPECT_EQ(m->getBannerStatus, "");
    } else {
      // Both requests, status and banner, go out in the first frame; neither waits for the other's
      // answer.
      EXPECT_EQ(run.calls.size(), 2u);
      // The banner text must arrive in the 404 and refused rows too, so a failed status does not
      // hold it up.
      ASSERT_TRUE(run.StepUntil([&] { return m->getBannerStatus == "on" && run.world.Routines().Count() == 0; }));
    }
    EXPECT_EQ(m->getAdsStatus, c.wantStatus) << c.status.body;
    EXPECT_FLOAT_EQ(m->AdsVersionID, c.wantAds) << c.status.body;
    EXPECT_FLOAT_EQ(m->versionID, c.wantVersion) << c.version;
  }
  App::version = savedVersion;
  EXPECT_TRUE(Log::Contains("cpManager: the version text '0.1.0' is not a number"));
  EXPECT_TRUE(Log::Contains("cpManager: the ads status 'v2' is not a number"));
  EXPECT_TRUE(Log::Contains("cpManager: " + server.Url("/status") + " answered HTTP 404; its text is not used"));
}

// The link is whatever a server sent: only web addresses from a 2xx answer, no longer than
// an address can be, reach the opener.
TEST_F(CrossPromo, LinksFromTheNetworkOpenOnlyAsWebAddresses) {
  // Two gates are told apart. In the rows marked "-" the text is dropped on arrival and the
  // entry's link stays empty; the long one is 22 + 4000 = 4022 characters. In the last three rows
  // the text is kept but the opener gets nothing. The padded address is kept with its blanks and
  // recorded without them.
  struct Case {
    Route text;
    std::string recorded;  // empty: refused
    std::string link = "";  // what the entry keeps, when not the body
  } cases[] = {
      {{404, "https://games.example/from-404", "", true, false}, "", "-"},
      {{500, "https://games.example/from-500", "", true, false}, "", "-"},
      {{200, "https://games.example/" + std::string(4000, 'a'), "", true, false}, "", "-"},
      {{204, "", "", true, false}, "", "-"},
      {{200, "  https://games.example/x \n", "", true, false}, "https://games.example/x"},
      {{200, "javascript:alert(1)", "", true, false}, ""},
      {{200, "file:///etc/passwd", "", true, false}, ""},
      {{200, "JavaScript://%0aalert(1)", "", true, false}, ""},
  };
  for (const Case& c : cases) {
    server.Set("/link.txt", c.text);
    platform::ClearRecordedURLs();
    // Without this the "link is " line of an earlier case would satisfy the check after the click.
    Log::ClearCapture();
    PromoWorld run;
    cpManager* m = run.Manager({{server.Url("/a.png"), server.Url("/link.txt")}});
    LoadCp* cp = run.Tile(0);
    // The tile shows on its picture alone, even when the link was dropped, so the wait also needs
    // the routines finished before the link is compared.
    ASSERT_TRUE(run.StepUntil([&] { return Shown(cp) && run.world.Routines().Count() == 0; }));
    const std::string kept = c.link == "-" ? "" : c.text.body;
    EXPECT_EQ(m->_links[0].Link, kept);
    cp->GetComponent<Button>()->Click();
    EXPECT_TRUE(Log::Contains("link is " + kept));
    if (c.recorded.empty())
      EXPECT_TRUE(platform::RecordedURLs().empty()) << c.text.body;
    else
      EXPECT_EQ(platform::RecordedURLs(), std::vector<std::string>{c.recorded});
  }
}

TEST_F(CrossPromo, ALinkWithShellCharactersReachesTheOpenerAsOneArgument) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  std::string args = dir / "args", marker = dir / "pwned";
  {
    std::ofstream s(dir / "xdg-open");
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << args << "'\n";
  }
  // A file made by ofstream has no execute bit, and the PATH lookup needs one.
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.path + ":" + oldPath).c_str(), 1);
  App::onOpenURL = [](const std::string& url) { return platform::OpenURLWithSystem(url, true); };

  // If a shell parsed this link, the substitution would create the marker file, with ${IFS}
  // supplying the space, and the ; & | > would split or redirect the command.
  std::string link = "https://games.example/a?b=$(touch${IFS}" + marker + ");c=`id`&d|e>f";
  server.Set("/link.txt", {200, link, "", true, false});
  PromoWorld run;
  cpManager* m = run.Manager({{server.Url("/a.png"), server.Url("/link.txt")}});
  LoadCp* cp = run.Tile(0);
  ASSERT_TRUE(run.StepUntil([&] { return Shown(cp) && !m->_links[0].Link.empty(); }));
  cp->GetComponent<Button>()->Click();

  // Read straight after the click with no waiting, so the opener must have finished by the time
  // Click() returns.
  std::ifstream in(args);
  std::string first, second;
  std::getline(in, first);
  EXPECT_EQ(first, link);
  // A second line would mean the link had been split into several arguments.
  EXPECT_FALSE(std::getline(in, second));
  EXPECT_FALSE(fs::exists(marker));
  setenv("PATH", oldPath.c_str(), 1);
}
