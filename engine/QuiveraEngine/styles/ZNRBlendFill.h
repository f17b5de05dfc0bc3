#pragma once
// What the blend styles share: the default blend, and filling a path (by a
// winding rule) with a blend or, when highlighting, with one colour.
#include "foundation/runtime/Object.h"

#include <functional>

class KLTSimpleBlend;
namespace ns {
class BezierPath;
class Color;
} // namespace ns

// White at 0 to black at 1, in a horizontal blend.
NS_EXPORT ns::Ref<KLTSimpleBlend> ZNRDefaultStyleBlend();
// Fills `path` with `ink` when given, else calls `drawBlend` with the path
// (its winding rule set) to draw the blend across its bounds.
NS_EXPORT void ZNRFillPathWithBlend(const ns::BezierPath* path, int windingRule, ns::Color* ink,
                          const std::function<void(const ns::BezierPath*)>& drawBlend);
