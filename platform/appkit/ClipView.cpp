#include "appkit/ClipView.h"

#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ScaledPreview.h"
#include "appkit/ScrollView.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ns {

namespace {

bool isWholeDevicePixel(double value) { return std::abs(value - std::round(value)) < 1e-3; }

// The parts of `shown` outside `kept` (same coordinates), where `kept` is
// `shown` moved by less than its size: a band across and one beside.
std::vector<Rect> uncoveredByMovedPixels(Rect shown, Rect kept) {
    const Rect both = IntersectionRect(shown, kept);
    if (IsEmptyRect(both)) return {shown};
    std::vector<Rect> strips;
    if (MinY(shown) < MinY(both)) strips.push_back({shown.origin, {shown.size.width, MinY(both) - MinY(shown)}});
    if (MaxY(both) < MaxY(shown)) strips.push_back({{MinX(shown), MaxY(both)}, {shown.size.width, MaxY(shown) - MaxY(both)}});
    if (MinX(shown) < MinX(both)) strips.push_back({{MinX(shown), MinY(both)}, {MinX(both) - MinX(shown), both.size.height}});
    if (MaxX(both) < MaxX(shown)) strips.push_back({{MaxX(both), MinY(both)}, {MaxX(shown) - MaxX(both), both.size.height}});
    return strips;
}

bool descendantsNeedDisplay(const View* view) {
    for (const Ref<View>& sub : view->subviews())
        if (sub->needsDisplay() || descendantsNeedDisplay(sub.get())) return true;
    return false;
}

void clearNeedsDisplayOfTree(View* view) {
    view->setNeedsDisplay(false);
    for (const Ref<View>& sub : view->subviews()) clearNeedsDisplayOfTree(sub.get());
}

// The window's image under the clip view, when it is one the pixels can be
// moved in.
cairo_surface_t* movablePixelsOf(cairo_t* cr) {
    cairo_surface_t* surface = cr ? cairo_get_target(cr) : nullptr;
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24 ? surface : nullptr;
}

// Scrolls `clip` to `origin` moving the pixels the window already shows of
// it, so that only the strip coming into view is drawn. Where the pixels
// cannot be moved whole (no image to move them in, a turned view, a step of
// part of a device pixel or as long as the view, an area off the pixel
// grid) the clip view is drawn again whole, as a plain change of its bounds.
void scrollMovingDrawnPixels(ClipView* clip, Point origin) {
    Window* w = clip->window();
    const Rect before = clip->visibleRect();
    const Point oldOrigin = clip->bounds().origin;
    if (!w || IsEmptyRect(before) || !clip->lockFocusIfCanDraw()) {
        clip->setBoundsOrigin(origin);
        return;
    }
    cairo_t* cr = GraphicsContext::currentContext()->portKeepingState();
    cairo_surface_t* surface = movablePixelsOf(cr);
    cairo_matrix_t m{};
    double x0 = MinX(before), y0 = MinY(before), x1 = MaxX(before), y1 = MaxY(before);
    double fromX = oldOrigin.x, fromY = oldOrigin.y;
    if (surface) {
        cairo_get_matrix(cr, &m);
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        cairo_user_to_device(cr, &fromX, &fromY);
    }
    clip->unlockFocus();
    // What waited to be drawn stays in the view's coordinates, which the
    // scroll does not change.
    const std::vector<Rect> waiting = clip->invalidRects();
    clip->setBoundsOrigin(origin);
    if (!surface || !clip->lockFocusIfCanDraw()) return;
    double toX = oldOrigin.x, toY = oldOrigin.y;
    cairo_user_to_device(GraphicsContext::currentContext()->portKeepingState(), &toX, &toY);
    clip->unlockFocus();

    const double dx = toX - fromX, dy = toY - fromY;
    const double left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    if (m.xy != 0 || m.yx != 0 || !isWholeDevicePixel(dx) || !isWholeDevicePixel(dy) || !isWholeDevicePixel(left) ||
        !isWholeDevicePixel(top) || !isWholeDevicePixel(right) || !isWholeDevicePixel(bottom) ||
        std::abs(dx) >= right - left || std::abs(dy) >= bottom - top || left < 0 || top < 0 || right > width ||
        bottom > height)
        return;

    // The rows that stay in view move within the image, in an order that
    // reads each row before it is written over.
    const int stepX = int(std::lround(dx)), stepY = int(std::lround(dy));
    const int areaLeft = int(std::lround(left)), areaTop = int(std::lround(top));
    const int areaRight = int(std::lround(right)), areaBottom = int(std::lround(bottom));
    const int copyLeft = std::max(areaLeft, areaLeft + stepX), copyRight = std::min(areaRight, areaRight + stepX);
    const int copyTop = std::max(areaTop, areaTop + stepY), copyBottom = std::min(areaBottom, areaBottom + stepY);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    const std::size_t rowBytes = static_cast<std::size_t>(copyRight - copyLeft) * 4;
    auto moveRow = [&](int y) {
        std::memmove(data + std::size_t(y) * stride + std::size_t(copyLeft) * 4,
                     data + std::size_t(y - stepY) * stride + std::size_t(copyLeft - stepX) * 4, rowBytes);
    };
    if (stepY > 0)
        for (int y = copyBottom - 1; y >= copyTop; --y) moveRow(y);
    else
        for (int y = copyTop; y < copyBottom; ++y) moveRow(y);
    cairo_surface_mark_dirty_rectangle(surface, areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop);

    const Rect after = clip->visibleRect();
    clip->setNeedsDisplay(false);
    for (const Rect& rect : waiting) clip->setNeedsDisplayInRect(rect);
    for (const Rect& strip : uncoveredByMovedPixels(after, before)) clip->setNeedsDisplayInRect(strip);
    // The moved pixels go to the screen with the strip.
    w->noteDrawn(clip->convertRectToView(after, nullptr));
}

} // namespace

NS_DEFINE_CLASS_NAMED(ClipView, "NSClipView")

void ClipView::describeClass(ClassBuilder<ClipView>& b) {
    NS_METHODS(b, documentRect, documentVisibleRect, scrollToPoint, constrainScrollPoint, viewFrameChanged,
               viewBoundsChanged)
        NS_PROPERTIES((documentView, setDocumentView), (backgroundColor, setBackgroundColor),
                      (drawsBackground, setDrawsBackground), (documentCursor, setDocumentCursor),
                      (copiesOnScroll, setCopiesOnScroll));
}

ClipView::ClipView(Rect frame) : View(frame), backgroundColor_(Color::controlBackgroundColor()) {}

ClipView::~ClipView() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (exactDrawingTimer_) exactDrawingTimer_->invalidate();
}

void ClipView::setDocumentView(View* view) {
    View* old = documentView();
    if (old == view) return;
    drawExactly();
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
    // Scaled pixels waiting to be shown are placed by the new bounds; shown
    // ones are not moved but drawn again exactly.
    if (scaledPreview_ && scaledPreviewShown_) drawExactly();
    if (copiesOnScroll_ && !scaledPreview_) scrollMovingDrawnPixels(this, origin);
    else setBoundsOrigin(origin);
    tellScrollView();
}

// ---- Scaled pixels while the document changes scale -------------------------

void ClipView::showScaledUntilRedrawn() {
    View* document = documentView();
    if (!document || !canDraw()) return;
    if (!scaledPreview_) {
        // What waits to be drawn is drawn first, so that the pixels kept are
        // the document's as it is.
        displayIfNeeded();
        scaledPreview_ = ScaledPreview::capture(this, document);
        if (!scaledPreview_) return;
    }
    scaledPreviewShown_ = false;
    setNeedsDisplayInRect(visibleRect());
    if (exactDrawingTimer_) exactDrawingTimer_->invalidate();
    Weak<ClipView> weak(this);
    exactDrawingTimer_ = Timer::scheduledTimer(exactDrawingDelay, false, [weak](Timer*) {
        if (Ref<ClipView> clip = weak.strong()) clip->drawExactly();
    });
}

void ClipView::drawExactly() {
    if (exactDrawingTimer_) std::exchange(exactDrawingTimer_, nullptr)->invalidate();
    if (!scaledPreview_) return;
    scaledPreview_.reset();
    scaledPreviewShown_ = false;
    setNeedsDisplayInRect(visibleRect());
}

bool ClipView::paintScaledPreview() {
    // Pixels that would cover little of the area (a zoom that jumps to
    // another part of the document) would show mostly background: the
    // exact drawing is better at once.
    if (!documentView() || scaledPreview_->coverage(this, documentView()) < minimumScaledCoverage) return false;
    if (!lockFocusIfCanDraw()) return false;
    Window* w = window();
    Ref<Color> background = drawsBackground_ && backgroundColor_ ? backgroundColor_ : Ref<Color>(w->backgroundColor());
    if (!background) background = Color::windowBackgroundColor();
    const Rect painted = scaledPreview_->paint(this, documentView(), background.get());
    unlockFocus();
    w->noteDrawn(painted);
    clearNeedsDisplayOfTree(this);
    scaledPreviewShown_ = true;
    return true;
}

bool ClipView::displaysStandIn(const std::vector<Rect>& rects) {
    if (!scaledPreview_) return false;
    if (!scaledPreviewShown_ && paintScaledPreview()) return true;
    if (scaledPreviewShown_ && rects.empty() && !descendantsNeedDisplay(this)) return true;
    // Anything else to draw here ends the scaled pixels: a part drawn exactly
    // beside them would show two scales at once.
    drawExactly();
    displayRect(visibleRect());
    return true;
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
