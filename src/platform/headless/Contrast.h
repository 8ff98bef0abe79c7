#pragma once
#include "engine/Math.h"

namespace platform {

// Readability measures of the usual accessibility guidelines, on sRGB colours 0..1.
float RelativeLuminance(engine::Color c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
float ContrastRatio(engine::Color a, engine::Color b);
// `top` blended by its alpha over an opaque `bottom`.
engine::Color Over(engine::Color top, engine::Color bottom);

}  // namespace platform
