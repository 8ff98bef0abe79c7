// The same scene in a real window (under Xvfb) and on the headless surface must show the
// same picture. Skipped where xvfb-run is not installed.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../support/TempDir.h"

extern char** environ;

namespace {
int Spawn(std::vector<std::string> argv, std::vector<std::string> env) {
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  auto overridden = [&env](const std::string& v) {
    for (auto& o : env)
      if (v.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0) return true;
    return false;
  };
  std::vector<std::string> inherited;
  for (char** p = environ; *p; ++p) {
    std::string v = *p;
    // The window must use the real display, not the test's dummy driver.
    if (v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0 || overridden(v)) continue;
    inherited.push_back(v);
  }
  env.insert(env.end(), inherited.begin(), inherited.end());
  for (auto& s : env) e.push_back(s.data());
  e.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), e.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  bool Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    w = c->w;
    h = c->h;
    rgba.resize(size_t(w * h * 4));
    for (int y = 0; y < h; ++y) memcpy(&rgba[size_t(y * w * 4)], (uint8_t*)c->pixels + y * c->pitch, size_t(w * 4));
    SDL_FreeSurface(c);
    return true;
  }
  // Average colour of a small patch around a point given in 0..1 of the picture.
  std::array<int, 3> At(float u, float v) const {
    int cx = int(u * w), cy = int(v * h), n = 0;
    std::array<int, 3> sum{0, 0, 0};
    for (int y = cy - 2; y <= cy + 2; ++y)
      for (int x = cx - 2; x <= cx + 2; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        for (int k = 0; k < 3; ++k) sum[size_t(k)] += rgba[size_t((y * w + x) * 4 + k)];
        ++n;
      }
    for (auto& s : sum) s /= std::max(n, 1);
    return sum;
  }
};
}  // namespace

TEST(XvfbWindow, TheFixtureLooksTheSameInAWindowAsHeadless) {
  if (Spawn({"sh", "-c", "command -v xvfb-run >/dev/null"}, {}) != 0) GTEST_SKIP() << "xvfb-run is not installed";
  testsupport::TempDir dir;
  std::string windowShot = dir / "window.png", headlessShot = dir / "headless.png";
  int code = Spawn({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", SHELFPOP_BIN, "--windowed", "--mute", "--scene",
                    "Fixture", "--data-dir", dir.path},
                   {"SHELFPOP_EXIT_AFTER_FIRST_FRAME=1", "SHELFPOP_FIRST_FRAME_SHOT=" + windowShot,
                    "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(code, 0);
  std::string script = dir / "shot.txt";
  FILE* f = fopen(script.c_str(), "w");
  fprintf(f, "screenshot %s\n", headlessShot.c_str());
  fclose(f);
  ASSERT_EQ(Spawn({SHELFPOP_BIN, "--headless", "--scene", "Fixture", "--data-dir", dir.path, "--screen", "1080x1920",
                   "--script", script},
                  {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}),
            0);
  Pixels win, head;
  ASSERT_TRUE(win.Load(windowShot));
  ASSERT_TRUE(head.Load(headlessShot));
  EXPECT_GT(win.w, 0);
  // Both are portrait pictures of the whole drawing surface.
  EXPECT_NEAR(float(win.h) / float(win.w), 1920.f / 1080.f, 0.02f);
  int close = 0, total = 0, distinct = 0;
  std::array<int, 3> first = head.At(0.05f, 0.05f);
  for (float v = 0.05f; v < 1; v += 0.05f)
    for (float u = 0.05f; u < 1; u += 0.05f) {
      auto a = win.At(u, v), b = head.At(u, v);
      bool same = true;
      for (int k = 0; k < 3; ++k) same = same && std::abs(a[size_t(k)] - b[size_t(k)]) <= 40;
      close += same;
      ++total;
      distinct += (std::abs(b[0] - first[0]) + std::abs(b[1] - first[1]) + std::abs(b[2] - first[2])) > 60;
    }
  EXPECT_GE(close, total * 9 / 10) << close << " of " << total << " sample points agree";
  EXPECT_GT(distinct, total / 20) << "the picture shows more than its background";
}

// With sound on, the device opens beside the window, and what the game plays reaches it: SDL's
// file-writing driver keeps what the device was given. The run ends on its own, with status 0.
TEST(XvfbWindow, SoundOpenedBesideTheWindowIsPlayed) {
  if (Spawn({"sh", "-c", "command -v xvfb-run >/dev/null"}, {}) != 0) GTEST_SKIP() << "xvfb-run is not installed";
  testsupport::TempDir dir;
  std::string heard = dir / "heard.raw";
  int code = Spawn({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", SHELFPOP_BIN, "--windowed", "--data-dir",
                    dir.path},
                   {"SHELFPOP_EXIT_AFTER_FIRST_FRAME=1", "SHELFPOP_SHOT_DELAY=4", "SDL_AUDIODRIVER=disk",
                    "SDL_DISKAUDIOFILE=" + heard, "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(code, 0);
  FILE* f = fopen(heard.c_str(), "rb");
  ASSERT_NE(f, nullptr) << "the sound device never opened";
  std::vector<float> samples(1 << 20);
  size_t n = fread(samples.data(), sizeof(float), samples.size(), f);
  fclose(f);
  size_t loud = 0;
  for (size_t i = 0; i < n; ++i) loud += std::fabs(samples[i]) > 1e-3f;
  // The splash's music starts within the four seconds and plays on to the end.
  EXPECT_GT(loud, n / 10) << loud << " of " << n << " samples are not silence";
}
