/*
 * Scales between points and pixels and flips y, about the first screen's bottom edge for
 * rectangles and about the content height for points in a window.
 */
#include "appkit/display/ScreenCoordinates.h"

namespace ns {

// With the first screen at 0, 0, 1440 x 900 and scale 2, {10, 20, 100, 50} becomes {20, 760, 200,
// 100}; `fromDisplay` undoes it.
Rect ScreenCoordinates::toDisplay(Rect global) const {
    float bottom = primaryScreen.origin.y + primaryScreen.size.height;
    return MakeRect(primaryScreen.origin.x + global.origin.x * scale,
                    bottom - (global.origin.y + global.size.height) * scale, global.size.width * scale,
                    global.size.height * scale);
}

Rect ScreenCoordinates::fromDisplay(Rect display) const {
    float bottom = primaryScreen.origin.y + primaryScreen.size.height;
    return MakeRect((display.origin.x - primaryScreen.origin.x) / scale,
                    (bottom - display.origin.y - display.size.height) / scale, display.size.width / scale,
                    display.size.height / scale);
}

Point ScreenCoordinates::windowPointFromDisplay(Point display, float contentHeight) const {
    return MakePoint(display.x / scale, contentHeight - display.y / scale);
}

} // namespace ns
