#include "platform/sdl/CopyCache.h"

#include <algorithm>

namespace platform {

namespace {
// The most a ready copy may take; larger ones are left to SDL.
constexpr size_t kMaxCopyPixels = size_t(4096) * 4096;
}  // namespace

size_t CopyCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(k.source);
  mix(k.version);
  mix(uint64_t(uint32_t(k.x)) << 32 | uint32_t(k.y));
  mix(uint64_t(uint32_t(k.sw)) << 32 | uint32_t(k.sh));
  mix(uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h));
  mix(uint64_t(k.color) << 8 | uint32_t(k.flip));
  return size_t(h);
}

CopyCache::CopyCache(SDL_Renderer* r, size_t maxBytes, int keepFrames)
    : _r(r), _maxBytes(maxBytes), _keepFrames(std::max(1, keepFrames)) {}

CopyCache::~CopyCache() {
  Clear();
}

void CopyCache::SetLimits(size_t maxBytes, int keepFrames) {
  _maxBytes = maxBytes;
  _keepFrames = std::max(1, keepFrames);
}

namespace {
uint32_t Pack(SDL_Color c) {
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}
}  // namespace

SDL_Texture* CopyCache::Find(const Key& k) {
  auto it = _map.find(k);
  if (it == _map.end()) return nullptr;
  it->second.lastUsed = _frame;
  if (_holding) it->second.hold = _hold;
  return it->second.tex;
}

SDL_Texture* CopyCache::Keep(const Key& k, SDL_Texture* tex) {
  if (!tex) return nullptr;
  Entry e{tex, size_t(k.w) * size_t(k.h) * 4, _frame, _holding ? _hold : 0};
  ++_bakes;
  _bytes += e.bytes;
  _map.emplace(k, e);
  return tex;
}

SDL_Texture* CopyCache::Get(const engine::Texture& t, uint64_t source, const SDL_Rect& src, int w, int h,
                            SDL_Color c, SDL_RendererFlip flip) {
  t.Realize();
  if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > kMaxCopyPixels || src.w <= 0 || src.h <= 0 || src.x < 0 ||
      src.y < 0 || src.x + src.w > t.width || src.y + src.h > t.height ||
      t.pixels.size() < size_t(t.width) * size_t(t.height))
    return nullptr;
  Key k{source, t.version, src.x, src.y, src.w, src.h, w, h, Pack(c), int(flip)};
  if (SDL_Texture* tex = Find(k)) return tex;
  return Keep(k, Bake(t, src, w, h, c, flip));
}

SDL_Texture* CopyCache::GetSolid(int w, int h, SDL_Color c) {
  if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > kMaxCopyPixels) return nullptr;
  // Kept opaque and drawn with the alpha as the copy's own: SDL blends a picture of one
  // alpha over twice as fast as one with an alpha per pixel.
  Key k{0, 0, 0, 0, 0, 0, w, h, Pack(c) | 255, 0};  // no upload has serial 0
  SDL_Texture* tex = Find(k);
  if (!tex) {
    _out.assign(size_t(w) * size_t(h), 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    tex = Keep(k, Upload(w, h, true, SDL_PIXELFORMAT_RGB888));
    if (!tex) return nullptr;
  }
  SDL_SetTextureBlendMode(tex, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(tex, c.a);
  return tex;
}

SDL_Texture* CopyCache::Upload(int w, int h, bool opaque, uint32_t format) {
  SDL_Texture* tex = SDL_CreateTexture(_r, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, _out.data(), w * 4);
  // Without a transparent pixel, blending gives the picture itself: a plain copy is faster.
  SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return tex;
}

SDL_Texture* CopyCache::Bake(const engine::Texture& t, const SDL_Rect& src, int w, int h, SDL_Color c,
                             SDL_RendererFlip flip) {
  // Engine pixels are R,G,B,A bytes in memory (RGBA32 on either byte order).
  const uint32_t* from = t.pixels.data() + size_t(src.y) * size_t(t.width) + size_t(src.x);
  int pitch = t.width;  // in pixels
  if (w != src.w || h != src.h) {
    // SDL's own linear stretch of the source rectangle alone, as its copies do, so that
    // the picture looks the same as when SDL stretched it on every frame.
    _stretched.resize(size_t(w) * size_t(h));
    SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(from), src.w, src.h, 32,
                                                         t.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(_stretched.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    int rc = in && out ? SDL_SoftStretchLinear(in, nullptr, out, nullptr) : -1;
    SDL_FreeSurface(in);
    SDL_FreeSurface(out);
    if (rc != 0) return nullptr;
    from = _stretched.data();
    pitch = w;
  }
  // Tint as SDL's modulating blit does, and flip, into the renderer's pixel format.
  _out.resize(size_t(w) * size_t(h));
  const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
  uint32_t allAlpha = 255;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(from + size_t(fy ? h - 1 - y : y) * size_t(pitch));
    uint32_t* dst = _out.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + size_t(fx ? w - 1 - x : x) * 4;
      uint32_t r = p[0] * uint32_t(c.r) / 255, g = p[1] * uint32_t(c.g) / 255, b = p[2] * uint32_t(c.b) / 255,
               a = p[3] * uint32_t(c.a) / 255;
      allAlpha &= a;
      dst[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return Upload(w, h, allAlpha == 255, SDL_PIXELFORMAT_ARGB8888);
}

void CopyCache::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
  if (it->second.tex) SDL_DestroyTexture(it->second.tex);
  _bytes -= it->second.bytes;
  _map.erase(it);
}

void CopyCache::EndFrame() {
  for (auto it = _map.begin(); it != _map.end();) {
    auto next = std::next(it);
    if (_frame - it->second.lastUsed >= uint64_t(_keepFrames) && !Held(it->second)) Drop(it);
    it = next;
  }
  if (_bytes > _maxBytes) {
    std::vector<std::pair<uint64_t, Key>> byAge;
    byAge.reserve(_map.size());
    for (auto& [k, e] : _map) byAge.emplace_back(e.lastUsed, k);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, k] : byAge) {
      if (_bytes <= _maxBytes) break;
      Drop(_map.find(k));
    }
  }
  ++_frame;
}

size_t CopyCache::DropNotUsedFor(uint64_t frames) {
  size_t dropped = 0;
  for (auto it = _map.begin(); it != _map.end();) {
    auto next = std::next(it);
    if (_frame - it->second.lastUsed > frames && !Held(it->second)) {
      Drop(it);
      ++dropped;
    }
    it = next;
  }
  return dropped;
}

void CopyCache::Forget(uint64_t source) {
  for (auto it = _map.begin(); it != _map.end();) {
    auto next = std::next(it);
    if (it->first.source == source) Drop(it);
    it = next;
  }
}

void CopyCache::Clear() {
  while (!_map.empty()) Drop(_map.begin());
}

}  // namespace platform
