/*
 * Turns points and drags on the first page into mouse events for the test's window, queued through
 * the harness or handed back for a direct call to a tool.
 */
#include "GraphicToolFixture.h"

using namespace ns;

Ref<Event> GraphicToolFixture::mouse(EventType type, Point pagePoint, unsigned flags, int clicks) const {
    return Event::mouseEvent(type, at(pagePoint), flags, window.get(), clicks);
}

void GraphicToolFixture::postDragAfterPress(Point from, Point to, unsigned flags, int steps) {
    for (int i = 1; i <= steps; ++i) {
        // With four steps this is 0.25, 0.5, 0.75 and 1, so the last drag is already at the end
        // point.
        float t = float(i) / float(steps);
        harness.postMouse(EventType::LeftMouseDragged, window.get(),
                          at({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}), flags);
    }
    harness.postMouse(EventType::LeftMouseUp, window.get(), at(to), flags);
}

void GraphicToolFixture::postDrag(Point from, Point to, unsigned flags, int steps, int clicks) {
    harness.postMouse(EventType::LeftMouseDown, window.get(), at(from), flags, clicks);
    postDragAfterPress(from, to, flags, steps);
}
