#include "platform/sdl/Renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Log.h"

namespace platform {

// An engine texture's upload on one renderer. Engine textures may be copied (the copy then
// shares the backend pointer) and may outlive the renderer, so every backend is checked
// against the set of live ones before it is touched, and the release hook carries the
// serial of the upload it belongs to.
struct Renderer::Backend {
  Renderer* owner;
  const engine::Texture* texture;
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  uint64_t serial = 0;
  uint64_t lastUsed = 0;  // the renderer's frame that last drew it
  uint64_t hold = 0;      // the renderer's hold it was last drawn under
};

namespace {
// Never destroyed: engine textures held by statics may be released after main returns.
auto* g_live = new std::unordered_set<void*>;
uint64_t g_serial = 0;

uint8_t To8(float v) { return uint8_t(std::lround(engine::Clamp01(v) * 255.f)); }
SDL_Color ToSDL(engine::Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }
// Software: solid rectangles from this many pixels (a screen dimmed under a popup) are
// blitted from a ready copy; smaller ones, often changing size every frame (particles),
// are cheaper to fill.
constexpr float kCachedFillArea = 64 * 64;
}  // namespace

Renderer::Renderer(SDL_Renderer* r) : _r(r), _text(r, _fonts), _copies(r) {
  // The software renderer blends fastest between textures and targets of one format, so it
  // gets its textures in ARGB8888; GPU renderers take the engine's byte order as it is.
  SDL_RendererInfo info;
  _software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (_software) {
    _format = SDL_PIXELFORMAT_ARGB8888;
    _text.SetBakeColour(true);
  }
}

Renderer::~Renderer() {
  _text.Clear();
  _copies.Clear();
  ForgetTextures();
}

void Renderer::ForgetTextures() {
  while (!_backends.empty()) {
    Backend* b = *_backends.begin();
    // The engine texture is still alive (its destructor would have released this upload).
    b->texture->backend = nullptr;
    b->texture->backendVersion = 0;
    b->texture->releaseBackend = nullptr;
    Destroy(b);
  }
}

size_t Renderer::DropIdleUploads(uint64_t idleFrames) {
  std::vector<Backend*> idle;
  // An upload that is a picture's only copy stays: dropping it would leave a picture to draw
  // again at the frame that shows it next, where the pixels kept before gave a quick upload.
  for (Backend* b : _backends)
    if (_frame - b->lastUsed > idleFrames && !b->texture->onlyUploaded() && !(_hold && b->hold == _hold))
      idle.push_back(b);
  for (Backend* b : idle) {
    b->texture->backend = nullptr;
    b->texture->backendVersion = 0;
    b->texture->releaseBackend = nullptr;
    Destroy(b);
  }
#ifdef __GLIBC__
  // The pixels just let go are mostly in large blocks in the middle of the heap: hand the
  // free pages back, or a scene that was left keeps its memory for good.
  if (!idle.empty()) malloc_trim(0);
#endif
  return idle.size();
}

void Renderer::Destroy(Backend* b) {
  _copies.Forget(b->serial);
  if (b->tex) SDL_DestroyTexture(b->tex);
  _backends.erase(b);
  g_live->erase(b);
  delete b;
}

void Renderer::ReleaseBackend(void* p) {
  if (g_live->count(p)) {
    auto* b = static_cast<Backend*>(p);
    b->owner->Destroy(b);
  }
}

SDL_Texture* Renderer::Prepare(const engine::Texture& t) {
  auto* b = static_cast<Backend*>(t.backend);
  if (b && (!g_live->count(b) || b->texture != &t)) b = nullptr;  // a copy's or a dead renderer's
  if (b && b->owner != this) {
    t.backend = nullptr;
    t.releaseBackend = nullptr;
    b->owner->Destroy(b);
    b = nullptr;
  }
  if (b) b->lastUsed = _frame;
  if (b && _holding) b->hold = _hold;
  if (b && t.backendVersion == t.version) return b->tex;
  t.Realize();  // a picture whose drawing waited for its first use, or whose pixels went with an upload
  if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.width) * size_t(t.height)) return nullptr;

  if (!b) {
    b = new Backend{this, &t};
    b->serial = ++g_serial;
    b->lastUsed = _frame;
    if (_holding) b->hold = _hold;
    _backends.insert(b);
    g_live->insert(b);
    t.backend = b;
    t.releaseBackend = [serial = b->serial](void* p) {
      if (g_live->count(p) && static_cast<Backend*>(p)->serial == serial) ReleaseBackend(p);
    };
  }
  if (!b->tex || b->w != t.width || b->h != t.height) {
    if (b->tex) SDL_DestroyTexture(b->tex);
    b->tex = SDL_CreateTexture(_r, _format, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    b->w = t.width;
    b->h = t.height;
    if (!b->tex) {
      engine::Log::Error("render: cannot make texture '" + t.name + "' " + std::to_string(t.width) + "x" +
                         std::to_string(t.height) + ": " + SDL_GetError());
      t.backendVersion = t.version;  // do not retry every frame
      return nullptr;
    }
    SDL_SetTextureBlendMode(b->tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(b->tex, SDL_ScaleModeLinear);
  }
  // Engine pixels are R,G,B,A bytes in memory, which is what RGBA32 names on either byte order.
  if (_format == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(b->tex, nullptr, t.pixels.data(), t.width * 4);
  } else {
    _convert.resize(t.pixels.size());
    SDL_ConvertPixels(t.width, t.height, SDL_PIXELFORMAT_RGBA32, t.pixels.data(), t.width * 4, _format,
                      _convert.data(), t.width * 4);
    SDL_UpdateTexture(b->tex, nullptr, _convert.data(), t.width * 4);
  }
  t.backendVersion = t.version;
  ++_stats.textureUploads;
  // A GPU keeps its own copy of the pixels: a picture that can be drawn again needs no
  // second one in memory. The software renderer reads them for its stretched copies.
  if (!_software) t.KeepOnlyUpload();
  return b->tex;
}

void Renderer::Draw(const engine::DrawList& list) { Draw(list, 0, list.cmds.size(), true); }

void Renderer::Draw(const engine::DrawList& list, size_t firstCmd, size_t endCmd, bool clear, bool endsFrame) {
  if (clear) {
    const engine::Color& cc = list.clearColor;
    SDL_SetRenderDrawColor(_r, To8(cc.r), To8(cc.g), To8(cc.b), To8(cc.a));
    SDL_RenderClear(_r);
    if (_record) _record->push_back({.kind = SdlCall::Kind::Clear, .color = {To8(cc.r), To8(cc.g), To8(cc.b), To8(cc.a)}, .vertices = {}, .indices = {}});
  }
  // Untextured triangles blend with the draw blend mode, which starts as "none".
  SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(_r, &sx, &sy);
  _unitScale = sx == 1 && sy == 1;

  // SDL rejects a whole call when one texture coordinate is outside 0..1, which rounding in
  // the engine's uv maths can produce, so they are clamped on the way. Only the vertices the
  // commands drawn use are converted: the part of a frame over a composed still part is small.
  const int nIdx = int(list.indices.size());
  endCmd = std::min(endCmd, list.cmds.size());
  size_t lo = list.vertices.size(), hi = 0;
  for (size_t c = firstCmd; c < endCmd; ++c) {
    const engine::DrawCmd& cmd = list.cmds[c];
    if (cmd.kind != engine::DrawCmd::Kind::Mesh || cmd.indexCount <= 0 || cmd.firstIndex < 0 ||
        cmd.firstIndex + cmd.indexCount > nIdx)
      continue;
    for (int k = cmd.firstIndex; k < cmd.firstIndex + cmd.indexCount; ++k) {
      const size_t v = size_t(unsigned(list.indices[size_t(k)]));
      lo = std::min(lo, v), hi = std::max(hi, v + 1);
    }
  }
  _verts.resize(list.vertices.size());
  hi = std::min(hi, list.vertices.size());
  for (size_t i = lo; i < hi; ++i) {
    const engine::DrawVertex& v = list.vertices[i];
    _verts[i] = {{v.x, v.y}, ToSDL(v.color), {engine::Clamp01(v.u), engine::Clamp01(v.v)}};
  }

  _batchTex = nullptr;
  _batchFirst = -1;
  _batchCount = 0;
  _batch.clear();
  for (size_t c = firstCmd; c < endCmd; ++c) {
    const engine::DrawCmd& cmd = list.cmds[c];
    if (cmd.kind == engine::DrawCmd::Kind::Text) {
      Flush(list);
      DrawText(cmd);
      continue;
    }
    if (cmd.indexCount <= 0 || cmd.firstIndex < 0 || cmd.firstIndex + cmd.indexCount > nIdx) continue;
    SDL_Texture* tex = nullptr;
    if (cmd.texture && !(tex = Prepare(*cmd.texture))) continue;
    if (tex != _batchTex) Flush(list);
    _batchTex = tex;
    _batchSource = tex ? cmd.texture : nullptr;
    _batchSerial = tex ? static_cast<Backend*>(cmd.texture->backend)->serial : 0;
    Append(list, cmd.firstIndex, cmd.indexCount);
  }
  Flush(list);
  if (!endsFrame) return;
  if (_software) _copies.EndFrame();
  _text.EndFrame();
  ++_frame;
  if (_frame - _lastSweep >= kIdleUploadFrames) {
    _lastSweep = _frame;
    _text.DropNotDrawnFor(kIdleUploadFrames);
    DropIdleUploads(kIdleUploadFrames);
  }
}

void Renderer::BeginHold() {
  _hold = ++_holds, _holding = true;
  _text.BeginHold();
  _copies.BeginHold();
}

void Renderer::EndHoldDrawing() {
  _holding = false;
  _text.EndHoldDrawing();
  _copies.EndHoldDrawing();
}

void Renderer::ReleaseHold() {
  _hold = 0, _holding = false;
  _text.ReleaseHold();
  _copies.ReleaseHold();
}

void Renderer::DropWhatTheLastFrameDidNotDraw() {
  _text.DropNotDrawnFor(1);
  _copies.DropNotUsedFor(1);
  DropIdleUploads(1);
}

void Renderer::Append(const engine::DrawList& list, int first, int count) {
  if (!_software) {
    // Runs of the list's own indices go out as they are; anything else is gathered.
    if (_batchCount == 0) {
      _batchFirst = first;
      _batchCount = count;
      return;
    }
    if (_batchFirst >= 0 && first == _batchFirst + _batchCount) {
      _batchCount += count;
      return;
    }
    if (_batchFirst >= 0) {
      _batch.assign(list.indices.begin() + _batchFirst, list.indices.begin() + _batchFirst + _batchCount);
      _batchFirst = -1;
    }
    _batch.insert(_batch.end(), list.indices.begin() + first, list.indices.begin() + first + count);
    _batchCount += count;
    return;
  }
  // SDL's software renderer copies a rectangle as a fast blit, but only recognises one whose
  // triangles run top-left, top-right, bottom-right / top-left, bottom-right, bottom-left;
  // drawn as two triangles it is several times slower. Axis-aligned quads are put in that
  // order on the way.
  const int* idx = list.indices.data() + first;
  int i = 0;
  for (; i + 6 <= count; i += 6) {
    int q[4];
    if (AxisAlignedQuad(idx + i, q)) {
      const int order[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
      _batch.insert(_batch.end(), order, order + 6);
    } else {
      _batch.insert(_batch.end(), idx + i, idx + i + 6);
    }
  }
  _batch.insert(_batch.end(), idx + i, idx + count);
  _batchCount += count;
}

// Two triangles over the same four vertices that form an axis-aligned rectangle: their
// corners, top-left first and clockwise on screen.
bool Renderer::AxisAlignedQuad(const int* t, int out[4]) const {
  int distinct[4], n = 0;
  for (int k = 0; k < 6; ++k) {
    int v = t[k];
    if (v < 0 || size_t(v) >= _verts.size()) return false;
    bool seen = false;
    for (int j = 0; j < n; ++j) seen |= distinct[j] == v;
    if (!seen) {
      if (n == 4) return false;
      distinct[n++] = v;
    }
  }
  // Each triangle must use three different corners.
  if (n != 4 || t[0] == t[1] || t[1] == t[2] || t[0] == t[2] || t[3] == t[4] || t[4] == t[5] || t[3] == t[5])
    return false;
  float x0 = _verts[size_t(distinct[0])].position.x, y0 = _verts[size_t(distinct[0])].position.y;
  float x1 = x0, y1 = y0;
  for (int v : distinct) {
    const SDL_FPoint& p = _verts[size_t(v)].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (!(x1 > x0) || !(y1 > y0)) return false;
  int corner[4] = {-1, -1, -1, -1};  // TL, TR, BR, BL
  for (int v : distinct) {
    const SDL_FPoint& p = _verts[size_t(v)].position;
    bool left = p.x == x0, right = p.x == x1, top = p.y == y0, bottom = p.y == y1;
    int c = top && left ? 0 : top && right ? 1 : bottom && right ? 2 : bottom && left ? 3 : -1;
    if (c < 0 || corner[c] >= 0) return false;
    corner[c] = v;
  }
  // The shared edge must be a diagonal, or the two triangles would not cover the rectangle.
  int shared = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b) shared += t[a] == t[b];
  if (shared != 2) return false;
  std::copy(corner, corner + 4, out);
  return true;
}

void Renderer::Flush(const engine::DrawList& list) {
  if (_batchCount > 0 && !_verts.empty()) {
    const int* idx = _batchFirst >= 0 ? list.indices.data() + _batchFirst : _batch.data();
    ++_stats.batches;
    if (_software)
      FlushSoftware(idx, _batchCount);
    else
      Geometry(idx, _batchCount);
  }
  _batchTex = nullptr;
  _batchSource = nullptr;
  _batchFirst = -1;
  _batchCount = 0;
  _batch.clear();
}

void Renderer::RecordGeometry(SDL_Texture* tex, const SDL_Vertex* verts, const int* idx, int count) {
  SdlCall call;
  call.kind = SdlCall::Kind::Geometry;
  call.texture = tex;
  std::unordered_map<int, int> renumbered;
  for (int i = 0; i < count; ++i) {
    auto [it, fresh] = renumbered.try_emplace(idx[i], int(call.vertices.size()));
    if (fresh) call.vertices.push_back(verts[idx[i]]);
    call.indices.push_back(it->second);
  }
  _record->push_back(std::move(call));
}

void Renderer::Geometry(const int* idx, int count) {
  if (count <= 0) return;
  if (_record) RecordGeometry(_batchTex, _verts.data(), idx, count);
  if (SDL_RenderGeometry(_r, _batchTex, _verts.data(), int(_verts.size()), idx, count) != 0) {
    static bool said = false;  // a bad list repeats every frame; one line is enough
    if (!said) engine::Log::Error(std::string("render: geometry rejected: ") + SDL_GetError());
    said = true;
  }
  ++_stats.sdlCalls;
}

// Software: quads that are plain rectangle copies (put in corner order by Append) go out as
// copies, which SDL blits directly; everything else as triangles, in the same order. A copy
// that is stretched, tinted or flipped goes out as a ready copy of its own (CopyCache):
// SDL would otherwise stretch and tint it again on every frame.
void Renderer::FlushSoftware(const int* idx, int count) {
  int tw = 0, th = 0;
  if (_batchTex) SDL_QueryTexture(_batchTex, nullptr, nullptr, &tw, &th);
  int pending = 0;  // triangles not yet sent, starting at idx[start]
  int start = 0;
  for (int i = 0; i + 6 <= count; i += 6) {
    const int* q = idx + i;
    SDL_FRect dst;
    SDL_Rect src;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color col;
    if (!CopyableQuad(q, tw, th, dst, src, flip, col)) {
      if (!pending) start = i;
      pending += 6;
      continue;
    }
    if (pending) Geometry(idx + start, pending);
    pending = 0;
    if (col.a == 0) continue;  // nothing to see
    if (_batchTex && _unitScale && _batchSource &&
        (src.w != int(dst.w) || src.h != int(dst.h) || flip != SDL_FLIP_NONE ||
         (col.r & col.g & col.b & col.a) != 255)) {
      if (SDL_Texture* ready = _copies.Get(*_batchSource, _batchSerial, src, int(dst.w), int(dst.h), col, flip)) {
        SDL_RenderCopyF(_r, ready, nullptr, &dst);
        if (_record) _record->push_back({.kind = SdlCall::Kind::Copy, .texture = ready, .dst = dst, .vertices = {}, .indices = {}});
        ++_stats.sdlCalls;
        continue;
      }
    }
    if (_batchTex) {
      SDL_SetTextureColorMod(_batchTex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(_batchTex, col.a);
      SDL_RenderCopyExF(_r, _batchTex, &src, &dst, 0, nullptr, flip);
      if (_record)
        _record->push_back(
            {.kind = SdlCall::Kind::CopyEx, .texture = _batchTex, .src = src, .dst = dst, .flip = flip, .color = col, .vertices = {}, .indices = {}});
    } else if (SDL_Texture* ready = _unitScale && dst.w * dst.h >= kCachedFillArea
                                        ? _copies.GetSolid(int(dst.w), int(dst.h), col)
                                        : nullptr) {
      SDL_RenderCopyF(_r, ready, nullptr, &dst);
      if (_record) _record->push_back({.kind = SdlCall::Kind::Copy, .texture = ready, .dst = dst, .vertices = {}, .indices = {}});
    } else {
      SDL_SetRenderDrawColor(_r, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(_r, &dst);
      if (_record) _record->push_back({.kind = SdlCall::Kind::Fill, .dst = dst, .color = col, .vertices = {}, .indices = {}});
    }
    ++_stats.sdlCalls;
  }
  if (!pending) start = count - count % 6;
  Geometry(idx + start, pending + count % 6);
  if (_batchTex) {
    SDL_SetTextureColorMod(_batchTex, 255, 255, 255);
    SDL_SetTextureAlphaMod(_batchTex, 255);
  }
}

// A quad in corner order (top-left, top-right, bottom-right / top-left, bottom-right,
// bottom-left) with one colour whose texture coordinates are an axis-aligned rectangle: the
// copy that draws it.
bool Renderer::CopyableQuad(const int* q, int tw, int th, SDL_FRect& dst, SDL_Rect& src, SDL_RendererFlip& flip,
                            SDL_Color& col) const {
  if (q[0] != q[3] || q[2] != q[4]) return false;
  const SDL_Vertex &tl = _verts[size_t(q[0])], &tr = _verts[size_t(q[1])], &br = _verts[size_t(q[2])],
                   &bl = _verts[size_t(q[5])];
  if (tl.position.y != tr.position.y || bl.position.y != br.position.y || tl.position.x != bl.position.x ||
      tr.position.x != br.position.x || !(tr.position.x > tl.position.x) || !(bl.position.y > tl.position.y))
    return false;
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  if (!same(tl.color, tr.color) || !same(tl.color, br.color) || !same(tl.color, bl.color)) return false;
  col = tl.color;
  // The software renderer truncates a copy's position and size separately, which opens or
  // overlaps a pixel between neighbours (the pieces of a nine-slice); rounding the edges
  // themselves keeps shared edges shared.
  float x0 = std::round(tl.position.x), x1 = std::round(tr.position.x);
  float y0 = std::round(tl.position.y), y1 = std::round(bl.position.y);
  if (x1 <= x0 || y1 <= y0) return false;
  dst = {x0, y0, x1 - x0, y1 - y0};
  if (!_batchTex) return true;
  if (tl.tex_coord.y != tr.tex_coord.y || bl.tex_coord.y != br.tex_coord.y || tl.tex_coord.x != bl.tex_coord.x ||
      tr.tex_coord.x != br.tex_coord.x)
    return false;
  // Copies take whole texels; a nine-slice border that falls inside a texel moves by less
  // than half a texel, which shows far less than the seams SDL's software triangles leave.
  int u0 = int(std::lround(tl.tex_coord.x * float(tw))), u1 = int(std::lround(tr.tex_coord.x * float(tw)));
  int v0 = int(std::lround(tl.tex_coord.y * float(th))), v1 = int(std::lround(bl.tex_coord.y * float(th)));
  if (u0 == u1 || v0 == v1) return false;
  flip = SDL_RendererFlip((u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0));
  src = {std::min(u0, u1), std::min(v0, v1), std::abs(u1 - u0), std::abs(v1 - v0)};
  return true;
}

bool Renderer::PlaceText(const engine::DrawCmd& cmd, PlacedText& out) {
  const engine::Affine2& m = cmd.toScreen;
  // Glyphs are rendered at the size they take on the output: a surface letterboxed into a
  // smaller window gets smaller glyphs, not shrunken big ones.
  float outX = 1, outY = 1;
  SDL_RenderGetScale(_r, &outX, &outY);
  float outScale = std::sqrt(std::fabs(outX * outY));
  if (!(outScale > 0)) outScale = 1;
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * outScale;
  if (!(scale > 0) || !(cmd.fontSize > 0) || cmd.color.a <= 0) return false;
  float pxExact = cmd.fontSize * scale;
  if (!(pxExact < 4096)) return false;
  int px = int(std::lround(pxExact));
  const TextLabel* label = _text.Get(cmd, px);
  if (!label) return false;

  float f = float(px) / cmd.fontSize;  // label pixels per local unit
  auto toScreen = [&](float lx, float ly) {
    engine::Vec3 p = m.Apply(engine::Vec3{cmd.box.x + lx / f, cmd.box.y + cmd.box.h - ly / f, 0});
    return SDL_FPoint{p.x, p.y};
  };
  auto corners = [&](float x0, float y0, float x1, float y1, SDL_FPoint* c) {
    c[0] = toScreen(x0, y0), c[1] = toScreen(x1, y0), c[2] = toScreen(x1, y1), c[3] = toScreen(x0, y1);
  };
  float x0 = label->x, y0 = label->y, x1 = x0 + float(label->width), y1 = y0 + float(label->height);
  corners(x0, y0, x1, y1, out.quad);
  float p = float(label->pad);
  corners(x0 + p, y0 + p, x1 - p, y1 - p, out.block);
  // Unrotated text drawn at the size it was rendered lands on whole output pixels, so it
  // stays sharp.
  float g = f / outScale;  // surface pixels per local unit at that size
  if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(std::fabs(m.a) - g) < 1e-3f * g &&
      std::fabs(std::fabs(m.d) - g) < 1e-3f * g) {
    float dx = std::round(out.quad[0].x * outX) / outX - out.quad[0].x;
    float dy = std::round(out.quad[0].y * outY) / outY - out.quad[0].y;
    for (auto* c : {out.quad, out.block})
      for (int k = 0; k < 4; ++k) c[k].x += dx, c[k].y += dy;
  }
  out.label = label;
  return true;
}

void Renderer::DrawText(const engine::DrawCmd& cmd) {
  if (_skipTexts) return;
  PlacedText placed;
  if (!PlaceText(cmd, placed)) return;
  const TextLabel* label = placed.label;
  const SDL_FPoint* c = placed.quad;
  engine::Color tint = label->tinted ? cmd.color : engine::Color{1, 1, 1, cmd.color.a};
  SDL_Color col = ToSDL(tint);
  SDL_Vertex v[4] = {{c[0], col, {0, 0}}, {c[1], col, {1, 0}}, {c[2], col, {1, 1}}, {c[3], col, {0, 1}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  bool clipped = cmd.clip.w >= 0;
  if (clipped) {
    SDL_Rect r{int(std::floor(cmd.clip.x)), int(std::floor(cmd.clip.y)), int(std::ceil(cmd.clip.w)),
               int(std::ceil(cmd.clip.h))};
    SDL_RenderSetClipRect(_r, &r);
  }
  SDL_RenderGeometry(_r, label->texture, v, 4, idx, 6);
  if (clipped) SDL_RenderSetClipRect(_r, nullptr);
  if (_record) RecordGeometry(label->texture, v, idx, 6);
  ++_stats.sdlCalls;
  ++_stats.labelsDrawn;
}

}  // namespace platform
