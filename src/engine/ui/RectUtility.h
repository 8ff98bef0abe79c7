#pragma once
#include "engine/Transform.h"

namespace engine {

// Conversions between screen pixels (top-left origin, y down) and a rectangle's own units
// (pivot-relative, y up, as Transform::rect()), through the main camera. They follow the
// full transform chain, so they hold on a scaled canvas or a scaled board.

// Local units of t -> screen pixels.
Affine2 LocalToScreenMatrix(const Transform& t);
// The screen point in t's local units; false when t is collapsed (a zero scale).
bool ScreenPointToLocalPointInRectangle(const Transform& t, Vec2 screen, Vec2& local);
// The screen point in t's parent's local units: where to put t's local position so that it
// lies under the point. False as above.
bool ScreenPointToParentLocalPoint(const Transform& t, Vec2 screen, Vec2& parentLocal);
bool RectangleContainsScreenPoint(const Transform& t, Vec2 screen);
// Axis-aligned bounds of t's rectangle on the screen, in pixels (x,y = top-left corner).
Rect ScreenRectOf(const Transform& t);

}  // namespace engine
