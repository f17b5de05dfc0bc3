#pragma once
#include "foundation/runtime/Export.h"

// The blur of drawn shadows: three box-blur passes in each direction over an
// alpha-only (A8) cairo surface, which come within a few percent of a Gaussian
// of standard deviation blurRadius / 2 (how the platform's shadows looked).
typedef struct _cairo_surface cairo_surface_t;

namespace ns {

NS_EXPORT void boxBlurAlpha(cairo_surface_t* alphaSurface, float blurRadius);

} // namespace ns
