#pragma once
// A shape filled, then outlined along the same path, with the path built
// once: on plain pixels (GraphicsContext::drawsPlainShapes) in plain colours
// the fill leaves the path in the port and the stroke strokes what it left,
// as a careful cairo caller does; elsewhere (PDF, logged contexts, shadows,
// pattern colours) the path's own fill and stroke draw it.
#include "appkit/BezierPath.h"

namespace ns {

class Color;
struct RGBA;

// Fills `path` in `fill`, then strokes it in `stroke` with `lineSettings`'
// width, caps, joins, miter limit, flatness and dash (as
// BezierPath::strokeWithLineSettingsOf does). The context's own colours and
// the port's settings are left as they were.
NS_EXPORT void FillThenStrokePath(const BezierPath& path, const BezierPath& lineSettings, const Color& fill,
                                  const Color& stroke);
// The same on plain pixels only, in colours the caller read once and keeps;
// false, with nothing drawn, on any other context.
NS_EXPORT bool FillThenStrokePlainPath(const BezierPath& path, const BezierPath& lineSettings, const RGBA& fill,
                                       const RGBA& stroke);

} // namespace ns
