/*
 * Draws a style as a sample and supplies the pasteboard data and image for dragging it out. The
 * represented object is the single source for all of this: setObjectValue stores it, style() reads
 * it back, and drawing and dragging both start from style(). Drawing also notes the view it
 * happened in, which the drag image later uses to find its size.
 */
#include "QVStyleCell.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

using namespace ns;

NS_DEFINE_CLASS(QVStyleCell)

void QVStyleCell::describeClass(ClassBuilder<QVStyleCell>& b) {
    // An image asked for by the "representingImage" selector is the same one a drag shows.
    NS_METHODS(b, style)
        .method("representingImage", &QVStyleCell::styleDragImage)
        .method("expansionFrameWithFrame:inView:", &QVStyleCell::expansionFrameWithFrameInView);
}

// Nil when the represented object is missing or is not a style; drawing then takes the crossed box
// branch.
ZNRGraphicStyle* QVStyleCell::style() const { return dynamicCast<ZNRGraphicStyle>(representedObject()); }

void QVStyleCell::setObjectValue(Object* value) {
    KLTCustomBrowserCell::setObjectValue(value);
    // style() reads the represented object, not the value, so without this line a table column's
    // cell would go on showing an earlier style or none.
    setRepresentedObject(value);
}

Ref<Array> QVStyleCell::pasteboardTypes() const {
    return Array::withStrings({QuiveraEngineStylePasteboardType});
}

void QVStyleCell::setDataForDragPasteboard(Pasteboard* pasteboard) { ZNRWriteStyleToPasteboard(style(), pasteboard); }

Ref<Image> QVStyleDragImage(ZNRGraphicStyle* style, Size size) {
    Ref<Image> image = make<Image>(size);
    image->setFlipped(true);
    image->lockFocus();
    GraphicsContext::saveGraphicsState();
    // The whole image is cleared before the clip is set. In the opposite order the corners outside
    // the rounded rectangle would never be cleared.
    Color::clearColor()->set();
    RectFillUsingOperation({{0, 0}, size}, CompositeCopy);
    KLTBezierPath::clipRoundedRect({{0, 0}, size}, 2.0f);
    if (style) style->drawSampleInRect({{0, 0}, size});
    GraphicsContext::restoreGraphicsState();
    image->unlockFocus();
    return image;
}

Ref<Image> QVStyleCell::styleDragImage() const {
    Size size{50, 20};
    // The cell's own control comes first, then the view it last drew in. Only a matrix gives a
    // size: a style well yields its 44 x 28 cells, while a table leaves the 50 x 20 default.
    View* view = dynamicCast<View>(controlView());
    if (!view) view = lastView_.get();
    if (auto* matrix = dynamicCast<Matrix>(view)) size = matrix->cellSize();
    return QVStyleDragImage(style(), size);
}

Ref<Image> QVStyleCell::draggedImageWithFrame(Rect) { return styleDragImage(); }

void QVStyleCell::drawInteriorWithFrame(Rect frame, View* view) {
    // Held weakly, so a cell does not keep a closed pane's view alive.
    lastView_ = view;
    GraphicsContext::saveGraphicsState();
    // Keeps the sample and the cross's line ends inside the cell; the saved graphics state brings
    // the old clip back at the end.
    BezierPath::bezierPathWithRect(frame)->addClip();
    Color::whiteColor()->set();
    RectFill(frame);
    // A light triangle under the sample, so that white and clear styles show.
    Ref<BezierPath> triangle = BezierPath::bezierPath();
    // For a frame of 50 x 20 at the origin the corners are (0, 0), (50, 20) and (0, 20), the half
    // below the diagonal in a flipped view.
    triangle->moveToPoint(frame.origin);
    triangle->lineToPoint({frame.origin.x + frame.size.width, frame.origin.y + frame.size.height});
    triangle->lineToPoint({frame.origin.x, frame.origin.y + frame.size.height});
    triangle->closePath();
    ZNRGraphicFillStyle::fillStyleWithColor(QVAppearanceSwatchCell::contrastColor())->drawPath(triangle.get());
    if (ZNRGraphicStyle* s = style()) {
        s->drawSampleInRect(frame);
    } else {
        // Paints over the white ground and the triangle, so that the cross stands on the plain
        // control colour.
        Color::controlBackgroundColor()->set();
        RectFill(frame);
        Color::blackColor()->set();
        Ref<BezierPath> cross = BezierPath::bezierPath();
        cross->setLineWidth(1.0f);
        cross->moveToPoint(frame.origin);
        cross->lineToPoint({frame.origin.x + frame.size.width, frame.origin.y + frame.size.height});
        cross->moveToPoint({frame.origin.x, frame.origin.y + frame.size.height});
        cross->lineToPoint({frame.origin.x + frame.size.width, frame.origin.y});
        cross->stroke();
    }
    GraphicsContext::restoreGraphicsState();
}
