/*
 * Keeps a document smaller than its clip view centred. centerOrigin works out the centred origin,
 * constrainScrollPoint applies it to requested scroll points, and centerDocument applies it after
 * changes of frame, bounds, rotation or scale.
 */
#include "QuiveraUI/documents/window/QVDocumentClipView.h"

#include "appkit/ScrollView.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

using namespace ns;

NS_DEFINE_CLASS(QVDocumentClipView)

void QVDocumentClipView::describeClass(ClassBuilder<QVDocumentClipView>& b) {
    NS_METHODS(b, centerOrigin, centerDocument, constrainScrollPoint, viewFrameChanged, viewBoundsChanged,
               setBoundsRotation, scaleUnitSquareToSize);
}

Point QVDocumentClipView::centerOrigin() const {
    View* document = documentView();
    Size doc = document ? document->frame().size : Size{};
    if (doc.width == 0 && doc.height == 0) return {};
    Size clip = bounds().size;
    // Margins under 2 points would only shift the page by a fraction; keep its edge at ours.
    auto axis = [](float clipLength, float docLength) {
        // The origin is negative because the margin lies before the document's start: a clip of
        // 500 and a document of 301 leave 199, giving -99.
        float spare = clipLength - docLength;
        return spare >= 2.0f ? -std::floor(spare * 0.5f) : 0.0f;
    };
    return {axis(clip.width, doc.width), axis(clip.height, doc.height)};
}

void QVDocumentClipView::centerDocument() {
    Point c = centerOrigin();
    Point b = bounds().origin;
    bool scrolledX = b.x > 0.001f, scrolledY = b.y > 0.001f;
    // Scrolled on both axes with no margin on either: the scroll point stays as it is.
    if (scrolledX && scrolledY && c.x >= 0 && c.y >= 0) return;
    Point target{scrolledX ? std::floor(b.x) : c.x, scrolledY ? std::floor(b.y) : c.y};
    // Lets repeated calls settle: (40.6, 0) with a vertical margin of 100 scrolls to (40, -100),
    // and the next pass stops here.
    if (target == b) return;
    if (auto* scrollView = dynamicCast<ScrollView>(superview()))
        scrollView->scrollClipViewToPoint(this, target);
    else
        scrollToPoint(target);
}

Point QVDocumentClipView::constrainScrollPoint(Point point) const {
    // The platform's rule, not the base class's own centring: ours centres on whole points.
    Point p = ClipView::constrainScrollPoint(point);
    // A zero marks the start of an axis, so (0, 120) with a centre of (-50, 0) becomes (-50, 120).
    if (p.x != 0 && p.y != 0) return p;
    Point c = centerOrigin();
    return {p.x == 0 ? c.x : p.x, p.y == 0 ? c.y : p.y};
}

void QVDocumentClipView::viewFrameChanged(Object* notification) {
    KLTCustomClipView::viewFrameChanged(notification);
    centerDocument();
}

void QVDocumentClipView::viewBoundsChanged(Object* notification) {
    KLTCustomClipView::viewBoundsChanged(notification);
    centerDocument();
}

void QVDocumentClipView::setFrame(Rect rect) {
    // Compared before the base call, which replaces the old frame.
    bool resized = rect.size != frame().size;
    KLTCustomClipView::setFrame(rect);
    // Moving the clip view leaves the scroll point alone; a new size re-centres.
    if (resized) centerDocument();
}

void QVDocumentClipView::setBoundsRotation(float degrees) {
    KLTCustomClipView::setBoundsRotation(degrees);
    centerDocument();
}

void QVDocumentClipView::scaleUnitSquareToSize(Size size) {
    // Must come first, as centring reads the bounds size that scaling changes.
    KLTCustomClipView::scaleUnitSquareToSize(size);
    centerDocument();
}
