/*
 * Draws one row of a browser column: an optional image, the title and, for a branch, an arrow on
 * the right. It also keeps the leaf flag, which decides whether the arrow is drawn, and the loaded
 * flag. Drawing works on a rectangle that shrinks as the image and the arrow take their room, and
 * the title gets what is left.
 */
#include "appkit/BrowserCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(BrowserCell, "NSBrowserCell")

void BrowserCell::describeClass(ClassBuilder<BrowserCell>& b) {
    NS_METHODS(b, set, reset)
        .property("leaf", &BrowserCell::isLeaf, &BrowserCell::setLeaf)
        .property("loaded", &BrowserCell::isLoaded, &BrowserCell::setLoaded)
        .property("alternateImage", &BrowserCell::alternateImage, &BrowserCell::setAlternateImage);
}

// Changes highlight and loaded state together, as reset does in the other direction.
void BrowserCell::set() {
    setHighlighted(true);
    loaded_ = true;
}

void BrowserCell::reset() {
    setHighlighted(false);
    loaded_ = false;
}

// A square at the right edge, 2 points in and centred vertically. For a 100 by 17 frame at the
// origin the side is 14, x is 84 and y is 1.5.
Rect BrowserCell::branchArrowRect(Rect frame) {
    float side = std::min(frame.size.height, 14.0f);
    return {{MaxX(frame) - side - 2, MidY(frame) - side / 2}, {side, side}};
}

void BrowserCell::drawInteriorWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    if (isHighlighted()) {
        // Painted first, as the image, arrow and title go on top of it.
        highlightColorWithFrame(frame, view)->setFill();
        RectFillUsingOperation(frame, CompositeSourceOver);
    }
    Rect rest = InsetRect(frame, 2, 0);
    Image* shown = isHighlighted() && alternateImage_ ? alternateImage_.get() : image();
    if (shown) {
        // The image is drawn in a square no taller than the row; an image without a height takes
        // the row's.
        float side = std::min(rest.size.height, shown->size().height > 0 ? shown->size().height : rest.size.height);
        shown->drawInRect({{rest.origin.x, MidY(rest) - side / 2}, {side, side}}, ZeroRect, CompositeSourceOver,
                          isEnabled() ? 1.0f : 0.5f);
        rest.origin.x += side + 3;
        rest.size.width -= side + 3;
    }
    if (!leaf_) {
        Rect arrow = branchArrowRect(frame);
        // The title ends where the arrow begins, and its width stops at zero in narrow cells.
        rest.size.width = std::max(0.0f, arrow.origin.x - rest.origin.x);
        // Pointing right, to the column it opens.
        float cx = MidX(arrow), cy = MidY(arrow), r = arrow.size.width / 4;
        auto triangle = BezierPath::bezierPath();
        triangle->moveToPoint({cx - r / 2, cy - r});
        triangle->lineToPoint({cx + r, cy});
        triangle->lineToPoint({cx - r / 2, cy + r});
        triangle->closePath();
        (isHighlighted() ? Color::whiteColor() : Color::controlDarkShadowColor())->setFill();
        triangle->fill();
    }
    drawTitle(titleRectForBounds(rest));
}

} // namespace ns
