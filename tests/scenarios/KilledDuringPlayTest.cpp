// A child plays goods levels on a real store file and analytics file and is killed with
// SIGKILL at a random frame. After each kill the store opens, every value the child had set
// and reported before the kill reads back, and the analytics file holds whole lines only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "../support/TempDir.h"
#include "GameplayFixture.h"
#include "engine/Analytics.h"
#include "game/progress/GlobalValues.h"
#include "services/analytics/FileSink.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kTick = "soak.tick";

// The child: plays until killed. After each frame it sets the tick, logs an event, and then
// reports the tick and the star total on the pipe, so that everything reported was set before.
[[noreturn]] void PlayUntilKilled(const std::string& dir, int writeFd, uint64_t seed) {
  Log::SetEcho(false);
  if (!Prefs::Open(dir + "/" + Prefs::kFileName)) ::_exit(3);
  if (!services::AnalyticsFileSink::Install(dir)) ::_exit(4);
  testsupport::GameplayScene sc(seed, 1);  // starts from an empty store, as a first start does
  for (int tick = 1;; ++tick) {
    if (LevelHolder* board = sc.Board()) {
      if (board->ItemsLeft() > 0) {
        if (auto m = FindBoardMove(*board, unsigned(tick))) sc.Drag(m->fromScreen, m->toScreen);
      } else if (sc.Manager() && sc.Manager()->levelComplete && sc.Manager()->levelComplete->activeInHierarchy()) {
        sc.Manager()->NextLevel();
      }
    }
    sc.Step(6);
    Prefs::SetInt(kTick, tick);
    Analytics::LogEvent("soak_tick_" + std::to_string(tick));
    char line[64];
    int n = std::snprintf(line, sizeof line, "%d %d\n", tick, GlobalValues::TotalStars());
    if (::write(writeFd, line, size_t(n)) != n) ::_exit(5);
  }
}

void KillDuringPlay(int rounds, unsigned seed) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    testsupport::TempDir dir;
    const int killAt = std::uniform_int_distribution<int>(1, 80)(rng);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Prefs::Close();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      PlayUntilKilled(dir.path, fds[1], rng());
    }
    ::close(fds[1]);
    // Reads whole reports until the chosen one, then kills; the child is in its next frame.
    FILE* in = ::fdopen(fds[0], "r");
    int tick = 0, stars = 0, lastTick = 0, lastStars = 0;
    while (lastTick < killAt && std::fscanf(in, "%d %d", &tick, &stars) == 2) lastTick = tick, lastStars = stars;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Reports written before the kill are still in the pipe: they count too.
    while (std::fscanf(in, "%d %d", &tick, &stars) == 2) lastTick = tick, lastStars = stars;
    std::fclose(in);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_GE(lastTick, killAt);

    ASSERT_TRUE(Prefs::Open(dir / Prefs::kFileName));
    EXPECT_GE(Prefs::GetInt(kTick), lastTick) << "a reported tick was lost";
    EXPECT_LE(Prefs::GetInt(kTick), lastTick + 1);
    EXPECT_GE(GlobalValues::TotalStars(), lastStars) << "reported stars were lost";
    Prefs::Close();

    const std::string text = testsupport::ReadFile(dir / services::AnalyticsFileSink::kFileName);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the analytics file ends in the middle of a line";
    std::istringstream lines(text);
    int ticksLogged = 0;
    for (std::string line; std::getline(lines, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(j.is_object() && j.contains("event")) << "half a line: " << line;
      ticksLogged += j["event"].get<std::string>().starts_with("soak_tick_");
    }
    EXPECT_GE(ticksLogged, lastTick);
  }
}

}  // namespace

TEST(KilledDuringPlay, StoreAndAnalyticsKeepEverythingReported) { KillDuringPlay(10, 5); }

// Run by scripts/soak.
TEST(KilledDuringPlay, DISABLED_ManyKills) { KillDuringPlay(200, 6); }
