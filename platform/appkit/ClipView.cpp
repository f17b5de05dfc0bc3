#include "appkit/ClipView.h"

#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ScrollView.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(ClipView, "NSClipView")

void ClipView::describeClass(ClassBuilder<ClipView>& b) {
    NS_METHODS(b, documentRect, documentVisibleRect, scrollToPoint, constrainScrollPoint, viewFrameChanged,
               viewBoundsChanged)
        .property("documentView", &ClipView::documentView, &ClipView::setDocumentView)
        .property("backgroundColor", &ClipView::backgroundColor, &ClipView::setBackgroundColor)
        .property("drawsBackground", &ClipView::drawsBackground, &ClipView::setDrawsBackground)
        .property("documentCursor", &ClipView::documentCursor, &ClipView::setDocumentCursor)
        .property("copiesOnScroll", &ClipView::copiesOnScroll, &ClipView::setCopiesOnScroll);
}

ClipView::ClipView(Rect frame) : View(frame), backgroundColor_(Color::controlBackgroundColor()) {}

ClipView::~ClipView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void ClipView::setDocumentView(View* view) {
    View* old = documentView();
    if (old == view) return;
    Ref<View> keep(view);
    auto* center = NotificationCenter::defaultCenter();
    if (old) {
        center->removeObserver(this, "", old);
        old->removeFromSuperview();
    }
    documentView_ = view;
    if (view) {
        addSubview(view);
        center->addObserver(this, SEL("viewFrameChanged:"), NSViewFrameDidChangeNotification, view);
        center->addObserver(this, SEL("viewBoundsChanged:"), NSViewBoundsDidChangeNotification, view);
        // A new document is shown from its start: the top for a flipped one, else the bottom.
        setBoundsOrigin(constrainScrollPoint(documentRect().origin));
    }
    tellScrollView();
    if (window()) window()->invalidateCursorRectsForView(this);
}

Rect ClipView::documentRect() const {
    View* doc = documentView();
    return doc ? doc->frame() : bounds();
}

Rect ClipView::documentVisibleRect() const {
    View* doc = documentView();
    if (!doc) return {};
    return IntersectionRect(doc->convertRectFromView(bounds(), this), doc->bounds());
}

Point ClipView::constrainScrollPoint(Point point) const {
    Rect doc = documentRect();
    Size size = bounds().size;
    float maxX = std::max(MinX(doc), MaxX(doc) - size.width);
    float maxY = std::max(MinY(doc), MaxY(doc) - size.height);
    return {std::clamp(point.x, MinX(doc), maxX), std::clamp(point.y, MinY(doc), maxY)};
}

void ClipView::scrollToPoint(Point point) {
    Point origin = constrainScrollPoint(point);
    if (origin == bounds().origin) return;
    setBoundsOrigin(origin);
    tellScrollView();
}

bool ClipView::scrollRectToVisible(Rect rect) {
    Rect visible = bounds();
    Point origin = visible.origin;
    // Move the least distance that shows the rectangle; one too large shows its start.
    if (MaxX(rect) > MaxX(visible)) origin.x = MaxX(rect) - visible.size.width;
    if (MinX(rect) < origin.x) origin.x = MinX(rect);
    if (MaxY(rect) > MaxY(visible)) origin.y = MaxY(rect) - visible.size.height;
    if (MinY(rect) < origin.y) origin.y = MinY(rect);
    origin = constrainScrollPoint(origin);
    if (origin == visible.origin) return false;
    scrollToPoint(origin);
    return true;
}

bool ClipView::autoscroll(Event* event) {
    if (!event || !documentView()) return false;
    Point p = convertPointFromView(event->locationInWindow(), nullptr);
    Rect visible = bounds();
    Point origin = visible.origin;
    if (p.x < MinX(visible)) origin.x -= MinX(visible) - p.x;
    else if (p.x > MaxX(visible)) origin.x += p.x - MaxX(visible);
    if (p.y < MinY(visible)) origin.y -= MinY(visible) - p.y;
    else if (p.y > MaxY(visible)) origin.y += p.y - MaxY(visible);
    origin = constrainScrollPoint(origin);
    if (origin == visible.origin) return false;
    scrollToPoint(origin);
    return true;
}

void ClipView::viewFrameChanged(Object*) {
    Point origin = constrainScrollPoint(bounds().origin);
    if (origin != bounds().origin) setBoundsOrigin(origin);
    tellScrollView();
}

void ClipView::viewBoundsChanged(Object*) { tellScrollView(); }

void ClipView::setFrame(Rect frame) {
    View::setFrame(frame);
    Point origin = constrainScrollPoint(bounds().origin);
    if (origin != bounds().origin) setBoundsOrigin(origin);
}

void ClipView::tellScrollView() {
    if (auto* scrollView = dynamicCast<ScrollView>(superview())) scrollView->reflectScrolledClipView(this);
}

void ClipView::setBackgroundColor(Color* color) {
    backgroundColor_ = Ref<Color>(color);
    setNeedsDisplay(true);
}

void ClipView::setDrawsBackground(bool flag) {
    drawsBackground_ = flag;
    setNeedsDisplay(true);
}

void ClipView::setDocumentCursor(Cursor* cursor) {
    documentCursor_ = Ref<Cursor>(cursor);
    if (window()) window()->invalidateCursorRectsForView(this);
}

bool ClipView::isFlipped() const {
    View* doc = documentView();
    return doc && doc->isFlipped();
}

void ClipView::drawRect(Rect rect) {
    if (!drawsBackground_ || !backgroundColor_) return;
    backgroundColor_->setFill();
    RectFill(rect);
}

void ClipView::resetCursorRects() {
    if (documentCursor_) addCursorRect(visibleRect(), documentCursor_.get());
}

} // namespace ns
