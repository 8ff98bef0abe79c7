#pragma once
#include <SDL.h>

#include <string>

namespace platform {

// Writes a surface as PNG; false (with one error line) when the file cannot be written.
bool SavePNG(SDL_Surface* surface, const std::string& path);

// Reads what the renderer has drawn since the last present (the logical viewport, at the
// output's resolution) into a new RGBA32 surface; null on failure. The caller frees it.
SDL_Surface* ReadRenderer(SDL_Renderer* r);

}  // namespace platform
