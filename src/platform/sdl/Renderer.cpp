#include "platform/sdl/Renderer.h"

#include <cmath>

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
};

namespace {
// Never destroyed: engine textures held by statics may be released after main returns.
auto* g_live = new std::unordered_set<void*>;
uint64_t g_serial = 0;

uint8_t To8(float v) { return uint8_t(std::lround(engine::Clamp01(v) * 255.f)); }
SDL_Color ToSDL(engine::Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }
}  // namespace

Renderer::Renderer(SDL_Renderer* r) : _r(r), _text(r, _fonts) {
  // The software renderer blends fastest between textures and targets of one format, so it
  // gets its textures in ARGB8888; GPU renderers take the engine's byte order as it is.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) _format = SDL_PIXELFORMAT_ARGB8888;
}

Renderer::~Renderer() {
  _text.Clear();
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

void Renderer::Destroy(Backend* b) {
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
  if (b && t.backendVersion == t.version) return b->tex;
  if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.width) * size_t(t.height)) return nullptr;

  if (!b) {
    b = new Backend{this, &t};
    b->serial = ++g_serial;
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
  return b->tex;
}

void Renderer::Draw(const engine::DrawList& list) {
  const engine::Color& cc = list.clearColor;
  SDL_SetRenderDrawColor(_r, To8(cc.r), To8(cc.g), To8(cc.b), To8(cc.a));
  SDL_RenderClear(_r);
  // Untextured triangles blend with the draw blend mode, which starts as "none".
  SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);

  // SDL rejects a whole call when one texture coordinate is outside 0..1, which rounding in
  // the engine's uv maths can produce, so they are clamped on the way.
  _verts.resize(list.vertices.size());
  for (size_t i = 0; i < list.vertices.size(); ++i) {
    const engine::DrawVertex& v = list.vertices[i];
    _verts[i] = {{v.x, v.y}, ToSDL(v.color), {engine::Clamp01(v.u), engine::Clamp01(v.v)}};
  }

  _batchTex = nullptr;
  _batchFirst = -1;
  _batchCount = 0;
  _batch.clear();
  const int nIdx = int(list.indices.size());
  for (const engine::DrawCmd& cmd : list.cmds) {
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
    if (_batchCount == 0) {
      _batchFirst = cmd.firstIndex;
      _batchCount = cmd.indexCount;
    } else if (_batchFirst >= 0 && cmd.firstIndex == _batchFirst + _batchCount) {
      _batchCount += cmd.indexCount;
    } else {
      if (_batchFirst >= 0) {  // no longer one run of the list's indices: gather them
        _batch.assign(list.indices.begin() + _batchFirst, list.indices.begin() + _batchFirst + _batchCount);
        _batchFirst = -1;
      }
      _batch.insert(_batch.end(), list.indices.begin() + cmd.firstIndex,
                    list.indices.begin() + cmd.firstIndex + cmd.indexCount);
      _batchCount += cmd.indexCount;
    }
  }
  Flush(list);
}

void Renderer::Flush(const engine::DrawList& list) {
  if (_batchCount > 0 && !_verts.empty()) {
    const int* idx = _batchFirst >= 0 ? list.indices.data() + _batchFirst : _batch.data();
    if (SDL_RenderGeometry(_r, _batchTex, _verts.data(), int(_verts.size()), idx, _batchCount) != 0) {
      static bool said = false;  // a bad list repeats every frame; one line is enough
      if (!said) engine::Log::Error(std::string("render: geometry rejected: ") + SDL_GetError());
      said = true;
    }
    ++_stats.geometryCalls;
  }
  _batchTex = nullptr;
  _batchFirst = -1;
  _batchCount = 0;
  _batch.clear();
}

void Renderer::DrawText(const engine::DrawCmd& cmd) {
  const engine::Affine2& m = cmd.toScreen;
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (!(scale > 0) || !(cmd.fontSize > 0) || cmd.color.a <= 0) return;
  float pxExact = cmd.fontSize * scale;
  if (!(pxExact < 4096)) return;
  int px = int(std::lround(pxExact));
  const TextLabel* label = _text.Get(cmd, px);
  if (!label) return;

  float f = float(px) / cmd.fontSize;  // label pixels per local unit
  auto toScreen = [&](float lx, float ly) {
    engine::Vec3 p = m.Apply(engine::Vec3{cmd.box.x + lx / f, cmd.box.y + cmd.box.h - ly / f, 0});
    return SDL_FPoint{p.x, p.y};
  };
  float x0 = label->x, y0 = label->y, x1 = x0 + float(label->width), y1 = y0 + float(label->height);
  SDL_FPoint c[4] = {toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, y1), toScreen(x0, y1)};
  // Unrotated text drawn at the size it was rendered lands on whole pixels, so it stays sharp.
  if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(std::fabs(m.a) - f) < 1e-3f * f &&
      std::fabs(std::fabs(m.d) - f) < 1e-3f * f) {
    float dx = std::round(c[0].x) - c[0].x, dy = std::round(c[0].y) - c[0].y;
    for (auto& p : c) p.x += dx, p.y += dy;
  }
  engine::Color tint = label->tinted ? cmd.color : engine::Color{1, 1, 1, cmd.color.a};
  SDL_Color col = ToSDL(tint);
  SDL_Vertex v[4] = {{c[0], col, {0, 0}}, {c[1], col, {1, 0}}, {c[2], col, {1, 1}}, {c[3], col, {0, 1}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_r, label->texture, v, 4, idx, 6);
  ++_stats.geometryCalls;
  ++_stats.labelsDrawn;
}

}  // namespace platform
