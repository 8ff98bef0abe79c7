#include "engine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

// The web worker writes lines while the main thread runs frames. Its lines carry the game time
// the frames publish, and writing them reads nothing the frames write (the tsan target checks).
TEST(LogTest, LinesFromAnotherThreadWhileFramesRunCarryAFrameTime) {
  Time::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  World world;
  constexpr float kDt = 0.25f;
  constexpr int kFrames = 200;
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    do Log::Error("worker"); while (!stop.load());
  });
  for (int i = 0; i < kFrames; ++i) world.Step(kDt);
  stop = true;
  worker.join();
  std::thread([] { Log::Error("after"); }).join();
  Log::Debug("main");

  auto lines = Log::Snapshot();
  Log::ClearCapture();
  Log::SetEcho(true);
  ASSERT_GE(lines.size(), 3u);
  double last = 0;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    const double t = lines[i].t;
    EXPECT_EQ(t, kDt * int(t / kDt)) << "not a frame's time: " << t;
    EXPECT_GE(t, last) << "stamps go back";
    EXPECT_LE(t, kDt * kFrames);
    last = t;
  }
  EXPECT_EQ(lines[lines.size() - 2].t, kDt * kFrames);
  EXPECT_EQ(lines.back().t, kDt * kFrames);
  Time::Reset();
}
