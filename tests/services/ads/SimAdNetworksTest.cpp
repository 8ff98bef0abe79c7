// The primary network's worker runs in lockstep with the frame.
#include <gtest/gtest.h>

#include <thread>

#include "../../game/ads/AdsFixture.h"

using namespace adstest;

// An answer due at once (no latency) still waits for the next frame's start: the worker never
// runs beside the game, so what the answer writes is the main thread's to read afterwards.
TEST(SimAdWorker, AnAnswerDueAtOnceLandsAtTheStartOfTheNextFrame) {
  AdsSimConfig c = BaseConfig();
  c.primaryInitLatency = 0;
  AdsWorld w(c, false, false);
  int64_t answeredIn = -1;
  std::thread::id answeredOn;
  w.net().networks().primary->Initialize([&](adnet::InitializationStatus) {
    answeredIn = Time::frameCount;
    answeredOn = std::this_thread::get_id();
  });
  EXPECT_EQ(answeredIn, -1) << "answered outside a frame";
  w.Step();
  EXPECT_EQ(answeredIn, 1);
  EXPECT_EQ(answeredOn, w.net().workerThread());
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}
