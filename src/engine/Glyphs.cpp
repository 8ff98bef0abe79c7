/*
 * Keeps one process-wide glyph source pointer, null until SetGlyphs stores one.
 */
#include "engine/Glyphs.h"

namespace engine {

namespace {
GlyphSource* g_source = nullptr;
}  // namespace

GlyphSource* Glyphs() { return g_source; }
void SetGlyphs(GlyphSource* source) { g_source = source; }

}  // namespace engine
