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
    SDL_RenderFlush(r);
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

// The ratio benchmarks' loop: each round `prepare`, the engine's `frame` (timed), the bare loop
// drawing that frame (timed), the two frames' pixels compared on checking rounds. Sets the
// counters; false once it has skipped with an error.
template <class Prepare, class Frame>
bool RunRatio(benchmark::State& state, FrameCopies& copies, platform::HeadlessSurface& surface,
              const engine::DrawList& list, Prepare prepare, Frame frame) {
  double game = 0, bare = 0, calls = 0;
  for (auto _ : state) {
    prepare();
    const double a = ThreadSeconds();
    frame();
    const double b = ThreadSeconds();
    state.PauseTiming();
    copies.Capture(list, surface);
    state.ResumeTiming();
    const double c = ThreadSeconds();
    copies.Bare(surface);
    const double d = ThreadSeconds();
    state.PauseTiming();
    const bool same = copies.SameAsEngine(surface);
    state.ResumeTiming();
    if (!same) {
      state.SkipWithError(("the bare loop's frame differs from the engine's in " + std::to_string(copies.differing) +
                           " pixels").c_str());
      return false;
    }
    game += b - a;
    bare += d - c;
    calls += double(copies.calls.size());
  }
  const double n = double(state.iterations());
  state.counters["game_ms"] = 1000 * game / n;
  state.counters["bare_ms"] = 1000 * bare / n;
  state.counters["ratio"] = bare > 0 ? game / bare : 0;
  state.counters["sdl_calls"] = calls / n;
  state.counters["pixel_checks"] = copies.checked;
  return true;
}

}  // namespace bench
