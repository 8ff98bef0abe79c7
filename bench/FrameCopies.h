#pragma once
// The bare SDL loop the frame benchmarks hold the engine against: the drawing a plain SDL
// program does for the same pixels, the way a competent programmer writes it. Pictures that
// are stretched, tinted or flipped are made once at their size on screen and kept, then
// copied one to one; plain pictures are copied as they are; the same fills; triangles where
// a quad is rotated and for the labels; the same blending. It is the frame's own calls to SDL
// (taken from the renderer while it draws the frame again), sent with no scene, draw list or
// batching in between. Each benchmark checks that both loops leave the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <ctime>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/headless/HeadlessSurface.h"

namespace bench {

// CPU seconds of the calling thread: the ratios compare work done, which a busy machine's
// scheduling would otherwise blur (the software renderer draws on the calling thread).
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct FrameCopies {
  using Call = platform::Renderer::SdlCall;
  std::vector<Call> calls;

  // The calls of the frame just drawn from `list`. Taken outside the timing: the frame is
  // drawn again, with every picture it needs ready from the first time. Every few rounds the
  // engine's pixels are kept first, for SameAsEngine.
  void Capture(const engine::DrawList& list, platform::HeadlessSurface& surface) {
    _checking = _round++ % kCheckEvery == 0;
    if (_checking) _engineFrame = Pixels(surface);
    calls.clear();
    surface.renderer().RecordCallsInto(&calls);
    surface.DrawInFull(list);  // every quad, whatever the engine composed
    surface.renderer().RecordCallsInto(nullptr);
  }

  void Bare(platform::HeadlessSurface& surface) const {
    SDL_Renderer* r = surface.renderer().sdl();
    Send(r, calls);
    SDL_RenderFlush(r);
  }
  // Sends recorded calls to SDL as they are.
  static void Send(SDL_Renderer* r, const std::vector<Call>& calls) {
    for (const Call& c : calls) switch (c.kind) {
        case Call::Kind::Clear:
          SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderClear(r);
          SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
          break;
        case Call::Kind::Copy:
          SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
          break;
        case Call::Kind::CopyEx:
          SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
          SDL_SetTextureAlphaMod(c.texture, c.color.a);
          SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, 0, nullptr, c.flip);
          SDL_SetTextureColorMod(c.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.texture, 255);
          break;
        case Call::Kind::Fill:
          SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderFillRectF(r, &c.dst);
          break;
        case Call::Kind::Geometry:
          SDL_RenderGeometry(r, c.texture, c.vertices.data(), int(c.vertices.size()), c.indices.data(),
                             int(c.indices.size()));
          break;
      }
  }

  // After Bare (outside the timing): whether the bare loop left the pixels the engine's frame
  // left, when this round was one that checks; `differing` says how many were not.
  bool SameAsEngine(const platform::HeadlessSurface& surface) {
    if (!_checking) return true;
    differing = Differing(_engineFrame, Pixels(surface));
    ++checked;
    return differing == 0;
  }
  size_t differing = 0;
  int checked = 0;  // rounds compared

  // The surface's pixels now, to compare the two loops' frames.
  static std::vector<uint32_t> Pixels(const platform::HeadlessSurface& surface) {
    const SDL_Surface* s = surface.surface();
    std::vector<uint32_t> out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(out.data() + size_t(y) * size_t(s->w), static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                  size_t(s->w) * 4);
    return out;
  }
  static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return a.size() > b.size() ? a.size() : b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }

 private:
  static constexpr int kCheckEvery = 8;
  int _round = 0;
  bool _checking = false;
  std::vector<uint32_t> _engineFrame;
};

// The second yardstick: the same plain SDL program, written by someone who also keeps the
// still part of the frame in a texture of the surface's own format (drawn again whenever it
// changes) and each frame copies it one to one and draws the rest over it. It composes where
// and when the engine composes, with the same knowledge: the engine's own split of the frame
// (after its frame, outside the timing) says which part is still and whether it changed.
struct ComposedCopies {
  using Call = platform::Renderer::SdlCall;
  std::vector<Call> full, still, moving;  // this frame's calls: all of them, or its two parts
  bool composed = false;                  // the frame goes over the texture
  bool recompose = false;                 // and the texture is drawn again first

  ~ComposedCopies() {
    if (_tex) SDL_DestroyTexture(_tex);
  }
  // After the engine's frame from `list` and the other yardstick's Capture (which keeps the
  // engine's pixels first on checking rounds).
  void Capture(const engine::DrawList& list, platform::HeadlessSurface& surface) {
    const platform::StillLayers::Stats st = surface.stillStats();
    composed = st.layeredFrames != _seen.layeredFrames;
    recompose = composed && (st.layersDrawn != _seen.layersDrawn || !_tex);
    _seen = st;
    platform::Renderer& r = surface.renderer();
    full.clear(), still.clear(), moving.clear();
    if (!composed) {
      r.RecordCallsInto(&full);
      surface.DrawInFull(list);
    } else {
      const size_t k = surface.stillCommands();
      if (recompose) {
        r.RecordCallsInto(&still);
        r.Draw(list, 0, k, true, false);
      }
      r.RecordCallsInto(&moving);
      r.Draw(list, k, list.cmds.size(), false);
    }
    r.RecordCallsInto(nullptr);
    if (!_tex) {
      _tex = SDL_CreateTexture(r.sdl(), surface.surface()->format->format, SDL_TEXTUREACCESS_TARGET,
                               surface.width(), surface.height());
      if (_tex) SDL_SetTextureBlendMode(_tex, SDL_BLENDMODE_NONE);
    }
  }
  void Bare(platform::HeadlessSurface& surface) const {
    SDL_Renderer* r = surface.renderer().sdl();
    if (!composed || !_tex) {
      FrameCopies::Send(r, full);
    } else {
      if (recompose) {
        SDL_SetRenderTarget(r, _tex);
        FrameCopies::Send(r, still);
        SDL_SetRenderTarget(r, nullptr);
      }
      SDL_RenderCopy(r, _tex, nullptr, nullptr);
      FrameCopies::Send(r, moving);
    }
    SDL_RenderFlush(r);
  }
  size_t calls() const { return composed ? 1 + moving.size() : full.size(); }

 private:
  SDL_Texture* _tex = nullptr;
  platform::StillLayers::Stats _seen;
};

// The ratio benchmarks' loop: each round `prepare`, the engine's `frame` (timed), the bare loop
// drawing that frame (timed), the two frames' pixels compared on checking rounds. Sets the
// counters; false once it has skipped with an error.
//
// With `composing`, the loop that composes as the engine does is timed as well (after the
// bare one, each round), its frame held to the engine's pixels on the same checking rounds:
// `composed_bare_ms`, `composed_ratio`.
template <class Prepare, class Frame>
bool RunRatio(benchmark::State& state, FrameCopies& copies, platform::HeadlessSurface& surface,
              const engine::DrawList& list, Prepare prepare, Frame frame, ComposedCopies* composing = nullptr) {
  double game = 0, bare = 0, composedBare = 0, calls = 0, composedCalls = 0, composedFrames = 0, recomposed = 0;
  for (auto _ : state) {
    prepare();
    const double a = ThreadSeconds();
    frame();
    const double b = ThreadSeconds();
    state.PauseTiming();
    copies.Capture(list, surface);  // keeps the engine's pixels first
    if (composing) composing->Capture(list, surface);
    state.ResumeTiming();
    const double c = ThreadSeconds();
    copies.Bare(surface);
    const double d = ThreadSeconds();
    state.PauseTiming();
    bool same = copies.SameAsEngine(surface);
    state.ResumeTiming();
    double e = 0, f = 0;
    if (same && composing) {
      e = ThreadSeconds();
      composing->Bare(surface);
      f = ThreadSeconds();
      state.PauseTiming();
      same = copies.SameAsEngine(surface);  // the same rounds, against the same engine frame
      state.ResumeTiming();
    }
    if (!same) {
      state.SkipWithError(("the bare loop's frame differs from the engine's in " + std::to_string(copies.differing) +
                           " pixels" + (composing && e > 0 ? " (the composing one)" : ""))
                              .c_str());
      return false;
    }
    game += b - a;
    bare += d - c;
    composedBare += f - e;
    calls += double(copies.calls.size());
    if (composing) {
      composedCalls += double(composing->calls());
      composedFrames += composing->composed;
      recomposed += composing->recompose;
    }
  }
  const double n = double(state.iterations());
  state.counters["game_ms"] = 1000 * game / n;
  state.counters["bare_ms"] = 1000 * bare / n;
  state.counters["ratio"] = bare > 0 ? game / bare : 0;
  state.counters["sdl_calls"] = calls / n;
  state.counters["pixel_checks"] = copies.checked;
  if (composing) {
    state.counters["composed_bare_ms"] = 1000 * composedBare / n;
    state.counters["composed_ratio"] = composedBare > 0 ? game / composedBare : 0;
    state.counters["composed_sdl_calls"] = composedCalls / n;
    state.counters["composed_frames"] = composedFrames / n;  // share of frames drawn over the still part
    state.counters["recomposed"] = recomposed / n;           // share of frames that drew it again
  }
  return true;
}

}  // namespace bench
