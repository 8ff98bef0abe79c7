#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace platform {

bool SavePNG(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  // Opened here rather than by name in SDL_image, so that a link in the picture's place (the
  // demo writes into the data folder) is refused instead of followed.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::Log::Error("screenshot: cannot write " + path + ": " +
                       (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno)));
    return false;
  }
  FILE* f = ::fdopen(fd, "wb");
  SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
  if (!rw) {
    if (f) std::fclose(f);
    else ::close(fd);
    engine::Log::Error("screenshot: cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  // The stream (and with it the file) is closed either way.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
    engine::Log::Error("screenshot: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

SDL_Surface* ReadRenderer(SDL_Renderer* r) {
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return nullptr;
  // SDL reads the viewport, which is never larger than the output: a buffer of the output's
  // size always holds it, and is cut to the viewport's size afterwards.
  SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
  if (!full) return nullptr;
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, full->pixels, full->pitch) != 0) {
    engine::Log::Error(std::string("screenshot: cannot read pixels: ") + SDL_GetError());
    SDL_FreeSurface(full);
    return nullptr;
  }
  SDL_Rect vp;
  SDL_RenderGetViewport(r, &vp);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  int w = std::min(ow, int(vp.w * sx + 0.5f)), h = std::min(oh, int(vp.h * sy + 0.5f));
  if (w <= 0 || h <= 0 || (w == ow && h == oh)) return full;
  SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (cut)
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(cut->pixels) + y * cut->pitch,
                  static_cast<const uint8_t*>(full->pixels) + y * full->pitch, size_t(w) * 4);
  SDL_FreeSurface(full);
  return cut;
}

}  // namespace platform
