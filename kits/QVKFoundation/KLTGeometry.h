#pragma once
// Geometry constants of the base frameworks.
#include "foundation/values/Geometry.h"

// The size of one unit square (1 x 1): the scale of a view at 100 %, the
// spacing of cells that just touch.
inline constexpr ns::Size KLTUnitSize{1.0f, 1.0f};
