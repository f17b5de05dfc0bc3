/*
 * Gives a window an image of its frame's size, rounded up to whole pixels and at least 1 by 1:
 * 100.5 by 0 becomes 101 by 1.
 */
#include "appkit/display/HeadlessDisplay.h"

#include "appkit/GraphicsContext.h"
#include "appkit/Window.h"

#include <algorithm>
#include <cmath>

namespace ns {

Ref<GraphicsContext> HeadlessDisplay::makeContext(Window* window) {
    Rect frame = window->frame();
    int width = std::max(1, static_cast<int>(std::ceil(frame.size.width)));
    int height = std::max(1, static_cast<int>(std::ceil(frame.size.height)));
    return GraphicsContext::contextWithPixelSize(width, height);
}

} // namespace ns
