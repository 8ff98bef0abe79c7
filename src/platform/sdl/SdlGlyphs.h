#pragma once

namespace platform {

// Makes the SDL_ttf fonts and the colour emoji font the art's glyph source (engine::Glyphs).
// Safe to call more than once.
void UseSdlGlyphs();

}  // namespace platform
