#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A small synthesiser for the sound kit: sine-table oscillators, additive and FM voices,
// filtered noise, envelopes, mixed into a track that can wrap round for seamless loops.
namespace scenes::synth {

constexpr int kRate = 44100;

// sin(2*pi*cycles) from a table; accurate to about 1e-4, which no ear can tell.
float Sine(double cycles);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

// A flag that, once true, makes every voice this thread adds afterwards a no-op, so that a
// synthesis nobody will hear (the program is ending) runs out at once. Null: none.
void StopWhen(const std::atomic<bool>* flag);

// Attack ramp, then an exponential fall towards `sustain`; after the note's gate closes the
// level fades linearly to nothing over `release`. Times in seconds.
struct Env {
  double attack = 0.005;
  double decay = 0.2;  // time constant of the fall
  double sustain = 0;  // level held while the gate is open, 0..1
  double release = 0.05;
  double At(double t, double gate) const;
};

struct Partial {
  double ratio = 1;  // of the note's frequency
  double amp = 1;
  double decay = 0;  // own extra time constant (0: follows the envelope only)
};

class Track {
 public:
  // `wrap`: what is written past the end comes back in at the start, so a loop's tails
  // carry over its seam and it joins without a click.
  Track(double seconds, bool wrap = false);
  size_t size() const { return _s.size(); }
  double seconds() const { return double(_s.size()) / kRate; }
  std::vector<float>& samples() { return _s; }
  void Mix(double start, const std::vector<float>& v);

  float Peak() const;
  void Scale(float k);
  void NormalizePeak(float peak);
  // Cuts the inaudible end of a one-shot (below 1/1000 of its peak).
  void TrimSilence();
  // Short fades at both ends, so a one-shot never starts or stops with a step.
  void FadeEnds(double in = 0.001, double out = 0.01);
  // A gentle one-pole low-pass over the whole track (takes the edge off bright mixes).
  void LowPass(double hz);

 private:
  std::vector<float> _s;
  bool _wrap;
};

// Additive tone of `len` seconds (the gate) gliding from f0 to f1 over `glide` seconds
// (exponentially; 0 = no glide), with an optional vibrato.
struct ToneSpec {
  double f0 = 440, f1 = 0, glide = 0;
  std::vector<Partial> partials{{1, 1, 0}};
  Env env;
  double gain = 0.3;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};
void Tone(Track& t, double start, double len, const ToneSpec& s);

// Two-operator FM: a sine carrier at f, modulated at f*ratio with an index that decays with
// time constant indexDecay (bells, keys and mallets).
struct FmSpec {
  double f = 440, ratio = 1, index = 1, indexDecay = 0.2;
  Env env;
  double gain = 0.3;
};
void Fm(Track& t, double start, double len, const FmSpec& s);

// White noise through a state-variable filter whose centre glides from fc0 to fc1.
enum class Filter { Low, Band, High };
struct NoiseSpec {
  Filter filter = Filter::Band;
  double fc0 = 1000, fc1 = 0, q = 1;
  Env env;
  double gain = 0.3;
  uint32_t seed = 1;
};
void Noise(Track& t, double start, double len, const NoiseSpec& s);

// A soft bass drum: a sine falling from `f0` to `f1`, with a short click.
void Kick(Track& t, double start, double gain, double f0 = 150, double f1 = 48);

}  // namespace scenes::synth
