/*
 * Measures the synthesized clips as data, without playing them. The fixture makes the whole kit
 * before each test, and clips are then fetched from engine::Assets by name. Length, level and
 * edges are held to a table, loops are checked at their seam, and a second making must give
 * identical samples without disturbing the game's random numbers. The last test takes the
 * synthesizer's sine and track mixing on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "assets/sounds/SoundKit.h"
#include "assets/sounds/Synth.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"

using scenes::SoundKit;

namespace {

struct SoundKitTest : ::testing::Test {
  void SetUp() override { SoundKit::MakeAll(); }
};

}  // namespace

TEST_F(SoundKitTest, EveryClipHasASensibleLengthAndLevelAndCleanEdges) {
  // Bounds are inclusive and in seconds.
  struct Want {
    const char* name;
    float minSeconds, maxSeconds;
  };
  // Taps answer at once and end at once; stings are short; loops are long enough not to nag.
  const Want wants[] = {
      {"click", 0.02f, 0.12f},        {"tick", 0.02f, 0.1f},     {"pick", 0.05f, 0.3f},
      {"drop", 0.05f, 0.3f},          {"pop", 0.08f, 0.35f},     {"bottle_place", 0.08f, 0.35f},
      {"rack_step", 0.08f, 0.35f},    {"star", 0.3f, 1.0f},      {"coin", 0.2f, 0.6f},
      {"whoosh", 0.2f, 0.7f},         {"shuffle", 0.3f, 1.0f},   {"hammer", 0.2f, 1.0f},
      {"freeze", 0.5f, 1.5f},         {"unlock", 0.4f, 1.2f},    {"combo_finish", 0.4f, 1.2f},
      {"rack_clear", 0.4f, 1.2f},     {"win_sting", 0.5f, 1.5f}, {"lose", 0.8f, 2.5f},
      {"level_complete", 1.0f, 3.0f}, {"star_loop", 0.8f, 3.0f}, {"win_loop", 1.5f, 8.0f},
      {"music", 16.0f, 30.0f},
  };
  // Together with the lookup of each name below, equal counts make a new clip fail here until it
  // gets a row of its own.
  EXPECT_EQ(std::size(wants), SoundKit::Names().size()) << "every clip has its expectation here";
  for (const Want& w : wants) {
    auto c = engine::Assets::GetClip(w.name);
    ASSERT_TRUE(c) << w.name;
    EXPECT_EQ(c->sampleRate, 44100);
    EXPECT_GE(c->length(), w.minSeconds) << w.name;
    EXPECT_LE(c->length(), w.maxSeconds) << w.name;
    bool finite = true;
    // Gathers the result over the whole clip, so a broken one reports once and not once per
    // sample.
    for (float x : c->samples) finite = finite && std::isfinite(x);
    EXPECT_TRUE(finite) << w.name << " holds NaN or infinity";
    auto st = SoundKit::Measure(*c);
    EXPECT_LT(st.peak, 0.9f) << w.name;
    EXPECT_GT(st.peak, 0.2f) << w.name << " is barely audible";
    EXPECT_GT(st.rms, 0.02f) << w.name;
    if (!SoundKit::Loops(w.name)) {
      // A one-shot that starts or stops on a step clicks.
      EXPECT_LT(std::fabs(c->samples.front()), 0.02f) << w.name;
      EXPECT_LT(std::fabs(c->samples.back()), 0.01f) << w.name;
    }
  }
  EXPECT_LT(SoundKit::Measure(*engine::Assets::GetClip("music")).rms, 0.2f) << "music sits under the effects";
  engine::Log::Debug("sound kit:\n" + SoundKit::Report());
}

TEST_F(SoundKitTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
  for (const char* name : {"music", "win_loop", "star_loop"}) {
    ASSERT_TRUE(SoundKit::Loops(name)) << name;
    auto c = engine::Assets::GetClip(name);
    ASSERT_TRUE(c);
    const auto& s = c->samples;
    ASSERT_GT(s.size(), 1000u);
    // When a loop repeats, its last sample is followed directly by its first, so this difference
    // is the step a listener would hear.
    float seam = std::fabs(s.front() - s.back());
    // The step over the seam is no bigger than the steps the signal takes just before it.
    float usual = 0;
    // The largest step among the last 200 samples stands for the signal's own pace. If it is 0.01,
    // the seam may be up to 0.0151; the small constant keeps a nearly silent ending from demanding
    // a perfect match.
    for (size_t i = s.size() - 200; i < s.size(); ++i) usual = std::max(usual, std::fabs(s[i] - s[i - 1]));
    EXPECT_LT(seam, 0.05f) << name;
    EXPECT_LE(seam, usual * 1.5f + 1e-4f) << name;
  }
  EXPECT_FALSE(SoundKit::Loops("click"));
}

TEST_F(SoundKitTest, ClipsAreTheSameEveryRunAndLeaveTheGameRandomAlone) {
  std::vector<float> before = engine::Assets::GetClip("shuffle")->samples;
  // Draws the number that seed 7 gives first, then seeds again before the kit is remade. Had the
  // making used the game's generator, the next draw would be a later number of the sequence.
  engine::Random::InitState(7);
  int expected = engine::Random::Range(0, 1000000);
  engine::Random::InitState(7);
  // Without this the comparison below could read the old clip again.
  engine::Assets::Clear();
  SoundKit::MakeAll();
  EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
  EXPECT_EQ(engine::Assets::GetClip("shuffle")->samples, before);
  EXPECT_EQ(SoundKit::Get("no_such_sound"), nullptr);
  std::istringstream report(SoundKit::Report());
  size_t lines = 0;
  for (std::string line; std::getline(report, line);) ++lines;
  EXPECT_EQ(lines, SoundKit::Names().size());
}

TEST(Synth, SineTableTracksTheRealSineAndWrappedTracksCarryTailsOverTheSeam) {
  double worst = 0;
  // The phase counts whole turns, so this range also covers negative phases and ones past a full
  // turn.
  for (double c = -2; c < 2; c += 0.00037)
    worst = std::max(worst, std::fabs(scenes::synth::Sine(c) - std::sin(2 * M_PI * c)));
  EXPECT_LT(worst, 1e-4);

  scenes::synth::Track loop(1.0, true), once(1.0, false);
  std::vector<float> burst(100, 0.5f);
  // The burst has 100 samples and starts 50 before the end of a one-second track. The wrapping
  // track puts the other 50 at samples 0 to 49 and leaves sample 50 untouched; the plain one drops
  // them.
  const double start = 1.0 - 50.0 / scenes::synth::kRate;  // half the burst past the end
  loop.Mix(start, burst);
  once.Mix(start, burst);
  EXPECT_FLOAT_EQ(loop.samples()[0], 0.5f);
  EXPECT_FLOAT_EQ(loop.samples()[49], 0.5f);
  EXPECT_FLOAT_EQ(loop.samples()[50], 0.f);
  EXPECT_FLOAT_EQ(once.samples()[0], 0.f);
  EXPECT_FLOAT_EQ(once.samples().back(), 0.5f);
}
