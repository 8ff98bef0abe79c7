/*
 * Computes the game's sounds from a table of recipes and registers them as audio clips. A recipe's
 * function lays instrument notes into a Track, then Synthesise cleans up the ends, sets the level
 * and hands over the samples. Clips are made one at a time on request, or by a worker thread. In
 * the second case StartInBackground first registers empty clips, the worker fills a separate
 * result list, and ApplyBackground has to be called from the main thread until it returns true,
 * since only then do the samples reach the clips.
 */
#include "assets/sounds/SoundKit.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <thread>

#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "assets/sounds/Synth.h"
#include "engine/StartTrace.h"
#include "engine/audio/AudioMixer.h"

namespace scenes {
using namespace synth;

namespace {

// --- instruments ---

void Bell(Track& t, double at, double f, double gain, double len = 0.6) {
  Fm(t, at, len, FmSpec{f, 3.5, 2.2, len * 0.3, Env{0.002, len * 0.35, 0, 0.05}, gain});
  // A quieter layer an octave up, at a quarter of the gain and with shorter envelope times,
  // brightens the attack and is gone before the main layer.
  Fm(t, at, len, FmSpec{f * 2, 1, 0.5, 0.1, Env{0.002, len * 0.2, 0, 0.05}, gain * 0.25});
}

void Mallet(Track& t, double at, double f, double gain, double len = 0.4) {
  Tone(t, at, len,
       ToneSpec{f, 0, 0, {{1, 1, 0}, {4, 0.3, 0.03}, {9.8, 0.08, 0.012}}, Env{0.002, len * 0.45, 0, 0.04}, gain});
}

void Keys(Track& t, double at, double f, double gain, double len) {
  Fm(t, at, len, FmSpec{f, 1, 1.6, 0.25, Env{0.004, 0.6, 0.25, 0.12}, gain});
}

void Pad(Track& t, double at, double f, double gain, double len) {
  Tone(t, at, len,
       ToneSpec{f, 0, 0, {{1, 1, 0}, {2, 0.25, 0}, {3, 0.1, 0}}, Env{0.25, 1.2, 0.7, 0.35}, gain, 4.5, 0.06});
}

void Bass(Track& t, double at, double f, double gain, double len) {
  Tone(t, at, len, ToneSpec{f, 0, 0, {{1, 1, 0}, {2, 0.4, 0.2}, {3, 0.12, 0.1}}, Env{0.006, 0.35, 0.45, 0.07}, gain});
}

void Brass(Track& t, double at, double f, double gain, double len) {
  std::vector<Partial> ps;
  // Eight harmonics with a strength of 1 / n. The first three get 0 as their last value; from the
  // fourth on it falls from 0.375 to 0.3125 at the eighth.
  for (int n = 1; n <= 8; ++n) ps.push_back({double(n), 1.0 / n, n > 3 ? 0.25 + 0.5 / n : 0});
  Tone(t, at, len, ToneSpec{f, 0, 0, ps, Env{0.025, 0.5, 0.7, 0.12}, gain, 5.5, 0.12});
}

void Snare(Track& t, double at, double gain) {
  Noise(t, at, 0.01, NoiseSpec{Filter::Band, 2200, 0, 0.8, Env{0.001, 0.07, 0, 0.08}, gain, 91});
  // A short low tone at half the gain gives the noise burst some body.
  Tone(t, at, 0.01, ToneSpec{190, 0, 0, {{1, 1, 0}}, Env{0.001, 0.05, 0, 0.06}, gain * 0.5});
}

// The seed comes from the caller so that repeated hits need not be the identical piece of noise.
void Hat(Track& t, double at, double gain, uint32_t seed) {
  Noise(t, at, 0.005, NoiseSpec{Filter::High, 7000, 0, 0.7, Env{0.0005, 0.02, 0, 0.03}, gain, seed});
}

// --- clips ---

Track Click() {
  Track t(0.09);
  Tone(t, 0, 0.02, ToneSpec{1500, 0, 0, {{1, 1, 0}, {2.1, 0.5, 0.006}}, Env{0.0008, 0.012, 0, 0.03}, 0.5});
  Noise(t, 0, 0.004, NoiseSpec{Filter::Band, 3200, 0, 1.5, Env{0.0005, 0.003, 0, 0.003}, 0.6, 3});
  return t;
}

Track Pick() {
  Track t(0.16);
  Tone(t, 0, 0.08, ToneSpec{520, 900, 0.07, {{1, 1, 0}, {2, 0.2, 0.03}}, Env{0.003, 0.06, 0, 0.06}, 0.5});
  return t;
}

Track Drop() {
  Track t(0.2);
  Tone(t, 0, 0.06, ToneSpec{320, 140, 0.06, {{1, 1, 0}}, Env{0.002, 0.05, 0, 0.08}, 0.6});
  Tone(t, 0, 0.02, ToneSpec{900, 0, 0, {{1, 1, 0}, {2.7, 0.4, 0.01}}, Env{0.001, 0.015, 0, 0.03}, 0.25});
  Noise(t, 0, 0.01, NoiseSpec{Filter::Low, 1200, 0, 0.7, Env{0.001, 0.01, 0, 0.02}, 0.3, 5});
  return t;
}

Track Pop() {
  Track t(0.24);
  Tone(t, 0, 0.09, ToneSpec{380, 1400, 0.06, {{1, 1, 0}, {2, 0.15, 0.03}}, Env{0.002, 0.06, 0, 0.07}, 0.5});
  Noise(t, 0, 0.015, NoiseSpec{Filter::Band, 2400, 0, 1.2, Env{0.001, 0.01, 0, 0.015}, 0.5, 9});
  Tone(t, 0.03, 0.05, ToneSpec{Midi(84), 0, 0, {{1, 1, 0}}, Env{0.002, 0.05, 0, 0.05}, 0.15});
  return t;
}

Track Star() {
  Track t(0.75);
  Bell(t, 0, Midi(88), 0.35, 0.55);
  Bell(t, 0.07, Midi(95), 0.3, 0.6);
  return t;
}

Track ComboFinish() {
  Track t(0.9);
  const double notes[] = {72, 76, 79, 84, 88};
  // Five notes 0.06 s apart, the last at 0.24, so the bell at 0.3 falls on the next step of the
  // same run.
  for (int i = 0; i < 5; ++i) Mallet(t, i * 0.06, Midi(notes[i]), 0.3, 0.35);
  Bell(t, 0.3, Midi(96), 0.22, 0.5);
  return t;
}

Track LevelComplete() {
  Track t(2.4);
  // A short brass call up the triad, then the held chord over a drum roll and a shimmer.
  const double call[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) Brass(t, i * 0.13, Midi(call[i]), 0.16, 0.1);
  Brass(t, 0.42, Midi(79), 0.2, 0.9);
  for (double n : {60.0, 64.0, 67.0}) Brass(t, 0.42, Midi(n), 0.1, 1.2);
  Kick(t, 0.42, 0.5);
  // The roll grows from gain 0.05 to 0.15 and its last hit is at 0.35 s, leaving a small gap
  // before the chord and the kick at 0.42.
  for (int i = 0; i < 6; ++i) Snare(t, 0.05 + i * 0.06, 0.05 + 0.02 * i);
  Noise(t, 0.42, 0.2, NoiseSpec{Filter::High, 6000, 0, 0.7, Env{0.005, 0.6, 0, 0.6}, 0.18, 21});
  for (int i = 0; i < 4; ++i) Bell(t, 0.5 + i * 0.09, Midi(84 + 3 * i), 0.08, 0.5);
  return t;
}

Track Lose() {
  Track t(1.7);
  // A drooping "wah wah": each step a semitone lower, the last one wobbling.
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Tone(t, i * 0.32, 0.26,
         ToneSpec{Midi(notes[i]), 0, 0, {{1, 1, 0}, {2, 0.2, 0.1}, {3, 0.25, 0.06}}, Env{0.02, 0.18, 0.3, 0.07}, 0.25});
  }
  // Starts at 0.96 = 3 * 0.32, the next step on the grid of the loop above, and goes on the
  // semitone descent with note 64.
  Tone(t, 0.96, 0.6,
       ToneSpec{Midi(64),
                Midi(62),
                0.6,
                {{1, 1, 0}, {2, 0.2, 0.15}, {3, 0.25, 0.1}},
                Env{0.02, 0.35, 0.35, 0.2},
                0.28,
                6,
                0.35});
  return t;
}

Track Whoosh() {
  Track t(0.5);
  Noise(t, 0, 0.22, NoiseSpec{Filter::Band, 500, 3000, 1.4, Env{0.12, 0.3, 0.5, 0.2}, 0.6, 13});
  return t;
}

Track Tick() {
  Track t(0.05);
  Tone(t, 0, 0.01, ToneSpec{2600, 0, 0, {{1, 1, 0}, {1.6, 0.6, 0.004}}, Env{0.0005, 0.006, 0, 0.02}, 0.5});
  return t;
}

Track Freeze() {
  Track t(1.3);
  const double notes[] = {96, 103, 100, 108, 98, 105};
  for (int i = 0; i < 6; ++i) Bell(t, i * 0.08, Midi(notes[i]), 0.12, 0.5);
  Tone(t, 0, 0.7, ToneSpec{3200, 1400, 0.7, {{1, 1, 0}}, Env{0.05, 0.6, 0.3, 0.3}, 0.08});
  Noise(t, 0, 0.5, NoiseSpec{Filter::High, 5000, 6500, 0.7, Env{0.08, 0.5, 0.2, 0.4}, 0.12, 17});
  return t;
}

Track Shuffle() {
  Track t(0.75);
  for (int i = 0; i < 6; ++i)
    Noise(t, i * 0.075, 0.02,
          NoiseSpec{Filter::Band, 2200.0 + 300 * (i % 3), 0, 1.8, Env{0.002, 0.02, 0, 0.03}, 0.5, uint32_t(30 + i)});
  Tone(t, 0.5, 0.05, ToneSpec{260, 150, 0.05, {{1, 1, 0}}, Env{0.002, 0.05, 0, 0.08}, 0.35});
  return t;
}

Track Hammer() {
  Track t(0.7);
  Kick(t, 0, 0.8, 130, 55);
  // An anvil-like clang of inharmonic partials.
  Tone(t, 0, 0.05,
       ToneSpec{523,
                0,
                0,
                {{1, 1, 0.25}, {2.27, 0.6, 0.18}, {3.58, 0.4, 0.12}, {5.01, 0.25, 0.08}},
                Env{0.001, 0.3, 0, 0.35},
                0.22});
  Noise(t, 0, 0.03, NoiseSpec{Filter::Band, 3000, 1500, 0.9, Env{0.001, 0.03, 0, 0.04}, 0.5, 41});
  return t;
}

Track Unlock() {
  Track t(0.95);
  Tone(t, 0, 0.01, ToneSpec{1800, 0, 0, {{1, 1, 0}, {2.4, 0.5, 0.005}}, Env{0.0005, 0.008, 0, 0.02}, 0.4});
  Tone(t, 0.08, 0.01, ToneSpec{1300, 0, 0, {{1, 1, 0}, {2.4, 0.5, 0.005}}, Env{0.0005, 0.01, 0, 0.02}, 0.45});
  Bell(t, 0.18, Midi(84), 0.25, 0.5);
  Bell(t, 0.3, Midi(91), 0.25, 0.6);
  return t;
}

Track Coin() {
  Track t(0.45);
  // Odd harmonics at roughly 1 / n approximate a square wave, the sound of old game consoles.
  std::vector<Partial> square = {{1, 1, 0}, {3, 0.33, 0}, {5, 0.2, 0}, {7, 0.14, 0}};
  Tone(t, 0, 0.07, ToneSpec{Midi(83), 0, 0, square, Env{0.002, 1, 1, 0.01}, 0.18});
  Tone(t, 0.07, 0.05, ToneSpec{Midi(88), 0, 0, square, Env{0.002, 0.12, 0, 0.25}, 0.18});
  return t;
}

Track WinSting() {
  Track t(1.1);
  Kick(t, 0, 0.4, 110, 45);
  for (double n : {84.0, 88.0, 91.0}) Bell(t, 0, Midi(n), 0.16, 0.8);
  const double sparkle[] = {96, 100, 103, 108};
  for (int i = 0; i < 4; ++i) Bell(t, 0.1 + i * 0.05, Midi(sparkle[i]), 0.07, 0.4);
  Noise(t, 0, 0.15, NoiseSpec{Filter::Band, 800, 3000, 1, Env{0.03, 0.2, 0, 0.2}, 0.15, 51});
  return t;
}

// The partials at 2.76 and 5.4 times the base are not whole multiples, which makes the tone ring
// like glass. Used for the rack sounds and for placing a bottle.
void Glass(Track& t, double at, double f, double gain) {
  Tone(t, at, 0.02,
       ToneSpec{f, 0, 0, {{1, 1, 0.15}, {2.76, 0.5, 0.08}, {5.4, 0.25, 0.04}}, Env{0.0008, 0.2, 0, 0.22}, gain});
}

Track RackClear() {
  Track t(1.0);
  const double notes[] = {79, 83, 86, 91};
  for (int i = 0; i < 4; ++i) Glass(t, i * 0.07, Midi(notes[i]), 0.3);
  Bell(t, 0.3, Midi(98), 0.15, 0.5);
  return t;
}

Track RackStep() {
  Track t(0.3);
  Glass(t, 0, Midi(91), 0.35);
  Tone(t, 0, 0.06, ToneSpec{600, 1200, 0.05, {{1, 1, 0}}, Env{0.002, 0.04, 0, 0.05}, 0.2});
  return t;
}

Track BottlePlace() {
  Track t(0.3);
  Glass(t, 0, 2150, 0.3);
  Tone(t, 0, 0.04, ToneSpec{220, 120, 0.04, {{1, 1, 0}}, Env{0.001, 0.03, 0, 0.05}, 0.35});
  return t;
}

// Loops are written into a wrapping track: every tail past the end reappears at the start.
Track StarLoop() {
  Track t(1.2, true);
  const double notes[] = {96, 100, 103, 98, 105, 100, 108, 103, 101, 96, 105, 98};
  // Twelve notes at 0.1 s fill the 1.2 s exactly, so the pulse continues evenly over the seam.
  // Changing the number of notes or their spacing means changing the track's length.
  for (int i = 0; i < 12; ++i) Bell(t, i * 0.1, Midi(notes[i]), 0.12, 0.35);
  return t;
}

Track WinLoop() {
  // Two bars of a bouncy mallet figure at 120 beats a minute over C and F.
  Track t(4 * 0.5 * 2, true);
  const double bar1[] = {72, 76, 79, 76, 84, 79, 76, 79};
  const double bar2[] = {72, 77, 81, 77, 84, 81, 77, 81};
  for (int i = 0; i < 8; ++i) {
    Mallet(t, i * 0.25, Midi(bar1[i]), 0.3, 0.3);
    Mallet(t, 2 + i * 0.25, Midi(bar2[i]), 0.3, 0.3);
  }
  for (int b = 0; b < 4; ++b) {
    // Two bass notes a bar, one second apart: C for b = 0 and 1, F for b = 2 and 3, matching the
    // two mallet figures.
    Bass(t, b * 1.0, Midi(b < 2 ? 48 : 53), 0.22, 0.4);
    Kick(t, b * 1.0, 0.12);
  }
  return t;
}

Track Music() {
  // Eight bars at 100 beats a minute: C Am F G twice, a light mallet tune over soft keys, a
  // round bass and quiet drums. Tails wrap, so the end flows into the start.
  const double beat = 0.6;
  Track t(32 * beat, true);
  // The accompaniment repeats after four bars: made once as a four-bar loop of its own and
  // laid in twice, its tails carried over the seam at the middle and at the end alike.
  Track half(16 * beat, true);
  const double chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const double roots[4] = {48, 45, 41, 43};
  for (int bar = 0; bar < 4; ++bar) {
    double b0 = bar * 4 * beat;
    // Pad low, keys in the middle, the tune above them: each has its own register.
    for (double n : chords[bar]) Pad(half, b0, Midi(n - 12), 0.04, 4 * beat - 0.2);
    // Beats count from 0, so the chords fall on the second and fourth beats together with the
    // snare, while the kick takes the first and third.
    for (int k : {1, 3})
      for (double n : chords[bar]) Keys(half, b0 + k * beat, Midi(n), 0.045, beat * 0.6);
    // Root, then the fifth (+7) on the third beat, then the octave (+12) half a beat before the
    // next bar to lead into it.
    Bass(half, b0, Midi(roots[bar]), 0.2, beat * 1.4);
    Bass(half, b0 + 2 * beat, Midi(roots[bar] + 7), 0.16, beat * 0.9);
    Bass(half, b0 + 3.5 * beat, Midi(roots[bar] + 12), 0.12, beat * 0.4);
    Kick(half, b0, 0.2);
    Kick(half, b0 + 2 * beat, 0.16);
    Snare(half, b0 + beat, 0.08);
    Snare(half, b0 + 3 * beat, 0.08);
    // Eighth notes 0.3 s apart, the offbeats louder. The seeds run from 100 to 131 without a
    // repeat.
    for (int h = 0; h < 8; ++h) Hat(half, b0 + h * beat / 2, h % 2 ? 0.05 : 0.03, uint32_t(100 + bar * 8 + h));
  }
  t.Mix(0, half.samples());
  // The second copy begins at 9.6 s of 19.2. The tune is written straight into the full track
  // because it differs between the halves.
  t.Mix(16 * beat, half.samples());
  // The tune: (start beat, beats, note).
  struct N {
    double at, len, note;
  };
  const N tune[] = {
      {0, 1, 76},    {1, 0.5, 79},    {1.5, 0.5, 76},  {2, 1, 74},      {3, 1, 72},                // C
      {4, 0.5, 72},  {4.5, 0.5, 74},  {5, 1, 76},      {6, 2, 69},                                 // Am
      {8, 1, 81},    {9, 0.5, 79},    {9.5, 0.5, 77},  {10, 1, 76},     {11, 1, 72},               // F
      {12, 1, 74},   {13, 0.5, 76},   {13.5, 0.5, 74}, {14, 1, 71},     {15, 1, 67},               // G
      {16, 1, 76},   {17, 0.5, 79},   {17.5, 0.5, 81}, {18, 1, 79},     {19, 1, 76},               // C
      {20, 1, 84},   {21, 0.5, 83},   {21.5, 0.5, 81}, {22, 2, 76},                                // Am
      {24, 1, 77},   {25, 0.5, 81},   {25.5, 0.5, 79}, {26, 1, 77},     {27, 1, 74},               // F
      {28, 0.5, 74}, {28.5, 0.5, 76}, {29, 0.5, 77},   {29.5, 0.5, 74}, {30, 1, 71}, {31, 1, 67},  // G
  };
  // A half-beat note would last only 0.3 s, so it is raised to 0.35 and rings slightly into the
  // next; a one-beat note keeps its 0.6.
  for (const N& n : tune) Mallet(t, n.at * beat, Midi(n.note), 0.2, std::max(0.35, n.len * beat));
  t.LowPass(9000);
  return t;
}

struct Recipe {
  const char* name;
  Track (*make)();
  float peak;  // level the clip is scaled to
  bool loop;
};

// The order matters: the background code matches results and clips to recipes by their position,
// and Names and Report list them in this order. A new sound needs its function and one row here.
const Recipe kRecipes[] = {
    {"click", Click, 0.45f, false},
    {"pick", Pick, 0.5f, false},
    {"drop", Drop, 0.55f, false},
    {"pop", Pop, 0.6f, false},
    {"star", Star, 0.5f, false},
    {"combo_finish", ComboFinish, 0.6f, false},
    {"level_complete", LevelComplete, 0.7f, false},
    {"lose", Lose, 0.45f, false},
    {"whoosh", Whoosh, 0.45f, false},
    {"tick", Tick, 0.4f, false},
    {"freeze", Freeze, 0.55f, false},
    {"shuffle", Shuffle, 0.55f, false},
    {"hammer", Hammer, 0.75f, false},
    {"unlock", Unlock, 0.6f, false},
    {"coin", Coin, 0.5f, false},
    {"win_sting", WinSting, 0.65f, false},
    {"rack_clear", RackClear, 0.6f, false},
    {"rack_step", RackStep, 0.5f, false},
    {"bottle_place", BottlePlace, 0.5f, false},
    {"star_loop", StarLoop, 0.35f, true},
    {"win_loop", WinLoop, 0.4f, true},
    {"music", Music, 0.5f, true},
};

// A linear search, returning null for an unknown name, which Get and Loops both rely on.
const Recipe* Find(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

// Does not register anything, which is why the worker calls this and not Make.
std::vector<float> Synthesise(const Recipe& r) {
  Track t = r.make();
  // A loop must keep its exact length and its ends: trimming would shift the beat and fading would
  // leave a dip at the seam.
  if (!r.loop) {
    t.TrimSilence();
    t.FadeEnds();
  }
  // Last, so that the peak is measured on what remains after the fades.
  t.NormalizePeak(r.peak);
  return std::move(t.samples());
}

// Registers the clip under its recipe's name, so the next Get finds it instead of computing it
// again.
std::shared_ptr<engine::AudioClip> Make(const Recipe& r) {
  auto clip = engine::MakeAudioClip(r.name, Synthesise(r), kRate);
  engine::Assets::AddClip(clip);
  return clip;
}

// The worker of StartInBackground. Only `results`, `done` and `stop` cross threads: the
// worker writes the results, then publishes `done`; the main thread reads them after seeing
// it. A program ending before the worker is through stops it after the clip in hand.
struct Background {
  std::thread worker;
  // One entry for each recipe, with the same index as in kRecipes and in clips.
  std::vector<std::vector<float>> results;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;  // main thread only
  std::atomic<bool> done{false};
  std::atomic<bool> stop{false};
  bool applied = false;
  ~Background() {
    // The flag has to be set before the join, or the exit would wait for the remaining clips. The
    // join itself is required: destroying a std::thread that is still joinable ends the program.
    stop.store(true, std::memory_order_relaxed);
    if (worker.joinable()) worker.join();
  }
};
// How much kinder to others the worker is than the main thread (a nice value, 0..19).
constexpr int kWorkerNice = 10;

Background& Bg() {
  static Background b;
  return b;
}

}  // namespace

void SoundKit::MakeAll() {
  if (Bg().worker.joinable()) {
    Bg().worker.join();
    ApplyBackground();
  }
  for (const Recipe& r : kRecipes)
    if (!engine::Assets::GetClip(r.name)) Make(r);
}

void SoundKit::StartInBackground() {
  Background& b = Bg();
  // A second call does nothing, whether the worker is still there or its results are already in
  // place.
  if (b.worker.joinable() || b.applied) return;
  b.clips.clear();
  for (const Recipe& r : kRecipes) {
    // A clip that is already registered is reused. The others get an empty one now, so code can
    // hold the pointer early and have the samples appear in the same object later.
    auto clip = engine::Assets::GetClip(r.name);
    if (!clip) {
      clip = engine::MakeAudioClip(r.name, {}, kRate);
      engine::Assets::AddClip(clip);
    }
    b.clips.push_back(clip);
  }
  // Sized before the thread starts. The worker only assigns to existing elements, so the vector
  // never reallocates while it runs.
  b.results.assign(std::size(kRecipes), {});
  b.worker = std::thread([&b] {
    // Below the main thread: on a machine of few cores the first frames come first, and
    // the sounds are not needed before the player's first touch.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kWorkerNice);
    StopWhen(&b.stop);
    engine::StartMark("sound worker: begins");
    for (size_t i = 0; i < std::size(kRecipes); ++i) {
      // Leaving here keeps `done` false, so ApplyBackground cannot take a half-filled list.
      if (b.stop.load(std::memory_order_relaxed)) return;
      b.results[i] = Synthesise(kRecipes[i]);
    }
    engine::StartMark("sound worker: done");
    b.done.store(true, std::memory_order_release);
  });
}

// Meant to be polled: it does not wait, and returns false while the worker is busy or was never
// started. After the first success it returns true at once.
bool SoundKit::ApplyBackground() {
  Background& b = Bg();
  if (b.applied) return true;
  // The acquire pairs with the worker's release store, so once `done` is seen the contents of
  // `results` are visible here too.
  if (!b.worker.joinable() || !b.done.load(std::memory_order_acquire)) return false;
  b.worker.join();
  for (size_t i = 0; i < b.clips.size(); ++i)
    if (b.clips[i]->samples.empty()) b.clips[i]->samples = std::move(b.results[i]);
  b.applied = true;
  return true;
}

const std::vector<std::string>& SoundKit::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Recipe& r : kRecipes) n.push_back(r.name);
    return n;
  }();
  return names;
}

std::shared_ptr<engine::AudioClip> SoundKit::Get(const std::string& name) {
  // Between StartInBackground and ApplyBackground this can hand out a clip that has no samples
  // yet. An unknown name that is not registered either gives null.
  if (auto c = engine::Assets::GetClip(name)) return c;
  const Recipe* r = Find(name);
  return r ? Make(*r) : nullptr;
}

bool SoundKit::Loops(const std::string& name) {
  const Recipe* r = Find(name);
  return r && r->loop;
}

SoundKit::Stats SoundKit::Measure(const engine::AudioClip& clip) {
  Stats s;
  s.name = clip.name;
  s.seconds = clip.length();
  double sum = 0;
  for (float x : clip.samples) {
    s.peak = std::max(s.peak, std::fabs(x));
    sum += double(x) * x;
  }
  s.rms = clip.samples.empty() ? 0 : float(std::sqrt(sum / clip.samples.size()));
  return s;
}

std::string SoundKit::Report() {
  std::string out;
  char line[128];
  for (const auto& n : Names()) {
    // The names come from kRecipes, so Get has a recipe for each of them; a clip that is not
    // registered yet is made here as a side effect.
    auto c = Get(n);
    Stats s = Measure(*c);
    std::snprintf(line, sizeof line, "%-15s %6.2f s  peak %.2f  rms %.3f%s\n", n.c_str(), s.seconds, s.peak, s.rms,
                  Loops(n) ? "  (loop)" : "");
    out += line;
  }
  return out;
}

}  // namespace scenes
