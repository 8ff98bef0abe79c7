/*
 * Logs events and compares what the capture keeps with what a sink receives. The tests cover
 * game-time stamps, logging from several threads at once, and the limit on how many events are
 * kept. Sink, capture and limit are reached through static calls on Analytics, so they belong to
 * no single test object.
 */
#include "engine/Analytics.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/Time.h"

using namespace engine;

namespace {
struct AnalyticsTest : ::testing::Test {};
}  // namespace

TEST_F(AnalyticsTest, CaptureAndSinkGetEachEventWithItsGameTime) {
  std::vector<std::pair<double, std::string>> sunk;
  Analytics::SetSink([&](const AnalyticsEvent& e) { sunk.emplace_back(e.t, e.event); });
  Analytics::LogEvent("first");
  Time::time = 12.5;
  Analytics::LogEvent("second");
  // An empty sink detaches the old one while the capture goes on, so "third" appears in the events
  // but not in sunk.
  Analytics::SetSink({});
  Analytics::LogEvent("third");

  auto events = Analytics::Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].t, 0);
  EXPECT_EQ(events[1].t, 12.5);
  EXPECT_EQ(events[1].event, "second");
  EXPECT_EQ(events[2].event, "third");
  EXPECT_EQ(sunk, (std::vector<std::pair<double, std::string>>{{0, "first"}, {12.5, "second"}}));
  Analytics::Clear();
  EXPECT_TRUE(Analytics::Events().empty());
}

TEST_F(AnalyticsTest, EventsFromManyThreadsAreAllCapturedInEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::string> sunk;
  Analytics::SetSink([&](const AnalyticsEvent& e) { sunk.push_back(e.event); });  // runs under the lock
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) Analytics::LogEvent(std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& th : threads) th.join();

  auto events = Analytics::Events();
  ASSERT_EQ(events.size(), size_t(kThreads * kEach));
  // Holds the number expected next from each thread. A name such as "3:17" splits into thread 3
  // and its event 17; threads may interleave freely, but each one's numbers must rise without a
  // gap.
  std::vector<int> next(kThreads, 0);
  for (size_t k = 0; k < events.size(); ++k) {
    auto& name = events[k].event;
    int t = std::stoi(name.substr(0, name.find(':')));
    EXPECT_EQ(std::stoi(name.substr(name.find(':') + 1)), next[t]++) << name;
    EXPECT_EQ(sunk[k], name) << "the sink sees the capture's order";
  }
}

// The capture may drop several events at once, so fewer than ten may remain. If eight do, the
// first must be e17, since 25 - 8 = 17: the newest events with none missing between them.
TEST_F(AnalyticsTest, TheCaptureDropsTheOldestPastItsLimit) {
  Analytics::SetCaptureLimit(10);
  for (int i = 0; i < 25; ++i) {
    std::string name = "e";  // appended, not "e" + ...: g++ 12 warns falsely on that form here
    Analytics::LogEvent(name += std::to_string(i));
  }
  auto events = Analytics::Events();
  ASSERT_FALSE(events.empty());
  EXPECT_LE(events.size(), 10u);
  EXPECT_EQ(events.back().event, "e24");
  EXPECT_EQ(std::stoi(events.front().event.substr(1)), 25 - int(events.size())) << "what remains is the newest, whole";
}
