// The web transport against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../../support/LoopbackHttpServer.h"
#include "../../support/Pictures.h"
#include "../../support/TempDir.h"
#include "engine/Log.h"
#include "engine/Web.h"
#include "services/web/CurlWeb.h"

using engine::Web;
using engine::WebRequest;
using services::CurlWeb;
using testsupport::LoopbackHttpServer;
using testsupport::Rgba;
using Route = LoopbackHttpServer::Route;

namespace {
// Waits (bounded) for the worker; the outcome, never the time taken, is what is checked.
bool AwaitDone(const std::shared_ptr<WebRequest>& r) {
  // At least 2 ms a turn for 4000 turns gives the worker 8 s or more, far beyond the 400 ms total
  // timeout the fixture sets. Callers assert the result, so a stuck request fails the test instead
  // of hanging it.
  for (int i = 0; i < 4000 && !r->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return r->isDone();
}

// CurlWeb::Shared() is one transport for all the tests, so its limits outlive a test. The old ones
// are copied while the fixture is being built, before SetUp puts in small ones that a test can
// reach quickly, and TearDown puts them back.
struct WebTest : ::testing::Test {
  LoopbackHttpServer server;
  services::WebLimits saved = CurlWeb::Shared().Limits();
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    engine::Log::SetEcho(false);
    services::WebLimits l;
    l.connectTimeoutMs = 2000;
    l.totalTimeoutMs = 400;  // the held routes below answer never
    // A body of exactly this size is still allowed: /exact sends 65536 bytes and passes, while the
    // 102400 bytes of /big and /big-unsized fail.
    l.maxBodyBytes = 64 * 1024;
    l.maxRedirects = 2;
    CurlWeb::Shared().SetLimits(l);
  }
  void TearDown() override {
    CurlWeb::Shared().SetLimits(saved);
    engine::Log::SetEcho(true);
  }
};
}  // namespace

TEST_F(WebTest, TextAnswersErrorStatusesAndFailures) {
  server.Set("/ok", {200, "https://games.example/one", "", true, false});
  server.Set("/missing", {404, "https://games.example/from-404", "", true, false});
  server.Set("/broken", {500, "oops", "", false, false});
  server.Set("/hang", {200, "late", "", true, true});
  server.Set("/big", {200, std::string(100 * 1024, 'x'), "", true, false});
  server.Set("/big-unsized", {200, std::string(100 * 1024, 'y'), "", false, false});
  server.Set("/exact", {200, std::string(64 * 1024, 'z'), "", false, false});
  server.Set("/moved", {302, "", server.Url("/ok"), true, false});
  // A redirect may not lead out of HTTP to a local file: the request ends as a network error that
  // keeps the 302 and has no text.
  server.Set("/to-file", {302, "", "file:///etc/passwd", true, false});
  server.Set("/loop", {302, "", server.Url("/loop"), true, false});
  // Nothing listens on this port, so the request fails before a status arrives and its code stays
  // 0.
  std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/x";

  // On a network error the code is the last status received: 0 when none came (/hang, the closed
  // port, the schemes that are refused), 200 when the body then ran over the limit, 302 when a
  // redirect was not followed. The text is empty in all of these, so a partly received body never
  // reaches the caller.
  struct Case {
    std::string url;
    bool networkError;
    long code;
    std::string body;
  } cases[] = {
      {server.Url("/ok"), false, 200, "https://games.example/one"},
      // An HTTP error status is an answer like any other.
      {server.Url("/missing"), false, 404, "https://games.example/from-404"},
      {server.Url("/broken"), false, 500, "oops"},
      {server.Url("/exact"), false, 200, std::string(64 * 1024, 'z')},
      {server.Url("/moved"), false, 200, "https://games.example/one"},
      {server.Url("/hang"), true, 0, ""},
      {server.Url("/big"), true, 200, ""},
      {server.Url("/big-unsized"), true, 200, ""},
      {server.Url("/to-file"), true, 302, ""},
      {server.Url("/loop"), true, 302, ""},
      {refused, true, 0, ""},
      {"ftp://127.0.0.1/x", true, 0, ""},
      {"file:///etc/passwd", true, 0, ""},
  };
  // Started together: they run side by side on the worker.
  std::vector<std::shared_ptr<WebRequest>> reqs;
  for (auto& c : cases) reqs.push_back(Web::Get(c.url));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(AwaitDone(reqs[i])) << c.url;
    EXPECT_EQ(reqs[i]->isNetworkError(), c.networkError) << c.url << ": " << reqs[i]->error();
    EXPECT_EQ(reqs[i]->responseCode(), c.code) << c.url;
    EXPECT_EQ(reqs[i]->text(), c.body) << c.url;
    // The error text is filled exactly when the request is a network error; a 404 or 500 leaves it
    // empty.
    EXPECT_EQ(reqs[i]->error().empty(), !c.networkError) << c.url;
  }
  EXPECT_EQ(server.Hits("/loop"), 3);  // the first request and two redirects
  // Once for the direct request and once through /moved.
  EXPECT_EQ(server.Hits("/ok"), 2);
}

TEST_F(WebTest, PicturesDecodeToRgbaAndAnythingElseLeavesNoTexture) {
  // The second pixel is half transparent, so the exact comparison below also shows that alpha
  // comes through decoding unchanged.
  std::string png = testsupport::EncodePicture(2, 1, {Rgba(255, 0, 0), Rgba(0, 0, 255, 128)});
  std::string jpg = testsupport::EncodePicture(8, 8, std::vector<uint32_t>(64, Rgba(0, 200, 0)), true);
  std::string huge = png;  // claims 100000 pixels across in its header
  // In a PNG, bytes 16 to 19 hold the width, highest byte first: 0x000186A0 is 100000. The
  // expected reason is the side limit, so the claimed size has to be judged before the picture
  // data is found not to match it.
  huge[16] = 0, huge[17] = 1, huge[18] = char(0x86), huge[19] = char(0xA0);
  server.Set("/a.png", {200, png, "", true, false});
  server.Set("/a.jpg", {200, jpg, "", true, false});
  // The signature takes 8 bytes and the header chunk 25, so 40 bytes stop 7 bytes into the next
  // chunk: the size can be read, but there is no pixel data.
  server.Set("/truncated.png", {200, png.substr(0, 40), "", true, false});
  server.Set("/junk.png", {200, png.substr(0, 33) + std::string(200, '\x17'), "", true, false});
  server.Set("/text.png", {200, "<html>not a picture</html>", "", true, false});
  server.Set("/huge.png", {200, huge, "", true, false});
  // After the header, an ancillary chunk claiming 512 MiB that the body does not hold.
  std::string endless = png.substr(0, 33) + std::string("\x20\0\0\0cHRM", 8) + png.substr(33);
  server.Set("/endless.png", {200, endless, "", true, false});
  server.Set("/gone.png", {404, png, "", true, false});
  server.Set("/moved.png", {301, png, "", true, false});
  // A tiny file claiming 2048 x 2048: within the side limit, over the pixel limit.
  std::string claims = png;
  // Width and height both become 0x0800, which is 2048. That is under 4096 a side, but 2048 x 2048
  // is 4194304 pixels, four times the 1048576 allowed.
  claims[16] = 0, claims[17] = 0, claims[18] = 8, claims[19] = 0;
  claims[20] = 0, claims[21] = 0, claims[22] = 8, claims[23] = 0;
  server.Set("/claims.png", {200, claims, "", true, false});

  struct Case {
    std::string path;
    int w, h;         // 0: no texture
    const char* why;  // part of the reason given when there is none
  } cases[] = {
      {"/a.png", 2, 1, ""},
      {"/a.jpg", 8, 8, ""},
      // Only a 2xx answer is a picture; an error page is not even decoded.
      {"/gone.png", 0, 0, "answered HTTP 404, not a picture"},
      {"/moved.png", 0, 0, "answered HTTP 301, not a picture"},
      {"/claims.png", 0, 0, "picture of 2048x2048 is over 1048576 pixels"},
      {"/truncated.png", 0, 0, "broken picture"},
      {"/junk.png", 0, 0, "broken picture"},
      {"/text.png", 0, 0, "not a PNG or JPEG"},
      {"/huge.png", 0, 0, "over 4096 pixels a side"},
      {"/endless.png", 0, 0, "broken picture"},
  };
  for (auto& c : cases) {
    auto r = Web::GetTexture(server.Url(c.path));
    ASSERT_TRUE(AwaitDone(r)) << c.path;
    // A picture that cannot be used is not a network error, since the server did answer. Callers
    // learn of it from the null texture and the reason in error().
    EXPECT_FALSE(r->isNetworkError()) << c.path;
    auto t = r->texture();
    if (c.w == 0) {
      EXPECT_EQ(t, nullptr) << c.path;
      EXPECT_NE(r->error().find(c.why), std::string::npos) << c.path << ": " << r->error();
      continue;
    }
    ASSERT_NE(t, nullptr) << c.path << ": " << r->error();
    EXPECT_EQ(t->width, c.w);
    EXPECT_EQ(t->height, c.h);
    ASSERT_EQ(t->pixels.size(), size_t(c.w * c.h));
    if (c.path == "/a.jpg") {
      // JPEG is lossy, so the flat (0, 200, 0) is checked within bounds and not exactly. The
      // format carries no alpha, so the decoder has to fill in 255. Reading by bytes also pins the
      // order in memory: red, green, blue, alpha.
      auto* p = reinterpret_cast<const uint8_t*>(&t->pixels[0]);
      EXPECT_LT(p[0], 20);
      EXPECT_GT(p[1], 180);
      EXPECT_LT(p[2], 20);
      EXPECT_EQ(p[3], 255);
    } else {
      EXPECT_EQ(t->pixels[0], Rgba(255, 0, 0));
      EXPECT_EQ(t->pixels[1], Rgba(0, 0, 255, 128));
    }
  }
}

TEST_F(WebTest, BundledFilesAreReadFromTheDataFolderOnly) {
  testsupport::TempDir root, outside;
  std::filesystem::create_directories(root / "cp");
  std::string png = testsupport::EncodePicture(1, 1, {Rgba(1, 2, 3)});
  testsupport::WriteFile(root / "cp/tile.png", png);
  testsupport::WriteFile(root / "cp/link.txt", "https://games.example/two");
  testsupport::WriteFile(outside / "secret.txt", "secret");
  std::filesystem::create_directory_symlink(outside.path, root / "out");

  struct Case {
    std::string url;
    bool ok;
  } paths[] = {
      {"bundle://cp/tile.png", true},   {"BUNDLE://cp/link.txt", true},  {"bundle://cp/none.txt", true},
      {"bundle://../secret.txt", false}, {"bundle://cp/../../x", false}, {"bundle:///etc/passwd", false},
      {"bundle://cp/./tile.png", false}, {"bundle://cp%2F..%2F..", false}, {"bundle://out/secret.txt", false},
      {"bundle://", false},              {"bundle://c:/x", false},        {"https://cp/tile.png", false},
  };
  for (auto& c : paths) {
    std::string p = services::BundlePath(root.path, c.url);
    EXPECT_EQ(!p.empty(), c.ok) << c.url << " -> " << p;
    if (!p.empty()) {
      // The root is resolved too, because the temporary folder may itself be reached through a
      // link. The slash at the end keeps a sibling folder whose name merely starts the same from
      // passing.
      EXPECT_EQ(p.rfind(std::filesystem::weakly_canonical(root.path).string() + "/", 0), 0u) << p;
    }
  }

  std::string savedRoot = CurlWeb::Shared().BundleRoot();
  CurlWeb::Shared().SetBundleRoot(root.path);
  auto pic = Web::GetTexture("bundle://cp/tile.png");
  auto link = Web::Get("bundle://cp/link.txt");
  auto missing = Web::Get("bundle://cp/none.txt");
  // The same escape through the whole transport: the path that BundlePath refuses must end as a
  // network error with no text.
  auto escape = Web::Get("bundle://out/secret.txt");
  for (auto* r : {&pic, &link, &missing, &escape}) ASSERT_TRUE(AwaitDone(*r));
  ASSERT_NE(pic->texture(), nullptr);
  EXPECT_EQ(pic->texture()->pixels[0], Rgba(1, 2, 3));
  EXPECT_EQ(link->text(), "https://games.example/two");
  EXPECT_FALSE(link->isNetworkError());
  EXPECT_TRUE(missing->isNetworkError());
  EXPECT_TRUE(escape->isNetworkError());
  EXPECT_EQ(escape->text(), "");
  CurlWeb::Shared().SetBundleRoot(savedRoot);
}

// The pictures alive at once stay under their limit; one let go makes room again.
TEST_F(WebTest, PicturesInMemoryTogetherStayUnderTheirPixelLimit) {
  services::WebLimits l = CurlWeb::Shared().Limits();
  const size_t before = services::LivePicturePixels();
  // The limit is set relative to what is already held, so pictures left from elsewhere do not
  // matter. Each picture here has 4 pixels: two make 8 and fit in 10, a third would make 12 and is
  // refused.
  l.maxLivePicturePixels = before + 10;
  CurlWeb::Shared().SetLimits(l);
  server.Set("/four.png", {200, testsupport::EncodePicture(2, 2, std::vector<uint32_t>(4, Rgba(9, 9, 9))), "", true, false});
  auto get = [&] {
    // Each fetch is awaited before the next begins, so it is certain which one meets the full
    // limit.
    auto r = Web::GetTexture(server.Url("/four.png"));
    EXPECT_TRUE(AwaitDone(r));
    return r;
  };
  auto a = get(), b = get();
  ASSERT_NE(a->texture(), nullptr);
  ASSERT_NE(b->texture(), nullptr);
  EXPECT_GE(services::LivePicturePixels(), 8u);
  auto c = get();
  EXPECT_EQ(c->texture(), nullptr);
  EXPECT_NE(c->error().find("the pictures in memory already hold"), std::string::npos) << c->error();
  // The request owns its texture, so dropping the request frees 4 pixels, and the next picture
  // brings the total back to 8.
  a.reset();
  auto d = get();
  EXPECT_NE(d->texture(), nullptr) << d->error();
  const size_t held = services::LivePicturePixels();
  b.reset();
  d.reset();
  // The refused picture took no share of the count, so letting go of b and d gives back exactly 4
  // pixels each.
  EXPECT_EQ(services::LivePicturePixels(), held - 8);
}
