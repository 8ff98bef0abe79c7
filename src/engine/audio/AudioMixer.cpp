/*
 * Mixes the playing sounds of all sources into one interleaved sample buffer. PlayMain and
 * PlayOneShot add voices, Render advances them and appends sound, Skip advances them without
 * output, and TakeSamples hands over what has gathered. A voice's position counts samples of its
 * own clip, not output frames. Advance only marks finished voices; Render and Skip erase them
 * after their loops, as erasing inside would upset the iteration.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

std::shared_ptr<AudioClip> MakeAudioClip(const std::string& name, std::vector<float> samples, int sampleRate) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = sampleRate;
  c->samples = std::move(samples);
  return c;
}

// Leaves levels up to 0.8 alone and bends louder ones towards 1, so an input of 1 gives about
// 0.95. The curve leaves the knee at slope 1, so there is no audible corner.
float SoftClip(float x) {
  constexpr float knee = 0.8f, room = 1 - knee;
  float a = std::fabs(x);
  if (a <= knee) return x;
  float y = knee + room * std::tanh((a - knee) / room);
  return x < 0 ? -y : y;
}

AudioMixer::Voice* AudioMixer::FindMain(const AudioSource* s) {
  for (auto& v : _voices)
    if (v.main && !v.done && v.source.get() == s) return &v;
  return nullptr;
}
const AudioMixer::Voice* AudioMixer::FindMain(const AudioSource* s) const {
  return const_cast<AudioMixer*>(this)->FindMain(s);
}

// A source has at most one live main voice: playing again rewinds it. Turning away empty clips and
// bad rates here keeps later remainders and divisions by length or rate valid.
void AudioMixer::PlayMain(AudioSource* s) {
  if (!s || !s->clip || s->clip->samples.empty() || s->clip->sampleRate <= 0) return;
  if (Voice* v = FindMain(s)) {
    v->clip = s->clip;
    v->pos = 0;
    return;
  }
  Voice v;
  v.source = s;
  v.clip = s->clip;
  v.main = true;
  _voices.push_back(std::move(v));
}

void AudioMixer::PlayOneShot(AudioSource* s, std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!s || !clip || clip->samples.empty() || clip->sampleRate <= 0) return;
  Voice v;
  v.source = s;
  v.clip = std::move(clip);
  v.volumeScale = std::max(0.f, volumeScale);
  _voices.push_back(std::move(v));
}

void AudioMixer::Stop(const AudioSource* s) {
  // Takes the source's one-shots too, along with voices whose source is gone.
  std::erase_if(_voices, [s](const Voice& v) { return !v.source || v.source.get() == s; });
}

bool AudioMixer::HasMain(const AudioSource* s) const { return FindMain(s) != nullptr; }

double AudioMixer::MainTime(const AudioSource* s) const {
  const Voice* v = FindMain(s);
  if (!v) return 0;
  double len = double(v->clip->samples.size());
  // A seek to the very end leaves pos equal to len, which reads as 0 here.
  return std::fmod(v->pos, len) / v->clip->sampleRate;
}

void AudioMixer::SeekMain(const AudioSource* s, double seconds) {
  if (Voice* v = FindMain(s)) {
    double len = double(v->clip->samples.size());
    v->pos = std::clamp(seconds * v->clip->sampleRate, 0.0, len);
  }
}

int AudioMixer::VoiceCount() const {
  int n = 0;
  for (auto& v : _voices)
    if (!v.done && v.source) ++n;
  return n;
}

void AudioMixer::Advance(Voice& v, int frames, float* mix) {
  AudioSource* s = v.source.get();
  if (!s || s->isDestroyed()) {
    v.done = true;
    return;
  }
  if (s->isPaused() || frames <= 0) return;
  const std::vector<float>& data = v.clip->samples;
  const double len = double(data.size());
  const bool loop = v.main && s->loop;
  // Clip samples per output frame: a clip at half of kSampleRate with pitch 1 moves by 0.5.
  const double step = double(v.clip->sampleRate) / kSampleRate * std::max(0.f, s->pitch);
  const float gain = s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f) * v.volumeScale;

  // Silent voices still move on, so a sound unmuted later is heard at the right place.
  if (!mix || gain == 0) {
    v.pos += step * frames;
    if (v.pos >= len) {
      if (loop)
        v.pos = std::fmod(v.pos, len);
      else
        v.done = true;
    }
    return;
  }
  const size_t n = data.size();
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= len) {
      if (!loop) break;
      v.pos = std::fmod(v.pos, len);
    }
    size_t k = size_t(v.pos);
    float f = float(v.pos - double(k));
    float a = data[k];
    // Blends towards the next sample: 0.4 and 0.8 at fraction 0.25 give 0.5. The last sample
    // blends into the first when looping, for a seamless wrap, and otherwise into silence.
    float b = k + 1 < n ? data[k + 1] : (loop ? data[0] : 0.f);
    float x = (a + (b - a) * f) * gain;
    mix[2 * i] += x;
    mix[2 * i + 1] += x;
    v.pos += step;
  }
  if (!loop && v.pos >= len) v.done = true;
}

void AudioMixer::Render(int frames) {
  if (frames <= 0) return;
  size_t start = _buffer.size();
  _buffer.resize(start + size_t(frames) * kChannels, 0.f);
  // Taken after the resize, which may move the buffer. Only the new frames are touched below, so
  // waiting ones are not scaled or clipped twice.
  float* mix = _buffer.data() + start;
  bool audible = !masterMute && masterVolume > 0;
  for (auto& v : _voices) Advance(v, frames, audible ? mix : nullptr);
  std::erase_if(_voices, [](const Voice& v) { return v.done; });
  float master = std::clamp(masterVolume, 0.f, 1.f);
  if (audible)
    for (size_t i = 0; i < size_t(frames) * kChannels; ++i) mix[i] = SoftClip(mix[i] * master);
  _advanced += frames;
}

void AudioMixer::Skip(int frames) {
  if (frames <= 0) return;
  for (auto& v : _voices) Advance(v, frames, nullptr);
  std::erase_if(_voices, [](const Voice& v) { return v.done; });
  _advanced += frames;
}

std::vector<float> AudioMixer::TakeSamples() {
  std::vector<float> out;
  // The swap moves the samples out without copying and leaves the buffer empty for the next
  // Render.
  out.swap(_buffer);
  return out;
}

}  // namespace engine
