#include "engine/audio/DeferredAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

// A device that keeps every sample it is given and plays nothing out.
struct CaptureOutput : AudioOutput {
  std::vector<float> samples;
  void Queue(const float* s, int frames) override { samples.insert(samples.end(), s, s + frames * 2); }
  int QueuedFrames() const override { return int(samples.size() / 2); }
};

// An opener the test lets go when it likes: the device "opens" on set_value.
struct GatedOpener {
  std::promise<std::shared_ptr<AudioOutput>> gate;
  std::shared_future<std::shared_ptr<AudioOutput>> opened = gate.get_future().share();
  DeferredAudioOutput::Opener Fn(std::string why = "") {
    return [f = opened, why](std::string& err) {
      auto dev = f.get();
      if (!dev) err = why;
      return dev;
    };
  }
};

void WaitReady(const DeferredAudioOutput& out) {
  for (int i = 0; i < 2000 && !out.Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(out.Ready());
}

std::vector<float> Frames(std::initializer_list<float> left) {
  std::vector<float> v;
  for (float x : left) {
    v.push_back(x);
    v.push_back(-x);
  }
  return v;
}

TEST(DeferredAudioOutput, HoldsSoundUntilTheDeviceOpensThenHandsItOverInOrder) {
  GatedOpener gate;
  DeferredAudioOutput out(gate.Fn());
  auto a = Frames({0.1f, 0.2f, 0.3f});
  auto b = Frames({0.4f});
  out.Queue(a.data(), 3);
  out.Queue(b.data(), 1);
  EXPECT_FALSE(out.Ready());
  EXPECT_FALSE(out.Gone());
  EXPECT_EQ(out.QueuedFrames(), 4);  // held frames count as queued, so the mixer does not overfill

  auto dev = std::make_shared<CaptureOutput>();
  gate.gate.set_value(dev);
  WaitReady(out);
  EXPECT_EQ(out.QueuedFrames(), 4);  // now the device's own count, the held frames in it
  auto c = Frames({0.5f, 0.6f});
  out.Queue(c.data(), 2);
  EXPECT_EQ(dev->samples, Frames({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
  EXPECT_FALSE(out.Gone());
}

TEST(DeferredAudioOutput, ADeviceThatFailsLogsOnceAndIsLetGoWhileTheMixerStillAdvances) {
  World world;
  AudioSystem& audio = world.Get<AudioSystem>();
  GatedOpener gate;
  auto out = std::make_shared<DeferredAudioOutput>(gate.Fn("no sound: test device missing"));
  audio.SetOutput(out);
  auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  src->clip = MakeAudioClip("flat", std::vector<float>(4410, 0.5f), 44100);  // 0.1 s
  src->Play();
  world.Step(1.f / 60);
  EXPECT_EQ(audio.output(), out.get());
  gate.gate.set_value(nullptr);
  WaitReady(*out);
  EXPECT_TRUE(out->Gone());
  world.Step(1.f / 60);
  EXPECT_EQ(audio.output(), nullptr);
  world.Step(1.f / 60);
  int lines = 0;
  for (const LogLine& l : Log::Snapshot()) lines += l.error && l.text == "no sound: test device missing";
  EXPECT_EQ(lines, 1);
  world.Step(0.1f);
  EXPECT_FALSE(src->isPlaying());  // the clip ended on time without a device
}

// The first sound of the game is heard in full even though the device came late: what reaches
// the device is exactly what a device there from the start would have been given.
TEST(DeferredAudioOutput, ASoundStartedBeforeTheDeviceOpensIsHeardFromItsFirstSample) {
  auto run = [](bool late) {
    World world;
    AudioSystem& audio = world.Get<AudioSystem>();
    auto dev = std::make_shared<CaptureOutput>();
    GatedOpener gate;
    std::shared_ptr<DeferredAudioOutput> deferred;
    if (late) {
      deferred = std::make_shared<DeferredAudioOutput>(gate.Fn());
      audio.SetOutput(deferred);
    } else {
      audio.SetOutput(dev);
    }
    std::vector<float> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i + 1) / 4000.f;
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = MakeAudioClip("ramp", ramp, 44100);
    src->Play();
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60);
    if (late) {
      gate.gate.set_value(dev);
      WaitReady(*deferred);
    }
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60);
    return dev->samples;
  };
  std::vector<float> onTime = run(false), late = run(true);
  ASSERT_FALSE(late.empty());
  EXPECT_GT(late[0], 0.f);  // the clip's first sample, not silence
  EXPECT_EQ(late, onTime);
}

TEST(DeferredAudioOutput, TakeDeviceWaitsForTheOpenerAndPassesOnWhatWasHeld) {
  GatedOpener gate;
  DeferredAudioOutput out(gate.Fn());
  auto a = Frames({0.25f, 0.75f});
  out.Queue(a.data(), 2);
  auto dev = std::make_shared<CaptureOutput>();
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.gate.set_value(dev);
  });
  std::shared_ptr<AudioOutput> taken = out.TakeDevice();
  later.join();
  EXPECT_EQ(taken, dev);
  EXPECT_EQ(dev->samples, a);
  out.Queue(a.data(), 2);  // no longer this output's device
  EXPECT_EQ(dev->samples.size(), a.size());
}

}  // namespace
