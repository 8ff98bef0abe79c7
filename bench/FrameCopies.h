#pragma once
// The bare SDL loop the frame benchmarks hold the engine against: one SDL_RenderCopy per quad
// of a frame's draw list (same texture, same source part, same screen rect) and one per label
// (the picture the engine rendered for it, at its rect), on the same surface.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/sdl/TextCache.h"

namespace bench {

struct FrameCopies {
  struct Copy {
    SDL_Texture* tex;
    SDL_Rect src, dst;
  };
  std::vector<Copy> copies;

  // The copies of the frame just drawn from `list` on `surface`. Taken outside the timing.
  void Capture(const engine::DrawList& list, platform::HeadlessSurface& surface) {
    using engine::DrawCmd;
    auto& r = surface.renderer();
    copies.clear();
    for (auto& c : list.cmds) {
      if (c.kind == DrawCmd::Kind::Text) {
        const engine::Affine2& m = c.toScreen;
        float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        if (!(scale > 0) || !(c.fontSize > 0) || c.color.a <= 0) continue;
        int px = int(std::lround(c.fontSize * scale));
        const platform::TextLabel* label = r.text().Get(c, px);
        if (!label) continue;
        float f = float(px) / c.fontSize;
        engine::Vec3 p0 = m.Apply(engine::Vec3{c.box.x + label->x / f, c.box.y + c.box.h - label->y / f, 0});
        copies.push_back({label->texture, {0, 0, label->width, label->height},
                          SDL_Rect{int(p0.x), int(p0.y), label->width, label->height}});
        continue;
      }
      if (!c.texture) continue;
      SDL_Texture* tex = r.Prepare(*c.texture);
      for (int q = 0; q + 5 < c.indexCount; q += 6) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (int k = 0; k < 6; ++k) {
          auto& v = list.vertices[size_t(list.indices[size_t(c.firstIndex + q + k)])];
          x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
          u0 = std::min(u0, v.u), v0 = std::min(v0, v.v), u1 = std::max(u1, v.u), v1 = std::max(v1, v.v);
        }
        int tw = c.texture->width, th = c.texture->height;
        SDL_Rect src{int(u0 * float(tw)), int(v0 * float(th)), std::max(1, int((u1 - u0) * float(tw))),
                     std::max(1, int((v1 - v0) * float(th)))};
        copies.push_back({tex, src, SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)}});
      }
    }
  }

  void Bare(platform::HeadlessSurface& surface) const {
    SDL_Renderer* r = surface.renderer().sdl();
    SDL_SetRenderDrawColor(r, 120, 190, 240, 255);
    SDL_RenderClear(r);
    for (auto& c : copies) SDL_RenderCopy(r, c.tex, &c.src, &c.dst);
    SDL_RenderFlush(r);
  }
};

}  // namespace bench
