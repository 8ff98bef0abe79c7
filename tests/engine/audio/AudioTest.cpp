#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {
std::shared_ptr<AudioClip> Flat(int samples, float value, int rate = 44100) {
  return MakeAudioClip("flat", std::vector<float>(size_t(samples), value), rate);
}

// A device that only counts: the test says how much of the queue has been heard.
struct CountingOutput : AudioOutput {
  int queued = 0;
  int total = 0;
  std::vector<float> last;
  void Queue(const float* s, int frames) override {
    queued += frames;
    total += frames;
    last.assign(s, s + frames * 2);
  }
  int QueuedFrames() const override { return queued; }
};

struct AudioTest : ::testing::Test {
  World world;
  AudioMixer& mixer = world.Get<AudioSystem>().mixer();

  AudioSource* Source(std::shared_ptr<AudioClip> clip, const std::string& name = "Speaker") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // Renders and returns the left channel.
  std::vector<float> Left(int frames) {
    mixer.Render(frames);
    auto s = mixer.TakeSamples();
    std::vector<float> l;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      EXPECT_EQ(s[i], s[i + 1]);  // mono clips sit in the middle
      l.push_back(s[i]);
    }
    return l;
  }
};
}  // namespace

TEST_F(AudioTest, PlaysForExactlyItsLengthInFrames) {
  struct Case {
    int samples, rate;
    float pitch;
    int frames;  // frames of mixer output the clip lasts
    bool mixed;  // Render (mixing) or Skip (advance only)
  };
  const Case cases[] = {
      {1000, 44100, 1, 1000, true}, {1000, 44100, 1, 1000, false}, {1000, 44100, 2, 500, true},
      {1000, 22050, 1, 2000, true}, {1000, 22050, 1, 2000, false}, {1, 44100, 1, 1, true},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.samples) + "@" + std::to_string(k.rate) + " x" + std::to_string(k.pitch));
    AudioSource* s = Source(Flat(k.samples, 0.5f, k.rate));
    s->pitch = k.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    auto advance = [&](int n) { k.mixed ? mixer.Render(n) : mixer.Skip(n); };
    advance(k.frames - 1);
    EXPECT_TRUE(s->isPlaying());
    advance(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 0);
    mixer.TakeSamples();
    Destroy(s->gameObject());
    world.FlushDestroys();
  }

  // Through the frame: headless, three 60 Hz frames are exactly 2205 frames of sound.
  AudioSource* s = Source(Flat(735 * 3, 0.5f));
  s->Play();
  world.Step(1.f / 60);
  world.Step(1.f / 60);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 2 / 60.0, 1e-9);
  world.Step(1.f / 60);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(mixer.BufferedFrames(), 0);  // nothing piles up without a device
}

TEST_F(AudioTest, OneShotsPlayOverTheMainVoiceAndStopEndsAll) {
  AudioSource* s = Source(Flat(1000, 0.25f));
  s->Play();
  s->PlayOneShot(Flat(400, 0.25f), 0.8f);
  s->PlayOneShot(Flat(200, 0.25f));
  auto l = Left(600);
  EXPECT_FLOAT_EQ(l[0], 0.25f + 0.2f + 0.25f);
  EXPECT_FLOAT_EQ(l[300], 0.25f + 0.2f);
  EXPECT_FLOAT_EQ(l[500], 0.25f);
  EXPECT_TRUE(s->isPlaying());

  // Play restarts only the main voice; a one-shot alone does not count as playing.
  s->PlayOneShot(Flat(1000, 0.25f));
  s->Play();
  EXPECT_NEAR(s->time(), 0, 1e-12);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(Flat(1000, 0.25f));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(Left(10)[5], 0.25f);
  s->Stop();
  EXPECT_EQ(Left(10), std::vector<float>(10, 0.f));
}

TEST_F(AudioTest, LoopingKeepsPlayingUntilTurnedOff) {
  std::vector<float> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(i / 200.f);
  AudioSource* s = Source(MakeAudioClip("ramp", ramp));
  s->loop = true;
  s->Play();
  auto l = Left(1050);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(l[1000 + 37], ramp[37]);
  EXPECT_NEAR(s->time(), 50 / 44100.0, 1e-9);
  s->loop = false;  // ends at the end of the current pass
  mixer.Render(49);
  EXPECT_TRUE(s->isPlaying());
  mixer.Render(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MutedSoundIsSilentButEndsOnTime) {
  AudioSource* s = Source(Flat(1000, 0.5f));
  s->mute = true;
  s->Play();
  EXPECT_EQ(Left(400), std::vector<float>(400, 0.f));
  EXPECT_TRUE(s->isPlaying());
  s->mute = false;
  s->volume = 0.5f;
  EXPECT_FLOAT_EQ(Left(100)[0], 0.25f);  // picks up where the silent part left it
  mixer.masterMute = true;
  EXPECT_EQ(Left(499), std::vector<float>(499, 0.f));
  EXPECT_TRUE(s->isPlaying());
  mixer.Skip(1);
  EXPECT_FALSE(s->isPlaying());

  // Paused sound holds its place; isPlaying is false while paused.
  mixer.masterMute = false;
  s->Play();
  mixer.Skip(300);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Left(2000), std::vector<float>(2000, 0.f));
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 300 / 44100.0, 1e-9);
}

TEST_F(AudioTest, SourcesThatGoStopTheirVoices) {
  AudioSource* a = Source(Flat(100000, 0.5f), "A");
  a->Play();
  a->PlayOneShot(Flat(100000, 0.5f));
  AudioSource* b = Source(Flat(100000, 0.5f), "B");
  b->Play();
  b->gameObject()->SetActive(false);  // deactivating stops
  EXPECT_FALSE(b->isPlaying());
  b->gameObject()->SetActive(true);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(mixer.VoiceCount(), 2);
  Destroy(a->gameObject());
  world.Step(1.f / 60);
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_EQ(Left(10), std::vector<float>(10, 0.f));

  // Playing on a switched-off source does nothing; playOnAwake plays whenever it is switched on.
  b->SetEnabled(false);
  b->Play();
  EXPECT_FALSE(b->isPlaying());
  b->playOnAwake = true;
  b->SetEnabled(true);
  EXPECT_TRUE(b->isPlaying());
  AudioSource* built = nullptr;
  world.Build([&] {
    built = Source(Flat(10, 0.5f), "Music");
    built->playOnAwake = true;
    built->loop = true;
  });
  EXPECT_TRUE(built->isPlaying());
  AudioSource* copy = Instantiate(built->gameObject())->GetComponent<AudioSource>();
  EXPECT_TRUE(copy->isPlaying());  // the copy wakes and plays on its own
  copy->Stop();
  EXPECT_TRUE(built->isPlaying());
}

TEST_F(AudioTest, VoicesSumAndClipSoftly) {
  Source(Flat(100, 0.3f), "A")->Play();
  Source(Flat(100, 0.3f), "B")->Play();
  EXPECT_FLOAT_EQ(Left(1)[0], 0.6f);  // below the knee a mix is a plain sum

  // Loud mixes bend towards 1 and never past it, keeping their order.
  float prev = 0.6f;
  for (int voices = 3; voices <= 8; ++voices) {
    Source(Flat(100, 0.3f))->Play();
    float y = Left(1)[0];
    EXPECT_GT(y, prev);
    EXPECT_LT(y, 1.f);
    prev = y;
  }
  EXPECT_FLOAT_EQ(prev, SoftClip(8 * 0.3f));
  EXPECT_FLOAT_EQ(SoftClip(-2.4f), -SoftClip(2.4f));
  mixer.masterVolume = 0.25f;  // the master applies before the clip
  EXPECT_NEAR(Left(1)[0], 0.6f, 1e-6);
}

TEST_F(AudioTest, DeviceQueueIsToppedUpButNeverOverfilled) {
  auto out = std::make_shared<CountingOutput>();
  world.Get<AudioSystem>().SetOutput(out);
  AudioSource* s = Source(Flat(44100, 0.5f));
  s->Play();

  world.Step(1.f / 60);  // an empty queue is filled to 50 ms at once
  EXPECT_EQ(out->total, AudioSystem::kQueueTargetFrames);
  EXPECT_FLOAT_EQ(out->last[0], 0.5f);
  out->queued -= 735;  // the device played one frame's worth
  world.Step(1.f / 60);
  EXPECT_EQ(out->total, AudioSystem::kQueueTargetFrames + 735);

  // A device that stops draining loses sound but the clip still ends on time.
  out->queued = AudioSystem::kQueueLimitFrames;
  int64_t before = mixer.framesAdvanced();
  world.Step(0.5f);
  EXPECT_EQ(out->total, AudioSystem::kQueueTargetFrames + 735);
  EXPECT_EQ(mixer.framesAdvanced() - before, 22050);
  EXPECT_TRUE(s->isPlaying());  // 24990 of 44100 frames played
  world.Step(0.5f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(out->total, AudioSystem::kQueueTargetFrames + 735);
}

TEST_F(AudioTest, DumpShowsSettingsAndPlayRunsByName) {
  auto clip = Flat(1000, 0.5f);
  clip->name = "click";
  AudioSource* s = Source(clip);
  s->loop = true;
  ASSERT_TRUE(s->CallOp("Play"));
  std::map<std::string, Json> dump;
  for (auto& f : s->GetType().fields) dump[f.name] = f.get(*s);
  EXPECT_EQ(dump["clip"], "click");
  EXPECT_EQ(dump["volume"], 1.0);
  EXPECT_EQ(dump["loop"], true);
  EXPECT_EQ(dump["mute"], false);
  EXPECT_EQ(dump["isPlaying"], true);
}
