#include "platform/headless/HeadlessSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "platform/headless/Contrast.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/Screenshot.h"

namespace platform {

HeadlessSurface::HeadlessSurface(int width, int height) : _w(width), _h(height) {
  // Whatever else in this process starts SDL video or audio must not reach a display or a
  // sound card either.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (_w <= 0 || _h <= 0) {
    _error = "headless: bad surface size " + std::to_string(_w) + "x" + std::to_string(_h);
    engine::Log::Error(_error);
    return;
  }
  // ARGB8888 is the format SDL's software blitters handle fastest.
  _surface = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (_surface) _sdl = SDL_CreateSoftwareRenderer(_surface);
  if (!_sdl) {
    _error = std::string("headless: cannot make a software renderer: ") + SDL_GetError();
    engine::Log::Error(_error);
    return;
  }
  _renderer = std::make_unique<Renderer>(_sdl);
  _still = std::make_unique<StillLayers>(_sdl, *_renderer, _w, _h, _surface->format->format);
}

HeadlessSurface::~HeadlessSurface() {
  _still.reset();
  _renderer.reset();
  if (_sdl) SDL_DestroyRenderer(_sdl);
  if (_surface) SDL_FreeSurface(_surface);
}

void HeadlessSurface::Draw(const engine::DrawList& list) {
  if (!_renderer) return;
  _still->Draw(list, _drawn);
  _drawn.Remember(list);
  SDL_RenderFlush(_sdl);
}

void HeadlessSurface::DrawInFull(const engine::DrawList& list) {
  if (!_renderer) return;
  _renderer->Draw(list);
  SDL_RenderFlush(_sdl);
}

engine::Color HeadlessSurface::PixelAt(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _w || y >= _h) return engine::Color::clear();
  uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch +
                                                  x * 4);
  return engine::Color::RGB8(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24));
}

std::vector<HeadlessSurface::TextReading> HeadlessSurface::ReadTexts(const engine::DrawList& list) {
  std::vector<TextReading> out;
  if (!_renderer) return out;
  // Drawn in full: the composed part holds the texts.
  _renderer->SkipTexts(true);
  DrawInFull(list);
  _renderer->SkipTexts(false);
  std::vector<float> ratios;
  std::vector<std::pair<float, engine::Color>> unders;
  // The screen box of every mesh command: a text that something drawn later covers whole (a
  // dim behind a panel, an ad over the game) is not there to be read.
  std::vector<SDL_FRect> boxes(list.cmds.size(), SDL_FRect{0, 0, -1, -1});
  for (size_t c = 0; c < list.cmds.size(); ++c) {
    const engine::DrawCmd& m = list.cmds[c];
    if (m.kind != engine::DrawCmd::Kind::Mesh || m.indexCount <= 0 || m.firstIndex < 0 ||
        size_t(m.firstIndex + m.indexCount) > list.indices.size())
      continue;
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (int k = m.firstIndex; k < m.firstIndex + m.indexCount; ++k) {
      int v = list.indices[size_t(k)];
      if (v < 0 || size_t(v) >= list.vertices.size()) continue;
      const engine::DrawVertex& p = list.vertices[size_t(v)];
      bx0 = std::min(bx0, p.x), by0 = std::min(by0, p.y), bx1 = std::max(bx1, p.x), by1 = std::max(by1, p.y);
    }
    if (bx1 >= bx0) boxes[c] = {bx0, by0, bx1 - bx0, by1 - by0};
  }
  for (size_t ci = 0; ci < list.cmds.size(); ++ci) {
    const engine::DrawCmd& cmd = list.cmds[ci];
    if (cmd.kind != engine::DrawCmd::Kind::Text) continue;
    Renderer::PlacedText placed;
    if (!_renderer->PlaceText(cmd, placed)) continue;
    float x0 = placed.block[0].x, x1 = x0, y0 = placed.block[0].y, y1 = y0;
    for (const SDL_FPoint& p : placed.block)
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    TextReading r;
    r.cmd = &cmd;
    r.px = placed.label->px;
    if (cmd.clip.w >= 0) {  // only what the mask lets through is there to read
      x0 = std::max(x0, cmd.clip.x), y0 = std::max(y0, cmd.clip.y);
      x1 = std::min(x1, cmd.clip.x + cmd.clip.w), y1 = std::min(y1, cmd.clip.y + cmd.clip.h);
    }
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(_w, int(std::ceil(x1))), iy1 = std::min(_h, int(std::ceil(y1)));
    if (ix1 <= ix0 || iy1 <= iy0) continue;  // wholly off the surface: nothing to read
    bool covered = false;
    for (size_t later = ci + 1; later < list.cmds.size() && !covered; ++later) {
      const SDL_FRect& b = boxes[later];
      covered = b.w >= 0 && b.x <= x0 && b.y <= y0 && b.x + b.w >= x1 && b.y + b.h >= y1;
    }
    if (covered) continue;
    r.block = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    // Every colour the label's runs draw in; the worst of them counts for each pixel.
    std::vector<engine::Color> inks;
    for (const TextRun& run : ParseRichText(cmd.text, cmd.color, cmd.fontSize)) inks.push_back(run.color);
    if (inks.empty()) inks.push_back(cmd.color);
    // A thick outline is what the fill stands on; a hairline does not carry it.
    float outlinePx = cmd.outlineWidth * float(r.px) / cmd.fontSize;
    bool outlined = cmd.outline.a > 0 && outlinePx >= 2;
    ratios.clear();
    unders.clear();
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        engine::Color bg = PixelAt(x, y);
        float worst = 1e9f;
        for (engine::Color ink : inks) {
          ink.a = cmd.color.a;
          engine::Color fill = Over(ink, bg);
          float c = ContrastRatio(fill, bg);
          if (outlined) c = std::max(c, ContrastRatio(fill, Over(cmd.outline, bg)));
          worst = std::min(worst, c);
        }
        ratios.push_back(worst);
        unders.push_back({RelativeLuminance(bg), bg});
      }
    size_t tenth = ratios.size() / 10;
    std::nth_element(ratios.begin(), ratios.begin() + long(tenth), ratios.end());
    r.contrast = ratios[tenth];
    size_t mid = unders.size() / 2;
    std::nth_element(unders.begin(), unders.begin() + long(mid), unders.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    r.under = unders[mid].second;
    out.push_back(r);
  }
  Draw(list);  // the surface holds the whole frame again
  return out;
}

bool HeadlessSurface::Screenshot(const std::string& path) const {
  if (!_surface) return false;
  SDL_RenderFlush(_sdl);
  return SavePNG(_surface, path);
}

}  // namespace platform
