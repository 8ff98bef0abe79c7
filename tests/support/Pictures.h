#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// A w x h picture of the given RGBA pixels (row-major), encoded as PNG or JPEG in memory.
inline std::string EncodePicture(int w, int h, const std::vector<uint32_t>& rgba, bool jpeg = false) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = rgba[size_t(y * w + x)];
  std::vector<char> buf(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
  if (jpeg)
    IMG_SaveJPG_RW(s, rw, 0, 95);
  else
    IMG_SavePNG_RW(s, rw, 0);
  size_t n = size_t(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buf.data(), n);
}

// A surface's pixels converted to `format` (32 bits), row by row from the top; empty when it
// cannot be converted.
inline std::vector<uint32_t> PixelsOf(SDL_Surface* s, uint32_t format) {
  std::vector<uint32_t> px;
  SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, format, 0) : nullptr;
  if (!c) return px;
  for (int y = 0; y < c->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
    px.insert(px.end(), row, row + c->w);
  }
  SDL_FreeSurface(c);
  return px;
}

// Bytes R,G,B,A as a pixel of engine::Texture (memory order R,G,B,A).
inline uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  uint32_t v;
  uint8_t bytes[4] = {r, g, b, a};
  std::memcpy(&v, bytes, 4);
  return v;
}

}  // namespace testsupport
