// A child plays goods levels on a real store file and analytics file and is killed with
// SIGKILL at a random frame. After each kill the store opens, every value the child had set
// and reported before the kill reads back, and the analytics file holds whole lines only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "../support/ForkAndKill.h"
#include "../support/TempDir.h"
#include "GameplayFixture.h"
#include "assets/sounds/SoundKit.h"
#include "engine/Analytics.h"
#include "game/progress/GlobalValues.h"
#include "services/analytics/FileSink.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kTick = "soak.tick";

// The child: plays until killed. After each frame it sets the tick, logs an event, and then
// reports the tick and the star total, so that everything reported was set before.
[[noreturn]] void PlayUntilKilled(const std::string& dir, testsupport::KillReports& reports, uint64_t seed) {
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
    reports.Send(std::to_string(tick) + " " + std::to_string(GlobalValues::TotalStars()));
  }
}

void KillDuringPlay(int rounds, unsigned seed) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    testsupport::TempDir dir;
    const int killAt = std::uniform_int_distribution<int>(1, 80)(rng);
    Prefs::Close();
    // A scene run here before may have left the sound worker unjoined; a forked child has no
    // such thread and would wait on another one that reuses its place. Finish it first.
    scenes::SoundKit::MakeAll();
    // The child draws its seed from its own copy of the generator, so the kill points stay the same.
    const uint64_t childSeed = std::mt19937(rng)();
    // A report a tick: the kill comes after the chosen one, with the child in its next frame.
    auto child = testsupport::ForkAndKill(
        killAt, [&](testsupport::KillReports& reports) { PlayUntilKilled(dir.path, reports, childSeed); });
    ASSERT_TRUE(child.killed()) << "child " << child.Describe();
    // Reports written before the kill count too; the last one is what the store must keep.
    int lastTick = 0, lastStars = 0;
    ASSERT_FALSE(child.reports.empty());
    ASSERT_EQ(std::sscanf(child.reports.back().c_str(), "%d %d", &lastTick, &lastStars), 2) << child.reports.back();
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

// The goods scene starts synthesising its sounds on a worker; the scene is gone before the
// worker is joined, and the kill rounds still play.
TEST(KilledDuringPlay, AfterAnEarlierSceneLeftItsSoundWorkerBehind) {
  { testsupport::GameplayScene earlier(3, 1); }
  KillDuringPlay(2, 7);
}

// Run by scripts/soak.
TEST(KilledDuringPlay, DISABLED_ManyKills) { KillDuringPlay(200, 6); }
