#pragma once
// Converts between the windowing layer's global coordinates (points, origin
// at the bottom left of the first screen, y up) and the display's (device
// pixels, origin at the top left of the whole desktop, y down).
#include "foundation/values/Geometry.h"

namespace ns {

struct NS_EXPORT ScreenCoordinates {
    // The first screen's rectangle in display pixels (top-left origin).
    Rect primaryScreen{0, 0, 1440, 900};
    // Device pixels per point.
    float scale = 1;

    Rect toDisplay(Rect global) const;
    Rect fromDisplay(Rect display) const;
    // A point inside a window of `contentHeight` points: display pixels from
    // its top left to points from its bottom left, and back.
    Point windowPointFromDisplay(Point display, float contentHeight) const;
};

} // namespace ns
