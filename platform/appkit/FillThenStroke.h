#pragma once
// A shape filled, then outlined along the same path, with the path built
// once: on plain pixels (GraphicsContext::drawsPlainShapes) the fill leaves
// the path in the port and the stroke strokes what it left, as a careful
// cairo caller does; elsewhere (PDF, logged contexts, shadows, patterns) the
// path's own fill and stroke draw it.
#include "appkit/BezierPath.h"

namespace ns {

// Fills `path` in the current context's fill colour, then strokes it in its
// stroke colour with `lineSettings`' width, caps, joins, miter limit,
// flatness and dash (as BezierPath::strokeWithLineSettingsOf does).
NS_EXPORT void FillThenStrokePath(const BezierPath& path, const BezierPath& lineSettings);

} // namespace ns
