#include "assets/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace scenes::synth {

namespace {

constexpr int kTable = 4096;  // a power of two, so wrapping is a mask

struct SineTable {
  float v[kTable + 1];
  SineTable() {
    for (int i = 0; i <= kTable; ++i) v[i] = float(std::sin(2 * M_PI * i / kTable));
  }
};
const SineTable kSine;

inline float TableSine(double cycles) {
  double x = cycles * kTable;
  long i = long(x);
  if (x < i) --i;  // floor for negative phases
  float frac = float(x - double(i));
  const float* t = kSine.v + (i & (kTable - 1));
  return t[0] + (t[1] - t[0]) * frac;
}

// The envelope stepped sample by sample: one multiply instead of an exp per sample.
class EnvGen {
 public:
  EnvGen(const Env& e, double gate) : _e(e), _gateN(long(gate * kRate)) {
    _attackN = std::max(1L, long(e.attack * kRate));
    _fallK = e.decay > 0 ? std::exp(-1.0 / (e.decay * kRate)) : 0;
    _releaseN = std::max(1L, long(e.release * kRate));
  }
  double Next() {
    double level;
    if (_n < _attackN) {
      level = double(_n) / _attackN;
    } else {
      level = _e.sustain + (1 - _e.sustain) * _fall;
      _fall *= _fallK;
    }
    if (_n >= _gateN) {
      if (_n == _gateN) _atGate = _n < _attackN ? double(_n) / _attackN : level;
      long k = _n - _gateN;
      level = k >= _releaseN ? 0 : _atGate * (1 - double(k) / _releaseN);
    }
    ++_n;
    return level;
  }

 private:
  Env _e;
  long _gateN, _attackN, _releaseN;
  double _fallK, _fall = 1, _atGate = 0;
  long _n = 0;
};

size_t Samples(double seconds) {
  return size_t(std::max(0.0, seconds) * kRate);
}

class Rng {
 public:
  explicit Rng(uint32_t seed) : _s(seed ? seed : 1) {}
  float Next() {  // -1..1
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    return float(int32_t(_s)) / 2147483648.f;
  }

 private:
  uint32_t _s;
};

}  // namespace

float Sine(double cycles) {
  return TableSine(cycles);
}

double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

double Env::At(double t, double gate) const {
  auto before = [&](double u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0;
    return sustain + (1 - sustain) * (decay > 0 ? std::exp(-(u - attack) / decay) : 0.0);
  };
  if (t < 0) return 0;
  if (t < gate) return before(t);
  double k = release > 0 ? 1 - (t - gate) / release : 0;
  return k <= 0 ? 0 : before(gate) * k;
}

Track::Track(double seconds, bool wrap) : _s(Samples(seconds), 0.f), _wrap(wrap) {}

void Track::Mix(double start, const std::vector<float>& v) {
  const long n = long(_s.size());
  if (n == 0 || v.empty()) return;
  long at = long(std::lround(start * kRate));
  float* d = _s.data();
  const float* src = v.data();
  long count = long(v.size());
  if (!_wrap) {
    long from = std::max(0L, -at), to = std::min(count, n - at);
    for (long i = from; i < to; ++i) d[at + i] += src[i];
    return;
  }
  // Wrapped: the run is laid down in pieces that each fit between the seam and the end.
  at %= n;
  if (at < 0) at += n;
  long i = 0;
  while (i < count) {
    long run = std::min(count - i, n - at);
    for (long k = 0; k < run; ++k) d[at + k] += src[i + k];
    i += run;
    at = 0;
  }
}

float Track::Peak() const {
  float p = 0;
  const float* d = _s.data();
  for (size_t i = 0, n = _s.size(); i < n; ++i) {
    float a = d[i] < 0 ? -d[i] : d[i];
    if (a > p) p = a;
  }
  return p;
}

void Track::Scale(float k) {
  for (float& x : _s) x *= k;
}

void Track::NormalizePeak(float peak) {
  float p = Peak();
  if (p > 0) Scale(peak / p);
}

void Track::TrimSilence() {
  const float floor = Peak() * 0.001f;
  size_t end = _s.size();
  while (end > 0 && std::fabs(_s[end - 1]) <= floor) --end;
  _s.resize(std::min(_s.size(), end + Samples(0.01)));
}

void Track::FadeEnds(double in, double out) {
  size_t ni = std::min(_s.size(), Samples(in)), no = std::min(_s.size(), Samples(out));
  for (size_t i = 0; i < ni; ++i) _s[i] *= float(i) / ni;
  for (size_t i = 0; i < no; ++i) _s[_s.size() - 1 - i] *= float(i) / no;
}

void Track::LowPass(double hz) {
  if (_s.empty()) return;
  const float a = float(1 - std::exp(-2 * M_PI * hz / kRate));
  float y = 0;
  // A loop's filter starts from the state its end leaves, so the seam stays smooth.
  if (_wrap)
    for (size_t i = _s.size() - std::min<size_t>(_s.size(), 4096); i < _s.size(); ++i) y += a * (_s[i] - y);
  for (float& x : _s) x = (y += a * (x - y));
}

namespace {
thread_local const std::atomic<bool>* t_stop = nullptr;
bool Stopped() { return t_stop && t_stop->load(std::memory_order_relaxed); }
}  // namespace

void StopWhen(const std::atomic<bool>* flag) { t_stop = flag; }

void Tone(Track& t, double start, double len, const ToneSpec& s) {
  if (Stopped()) return;
  std::vector<float> out(Samples(len + s.env.release));
  EnvGen env(s.env, len);
  // Each partial is a rotating phasor: a few multiplies a sample instead of a sine. Its step
  // is worked out again every block, which is plenty for glides and vibrato.
  struct P {
    double ratio, amp, k;
    double c = 1, sn = 0, cr = 1, sr = 0;
  };
  std::vector<P> ps;
  for (const Partial& p : s.partials)
    ps.push_back({p.ratio, p.amp, p.decay > 0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0});
  const bool glide = s.glide > 0 && s.f1 > 0;
  const bool moving = glide || s.vibratoDepth > 0;
  const double glideN = s.glide * kRate, ratio = glide ? s.f1 / s.f0 : 1;
  constexpr size_t kBlock = 32;
  // Plain pointers in the sample loop: unoptimised builds pay dearly for iterators.
  P* pp = ps.data();
  const size_t np = ps.size(), n = out.size();
  float* o = out.data();
  for (size_t i = 0; i < n; ++i) {
    if (i % kBlock == 0 && (moving || i == 0)) {
      double f = s.f0;
      if (glide) f = s.f0 * std::pow(ratio, std::min(1.0, i / glideN));
      if (s.vibratoDepth > 0)
        f *= std::exp2(s.vibratoDepth * TableSine(s.vibratoHz * i / kRate) / 12 * std::min(1.0, i / (0.15 * kRate)));
      for (P& p : ps) {
        double w = 2 * M_PI * f * p.ratio / kRate;
        if (f * p.ratio >= 18000) p.amp = 0;  // above hearing: would only alias
        p.cr = std::cos(w), p.sr = std::sin(w);
        double m = 1 / std::sqrt(p.c * p.c + p.sn * p.sn);  // keep the phasor on the unit circle
        p.c *= m, p.sn *= m;
      }
    }
    double e = env.Next(), sum = 0;
    for (P *p = pp, *end = pp + np; p != end; ++p) {
      double c = p->c * p->cr - p->sn * p->sr;
      p->sn = p->c * p->sr + p->sn * p->cr;
      p->c = c;
      sum += p->amp * p->sn;
      p->amp *= p->k;
    }
    o[i] = float(sum * e * s.gain);
  }
  t.Mix(start, out);
}

void Fm(Track& t, double start, double len, const FmSpec& s) {
  if (Stopped()) return;
  std::vector<float> out(Samples(len + s.env.release));
  EnvGen env(s.env, len);
  const double ik = s.indexDecay > 0 ? std::exp(-1.0 / (s.indexDecay * kRate)) : 1.0;
  double index = s.index / (2 * M_PI), pc = 0;  // the index is in radians; the table takes cycles
  const double dc = s.f / kRate, wm = 2 * M_PI * s.f * s.ratio / kRate;
  // The modulator runs at a fixed rate: a rotating phasor, renormalised now and then.
  double mc = 1, ms = 0;
  const double mcr = std::cos(wm), msr = std::sin(wm);
  float* o = out.data();
  for (size_t i = 0, n = out.size(); i < n; ++i) {
    pc += dc;
    double c = mc * mcr - ms * msr;
    ms = mc * msr + ms * mcr;
    mc = c;
    if ((i & 1023) == 1023) {
      double m = 1 / std::sqrt(mc * mc + ms * ms);
      mc *= m, ms *= m;
    }
    o[i] = float(TableSine(pc + index * ms) * env.Next() * s.gain);
    index *= ik;
  }
  t.Mix(start, out);
}

void Noise(Track& t, double start, double len, const NoiseSpec& s) {
  if (Stopped()) return;
  std::vector<float> out(Samples(len + s.env.release));
  EnvGen env(s.env, len);
  Rng rng(s.seed);
  const double fc1 = s.fc1 > 0 ? s.fc1 : s.fc0;
  const double q1 = 1.0 / std::max(0.5, s.q);
  double low = 0, band = 0;
  const size_t n = std::max<size_t>(1, out.size());
  double f = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i % 32 == 0) {  // the sweep is slow; its coefficient need not change every sample
      double fc = s.fc0 * std::pow(fc1 / s.fc0, double(i) / n);
      // Chamberlin's filter stays stable up to about a sixth of the sample rate.
      f = 2 * std::sin(M_PI * std::min(fc, 7000.0) / kRate);
    }
    double in = rng.Next();
    low += f * band;
    double high = in - low - q1 * band;
    band += f * high;
    double y = s.filter == Filter::Low ? low : s.filter == Filter::Band ? band : high;
    out[i] = float(y * env.Next() * s.gain);
  }
  t.Mix(start, out);
}

void Kick(Track& t, double start, double gain, double f0, double f1) {
  if (Stopped()) return;
  std::vector<float> out(Samples(0.42));
  double phase = 0, pitchFall = 1, amp = 1;
  const double pk = std::exp(-1.0 / (0.035 * kRate)), ak = std::exp(-1.0 / (0.14 * kRate));
  const size_t attack = Samples(0.002);
  for (size_t i = 0; i < out.size(); ++i) {
    double f = f1 + (f0 - f1) * pitchFall;
    pitchFall *= pk;
    phase += f / kRate;
    double a = amp * (i < attack ? double(i) / attack : 1.0);
    // The tail is faded to nothing inside the buffer, so a kick never ends with a step.
    double tail = std::min(1.0, double(out.size() - i) / Samples(0.05));
    out[i] = float(TableSine(phase) * a * tail * gain);
    amp *= ak;
  }
  t.Mix(start, out);
  NoiseSpec click{Filter::Low, 3000, 0, 0.7, Env{0.0005, 0.004, 0, 0.003}, gain * 0.5, 7};
  Noise(t, start, 0.006, click);
}

}  // namespace scenes::synth
