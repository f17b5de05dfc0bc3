#pragma once
// The parts of a window that is not opaque which the display shows, in its
// content view's coordinates; none: all of it. A display without
// see-through windows would otherwise show the window's clear parts black
// over what lies under them (a ring floated around a table row hid the row).
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

#include <cstdint>
#include <vector>

namespace ns {

class Window;

NS_EXPORT const std::vector<Rect>& WindowShapeRects(const Window* window);
// A number that changes whenever the window's shape does, and 0 while it has
// none, so a display redoes its own form of the shape only then.
NS_EXPORT std::uint64_t WindowShapeVersion(const Window* window);
// Tells the display when the shape changes.
NS_EXPORT void SetWindowShapeRects(Window* window, std::vector<Rect> rects);
// Forgets a window's shape as the window goes.
NS_EXPORT void ForgetWindowShape(const Window* window);

} // namespace ns
