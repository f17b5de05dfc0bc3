/*
 * Paints a rounded panel into a see-through window and lets its edge move that window. Drawing
 * builds the outline on first use, and the mouse handler hit-tests that same path, so a press
 * before the first drawing does nothing. Both change the path's line width, so each sets the width
 * it needs just before using it.
 */
#include "QuiveraUI/styles/controls/KLTPopUpWindowContentView.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTPopUpWindowContentView)

using namespace ns;

void KLTPopUpWindowContentView::describeClass(ClassBuilder<KLTPopUpWindowContentView>& b) {
    NS_METHODS(b, drawRect, mouseDown);
}

void KLTPopUpWindowContentView::drawRect(Rect rect) {
    if (!path_) {
        path_ = KLTBezierPath::bezierPath();
        lastBounds_ = Rect{};
    }
    // The window is not opaque: what the outline leaves out stays see-through.
    Color::clearColor()->set();
    RectFill(rect);

    Rect bounds = this->bounds();
    if (bounds != lastBounds_) {
        path_->removeAllPoints();
        Rect inside = InsetRect(bounds, 1.0f, 1.0f);
        // Half the shorter side, capped at 8 and rounded down: bounds of 100 by 12 leave 98 by 10
        // inside, so the radius is 5, while 100 by 40 would give 19 and is held to 8.
        float radius = std::floor(std::min(std::min(inside.size.width, inside.size.height) * 0.5f, 8.0f));
        path_->appendBezierPathWithRoundedRectangle(inside, radius);
        lastBounds_ = bounds;
    }
    Window* window = this->window();
    Ref<Color> background = window && window->backgroundColor() ? Ref<Color>(window->backgroundColor())
                                                                : Color::windowBackgroundColor();
    background->setFill();
    path_->fill();

    // The clip drops the outer half of the 4-point stroke, leaving 2 points inside the outline. It
    // must be undone before the white stroke, which lies 1 point to either side of the edge.
    GraphicsContext::saveGraphicsState();
    path_->addClip();
    path_->setLineWidth(4.0f);
    Color::windowFrameColor()->setStroke();
    path_->stroke();
    GraphicsContext::restoreGraphicsState();

    path_->setLineWidth(2.0f);
    Color::whiteColor()->setStroke();
    path_->stroke();
}

void KLTPopUpWindowContentView::mouseDown(Event* event) {
    Window* window = this->window();
    if (!window || !path_) return;
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    // Drawing leaves the width at 2, so it is set again here to make the band reach 2 points to
    // either side of the outline.
    path_->setLineWidth(dragBandWidth);
    if (!path_->strokeContainsPoint(point)) return;

    Ref<Window> keep(window);
    Rect startFrame = window->frame();
    Point startPoint = window->convertBaseToScreen(event->locationInWindow());
    Cursor::closedHandCursor()->push();
    MouseTracker()
        .onDrag([&](Event* drag) {
            // Offsets are taken in screen coordinates from the start of the drag, because the
            // window moves under the pointer. From origin (100, 100), a pointer going from (300,
            // 300) to (310, 295) gives (110, 95).
            Point now = window->convertBaseToScreen(drag->locationInWindow());
            window->setFrameOrigin(
                {startFrame.origin.x + (now.x - startPoint.x), startFrame.origin.y + (now.y - startPoint.y)});
            return true;
        })
        .track();
    Cursor::popCursor();
}
