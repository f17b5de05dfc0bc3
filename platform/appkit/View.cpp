/*
 * Implements the view tree: conversion between nested coordinate systems, adding and removing
 * subviews, hit testing, drawing, cursor and tool tip areas, and resizing along with the
 * superview. Each view can build a transform to its superview, and a chain of these leads to the
 * base space through which conversions go. Changes collect dirty rectangles in the views and flag
 * the window; displayIfNeeded then walks down the tree, and a marked view draws itself before the
 * subviews that lie over it. Moves in the tree tell the views before and after, so the order of
 * the steps there matters.
 */
#include "appkit/View.h"

#include "appkit/AffineTransform.h"
#include "appkit/Alert.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PrintOperation.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayBackend.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ProcessReset.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace ns {

NS_DEFINE_CLASS_NAMED(View, "NSView")

NS_DEFINE_STRINGS(NSViewFrameDidChangeNotification, NSViewBoundsDidChangeNotification);

namespace {

// The link is weak, so a focus that is still open does not keep its view alive.
struct FocusEntry {
    Weak<View> view;
};

// Shared by all views: focusOn and displayRectIgnoringOpacityInContext push, and the top entry is
// what focusView answers. Being a local static, the stack is built on first use and does not
// depend on the order in which files are initialised.
std::vector<FocusEntry>& focusStack() {
    static std::vector<FocusEntry> stack;
    return stack;
}

// The constant exists only so that its lambda runs at load time and registers the reset.
[[maybe_unused]] const bool viewResetRegistered = [] {
    addProcessReset([] {
        focusStack().clear();
    });
    return true;
}();

} // namespace

// Publishes the methods by selector. Entries spelled out with method need something the plain
// lists do not give, such as addSubview:, where the cast picks the overload with one argument.
void View::describeClass(ClassBuilder<View>& b) {
    NS_METHODS(b, setFrameOrigin, setFrameSize, setBoundsOrigin, setBoundsSize, rotateByAngle,
               scaleUnitSquareToSize, translateOriginToPoint, isFlipped, superview, window,
               removeFromSuperview, isDescendantOf, ancestorSharedWithView, enclosingScrollView, viewWillMoveToSuperview,
               viewDidMoveToSuperview, viewWillMoveToWindow, viewDidMoveToWindow, didAddSubview, willRemoveSubview,
               tag, viewWithTag, visibleRect, hitTest, needsPanelToBecomeKey,
               shouldDelayWindowOrderingForEvent, scrollRectToVisible, autoscroll, needsDisplay, setNeedsDisplay,
               setNeedsDisplayInRect, needsToDrawRect, isOpaque, display, displayRect, displayIfNeeded, lockFocusIfCanDraw,
               lockFocus, unlockFocus, focusView, canDraw, print, discardCursorRects, removeToolTip,
               removeAllToolTips, unregisterDraggedTypes, resizeSubviewsWithOldSize, resizeWithOldSuperviewSize,
               isHiddenOrHasHiddenAncestor)
        .method("subviews", &View::subviewsCopy)
        .method("addSubview:", static_cast<void (View::*)(View*)>(&View::addSubview))
        .method("addSubview:positioned:relativeTo:", &View::addSubviewPositioned)
        .method("replaceSubview:with:", &View::replaceSubview)
        .method("convertPoint:fromView:", &View::convertPointFromView)
        .method("convertPoint:toView:", &View::convertPointToView)
        .method("convertSize:fromView:", &View::convertSizeFromView)
        .method("convertSize:toView:", &View::convertSizeToView)
        .method("convertRect:fromView:", &View::convertRectFromView)
        .method("convertRect:toView:", &View::convertRectToView)
        .method("mouse:inRect:", &View::mouseInRect)
        .method("addCursorRect:cursor:", &View::addCursorRect)
        .method("removeCursorRect:cursor:", &View::removeCursorRect)
        .method("addToolTipRect:owner:userData:", &View::addToolTipRect)
        .method("registerForDraggedTypes:", &View::registerForDraggedTypesArray)
        // The platform passes a range pointer; through the table the range is the answer (nil: not known).
        .method(
            "knowsPageRange:", +[](View* view, Object*) { return view->knowsPageRange(); })
        NS_MEMBERS(rectForPage, beginDocument, endDocument)
        .method("beginPageInRect:atPlacement:", &View::beginPageInRect)
        .method("displayRectIgnoringOpacity:inContext:", &View::displayRectIgnoringOpacityInContext)
        NS_PROPERTIES((frame, setFrame), (bounds, setBounds), (boundsRotation, setBoundsRotation),
                      (isHidden, setHidden), (toolTip, setToolTip), (autoresizingMask, setAutoresizingMask),
                      (autoresizesSubviews, setAutoresizesSubviews),
                      (postsFrameChangedNotifications, setPostsFrameChangedNotifications),
                      (postsBoundsChangedNotifications, setPostsBoundsChangedNotifications));
    b.method("setHidden:", &View::setHidden);
}

View::View(Rect frame) : frame_(frame), bounds_{{0, 0}, frame.size} {}

// Others may still hold references to the subviews, so their links back to this view are cleared
// before it goes.
View::~View() {
    for (const Ref<View>& view : subviews_) {
        view->superview_ = nullptr;
        view->setNextResponder(nullptr);
    }
}

// ---- Geometry ---------------------------------------------------------------

Point View::Transform::apply(Point p) const {
    // The sums run in double and are narrowed to float only here, so long chains of transforms
    // lose little precision.
    return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
}

// This transform is applied first and n second, and the order matters: moving by 10 and then
// scaling by 2 takes x = 1 to 22, while scaling first would give 12.
View::Transform View::Transform::then(const Transform& n) const {
    return {a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c, c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx,
            tx * n.b + ty * n.d + n.ty};
}

View::Transform View::Transform::inverted() const {
    double det = a * d - b * c;
    // A transform that flattens the plane, as a zero scale does, has no inverse; the default one
    // is answered instead of dividing by zero.
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

// Maps bounds coordinates to the superview's in a fixed order: bounds origin to zero, rotation,
// scale, flip, frame origin. Without rotation or flip, a bounds origin of (10, 0), a scale of 2
// and a frame origin of (100, 50) take the local point (15, 0) to (110, 50).
View::Transform View::toSuperview() const {
    Transform t{1, 0, 0, 1, -bounds_.origin.x, -bounds_.origin.y};
    if (boundsRotation_ != 0) {
        double r = boundsRotation_ * std::numbers::pi / 180.0;
        t = t.then({std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0});
    }
    t = t.then({scale_.width, 0, 0, scale_.height, 0, 0});
    bool superFlipped = superview() && superview()->isFlipped();
    // A flip is needed only where the two views disagree about the direction of y. In a frame 40
    // high, local 0 becomes 40 before the frame's origin is added. Without a superview, the space
    // above counts as unflipped.
    if (isFlipped() != superFlipped) t = t.then({1, 0, 0, -1, 0, frame_.size.height});
    return t.then({1, 0, 0, 1, frame_.origin.x, frame_.origin.y});
}

// Appends the step of each superview in turn. No window is needed: for a loose tree the result is
// the space around its topmost view.
View::Transform View::toBase() const {
    Transform t = toSuperview();
    for (const View* v = superview(); v; v = v->superview()) t = t.then(v->toSuperview());
    return t;
}

// A null view means the point is in base coordinates already. Two views are compared through their
// base spaces, so the answer has meaning only when both belong to the same tree.
Point View::convertPointFromView(Point point, const View* view) const {
    Point base = view ? view->toBase().apply(point) : point;
    return toBase().inverted().apply(base);
}

Point View::convertPointToView(Point point, const View* view) const {
    Point base = toBase().apply(point);
    return view ? view->toBase().inverted().apply(base) : base;
}

// Measures between two converted points, so offsets cancel out and a flip cannot make the size
// negative. Under a quarter turn width and height change places: 30 by 10 becomes 10 by 30.
Size View::convertSizeFromView(Size size, const View* view) const {
    Point a = convertPointFromView({0, 0}, view), b = convertPointFromView({size.width, size.height}, view);
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Size View::convertSizeToView(Size size, const View* view) const {
    Point a = convertPointToView({0, 0}, view), b = convertPointToView({size.width, size.height}, view);
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

namespace {

// All four corners are mapped because after a rotation a different one may be outermost, and a
// flip swaps top and bottom. A 10 by 10 square turned by 45 degrees gives a box about 14.1 wide.
template <class Map>
Rect boundingRectOfCorners(Rect r, Map map) {
    Point corners[4] = {map(Point{MinX(r), MinY(r)}), map(Point{MaxX(r), MinY(r)}), map(Point{MinX(r), MaxY(r)}),
                        map(Point{MaxX(r), MaxY(r)})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return MakeRect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

Rect View::convertRectFromView(Rect rect, const View* view) const {
    return boundingRectOfCorners(rect, [&](Point p) { return convertPointFromView(p, view); });
}

Rect View::convertRectToView(Rect rect, const View* view) const {
    return boundingRectOfCorners(rect, [&](Point p) { return convertPointToView(p, view); });
}

// Cuts the bounds by those of each ancestor, converted to this view's coordinates. Under rotation
// the converted ancestor is a bounding box, so the result may be larger than what really shows.
Rect View::visibleRect() const {
    if (!window() || isHiddenOrHasHiddenAncestor()) return {};
    Rect visible = bounds_;
    for (const View* v = superview(); v; v = v->superview()) {
        visible = IntersectionRect(visible, convertRectFromView(v->bounds(), v));
        if (IsEmptyRect(visible)) return {};
    }
    return visible;
}

// The origin and size setters come through here, as does autoresizing, so an override sees those
// changes too. Setting the same frame again does nothing: no redraw and no notification.
void View::setFrame(Rect frame) {
    Rect old = frame_;
    if (frame == old) return;
    frame_ = frame;
    // The scale is kept and the bounds follow the frame: at scale 2, a frame 200 wide gives bounds
    // 100 wide. The bounds origin stays, so a scrolled view keeps its position.
    if (frame.size != old.size) {
        bounds_.size = {scale_.width ? frame.size.width / scale_.width : 0,
                        scale_.height ? frame.size.height / scale_.height : 0};
    }
    frameDidChange(old.size);
}

void View::setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
void View::setFrameSize(Size size) { setFrame({frame_.origin, size}); }

// Runs after frame_ and bounds_ hold the new values, which the subviews read while they resize.
// The notification comes last, so its observers find the subviews already laid out.
void View::frameDidChange(Size oldSize) {
    if (oldSize != frame_.size && autoresizesSubviews_) resizeSubviewsWithOldSize(oldSize);
    if (Window* w = window(); w && oldSize != frame_.size) w->discardCursorRects();
    setNeedsDisplay(true);
    // The frame may have uncovered part of the superview, which only the superview can paint.
    if (superview()) superview()->setNeedsDisplay(true);
    if (postsFrameChanged_) NotificationCenter::defaultCenter()->postNotificationName(NSViewFrameDidChangeNotification, this);
}

void View::boundsDidChange() {
    setNeedsDisplay(true);
    if (postsBoundsChanged_)
        NotificationCenter::defaultCenter()->postNotificationName(NSViewBoundsDidChangeNotification, this);
}

// The opposite of setFrame: the frame stays and the scale is worked out anew. A frame 200 wide
// with bounds 50 wide gives a scale of 4; an empty side falls back to 1.
void View::setBounds(Rect bounds) {
    bounds_ = bounds;
    scale_ = {bounds.size.width ? frame_.size.width / bounds.size.width : 1,
              bounds.size.height ? frame_.size.height / bounds.size.height : 1};
    boundsDidChange();
}

// Moves the contents against the frame without touching the scale, which amounts to scrolling.
void View::setBoundsOrigin(Point origin) {
    bounds_.origin = origin;
    boundsDidChange();
}

void View::setBoundsSize(Size size) { setBounds({bounds_.origin, size}); }

// Only the angle is stored. toSuperview turns the view after moving the bounds origin to zero, so
// that origin is the pivot.
void View::setBoundsRotation(float degrees) {
    boundsRotation_ = degrees;
    boundsDidChange();
}

// Builds on the present scale, so repeated calls multiply. The bounds are divided by the same
// factors and go on covering the same frame: a factor of 2 turns bounds 100 wide into 50. A zero
// factor is ignored, as it could not be divided by.
void View::scaleUnitSquareToSize(Size size) {
    if (size.width == 0 || size.height == 0) return;
    scale_ = {scale_.width * size.width, scale_.height * size.height};
    bounds_ = {{bounds_.origin.x / size.width, bounds_.origin.y / size.height},
               {bounds_.size.width / size.width, bounds_.size.height / size.height}};
    boundsDidChange();
}

// Subtracting puts the new zero where the point was: with a bounds origin of (0, 0), the point
// (10, 5) gives (-10, -5), and local (0, 0) now lies where (10, 5) did.
void View::translateOriginToPoint(Point point) {
    bounds_.origin = {bounds_.origin.x - point.x, bounds_.origin.y - point.y};
    boundsDidChange();
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    // A hidden view must not keep the keyboard, so when the first responder is this view or lies
    // inside it, the window takes its place.
    if (hidden && window()) {
        Responder* first = window()->firstResponder();
        auto* firstView = dynamicCast<View>(first);
        if (firstView && firstView->isDescendantOf(this)) window()->makeFirstResponder(window());
    }
    // The superview is marked in both cases: it paints over a view now hidden, and its redraw goes
    // on to draw a view now shown.
    if (superview()) superview()->setNeedsDisplay(true);
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* v = this; v; v = v->superview())
        if (v->hidden_) return true;
    return false;
}

// ---- The tree ---------------------------------------------------------------

void View::addSubview(View* view) { addSubview(view, WindowOrderingMode::Above, nullptr); }

// Any negative place means below; zero and above mean above.
void View::addSubviewPositioned(View* view, int place, View* relativeTo) {
    addSubview(view, place < 0 ? WindowOrderingMode::Below : WindowOrderingMode::Above, relativeTo);
}

// The list runs from back to front, so the last subview is drawn on top and is hit first. A view
// already in this list is only reordered, without any of the move notices.
void View::addSubview(View* view, WindowOrderingMode place, View* relativeTo) {
    if (!view) return;
    // A view counts as its own descendant, so this also refuses adding a view to itself. A loop in
    // the tree would make every walk up the superviews endless.
    if (isDescendantOf(view))
        raise(NSInvalidArgumentException, "View: cannot add %@ inside its own subview", view->description());
    std::size_t index = subviews_.size();
    if (relativeTo) {
        auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == relativeTo; });
        if (it != subviews_.end()) index = (it - subviews_.begin()) + (place == WindowOrderingMode::Above ? 1 : 0);
    } else if (place == WindowOrderingMode::Below) {
        index = 0;
    }
    Ref<View> keep(view);
    if (view->superview() == this) {
        auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
        std::size_t current = it - subviews_.begin();
        subviews_.erase(it);
        // The index was worked out with the view still in the list. In [A, B, C], putting A above
        // C aims at 3; once A is erased that is 2, which gives [B, C, A].
        if (current < index) --index;
        subviews_.insert(subviews_.begin() + static_cast<long>(index), keep);
        setNeedsDisplay(true);
        return;
    }
    // The old superview lets go first, with its full set of removal notices, so a view is never in
    // two lists.
    if (view->superview()) view->removeFromSuperview();
    insertSubview(view, index);
}

// The common end of addSubview and replaceSubview; it expects a view without a superview and an
// index no greater than the count. The first notices go out before anything changes and the later
// ones after list, links and window are set, so overrides can rely on either state.
void View::insertSubview(View* view, std::size_t index) {
    Ref<View> keep(view);
    view->viewWillMoveToSuperview(this);
    if (view->window() != window()) {
        // Each view of the tree hears of its new window before and after.
        std::function<void(View*)> willMove = [&](View* v) {
            v->viewWillMoveToWindow(window());
            for (auto& sub : v->subviews_) willMove(sub.get());
        };
        willMove(view);
    }
    subviews_.insert(subviews_.begin() + static_cast<long>(index), keep);
    view->superview_ = this;
    view->setNextResponder(this);
    // Compared before setWindowOfTree makes the two equal, because the notices further down still
    // need the answer.
    bool windowChanged = view->window() != window();
    if (windowChanged) view->setWindowOfTree(window());
    view->viewDidMoveToSuperview();
    if (windowChanged) {
        std::function<void(View*)> didMove = [&](View* v) {
            v->viewDidMoveToWindow();
            for (auto& sub : v->subviews_) didMove(sub.get());
        };
        didMove(view);
    }
    didAddSubview(view);
    view->setNeedsDisplay(true);
}

void View::setWindowOfTree(Window* window) {
    // The new window asks its views for their cursor rectangles again.
    if (window && window_.get() != window) window->discardCursorRects();
    window_ = window;
    for (auto& sub : subviews_) sub->setWindowOfTree(window);
    // A view marked while it had no window could not flag one, so the mark is passed on now;
    // otherwise it would wait until something else made the window display.
    if (needsDisplay_) markWindowNeedsDisplay();
}

// The first notices are sent while superview and window are still in place, the later ones when
// both are gone. The superview's list may hold the last reference to this view, hence the one kept
// here.
void View::removeFromSuperview() {
    View* parent = superview();
    if (!parent) return;
    Ref<View> keep(this);
    parent->willRemoveSubview(this);
    viewWillMoveToSuperview(nullptr);
    Window* oldWindow = window();
    if (oldWindow) {
        std::function<void(View*)> willMove = [&](View* v) {
            v->viewWillMoveToWindow(nullptr);
            for (auto& sub : v->subviews_) willMove(sub.get());
        };
        willMove(this);
        // The first responder must not stay a view that left the window.
        auto* first = dynamicCast<View>(oldWindow->firstResponder());
        if (first && first->isDescendantOf(this)) oldWindow->makeFirstResponder(oldWindow);
    }
    // Must come before the detach, since the conversion to the parent's coordinates follows the
    // superview link.
    parent->setNeedsDisplayInRect(parent->convertRectFromView(bounds_, this));
    detachFromSuperview();
    if (oldWindow) {
        setWindowOfTree(nullptr);
        std::function<void(View*)> didMove = [&](View* v) {
            v->viewDidMoveToWindow();
            for (auto& sub : v->subviews_) didMove(sub.get());
        };
        didMove(this);
    }
    viewDidMoveToSuperview();
}

// Only unhooks the view, with no notices and no redraw. It needs a superview, which
// removeFromSuperview has checked.
void View::detachFromSuperview() {
    View* parent = superview();
    auto& list = parent->subviews_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& v) { return v.get() == this; });
    Ref<View> keep(this);
    if (it != list.end()) list.erase(it);
    superview_ = nullptr;
    setNextResponder(nullptr);
}

void View::replaceSubview(View* oldView, View* newView) {
    if (!oldView || oldView->superview() != this) return;
    if (!newView) {
        oldView->removeFromSuperview();
        return;
    }
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == oldView; });
    std::size_t index = it - subviews_.begin();
    Ref<View> keepNew(newView);
    if (newView->superview()) newView->removeFromSuperview();
    oldView->removeFromSuperview();
    // The removals may have shortened the list below the index: replacing B by A in [A, B] leaves
    // it empty, so 1 is cut to 0.
    insertSubview(newView, std::min(index, subviews_.size()));
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview())
        if (v == view) return true;
    return false;
}

// The search starts at this view, so it answers itself when the other lies inside it. A null view
// or one from another tree gives null.
View* View::ancestorSharedWithView(View* view) {
    for (View* v = this; v; v = v->superview())
        if (view && view->isDescendantOf(v)) return v;
    return nullptr;
}

// The class is looked up by name at run time, which spares this file a dependency on the scroll
// view; until such a class is registered the answer is null.
View* View::enclosingScrollView() const {
    Class* scrollViewClass = Class::named("NSScrollView");
    if (!scrollViewClass) return nullptr;
    for (View* v = superview(); v; v = v->superview())
        if (v->isKindOfClass(scrollViewClass)) return v;
    return nullptr;
}

// Goes depth first, this view before its subviews, so with duplicate tags the first one found in
// that order wins.
View* View::viewWithTag(int tag) {
    if (this->tag() == tag) return this;
    for (auto& sub : subviews_)
        if (View* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// ---- Events -----------------------------------------------------------------

View* View::hitTest(Point point) {
    if (hidden_) return nullptr;
    // The point arrives in the superview's coordinates and is handed on in this view's own.
    // Outside the bounds the search stops, so the part of a subview that sticks out cannot be hit;
    // inside, the frontmost subview is asked first.
    Point local = toSuperview().inverted().apply(point);
    if (!mouseInRect(local, bounds_)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (View* hit = (*it)->hitTest(local)) return hit;
    return this;
}

// Offers the key to the visible subviews until one takes it. The loop runs over subviewsCopy()
// because a handler may change the tree meanwhile.
bool View::performKeyEquivalent(Event* event) {
    for (auto& sub : subviewsCopy())
        if (!sub->isHidden() && send(sub.get(), messages::performKeyEquivalent, &Responder::performKeyEquivalent, event))
            return true;
    return false;
}

// False means that no menu was shown, and rightMouseDown then passes the click on to Responder.
bool View::popUpMenuForEvent(Event* event) {
    // A contextual menu is shown by the menu layer, which answers popUpContextMenu:withEvent:forView:.
    Ref<Object> menu = send(this, messages::menuForEvent, &Responder::menuForEvent, event);
    if (!menu) return false;
    SEL popUp("popUpContextMenu:withEvent:forView:");
    const Method* method = menu->isa()->classMethodForSelector(popUp);
    if (!method) return false;
    // A command chosen from the menu may take this view out of its tree while the call is still
    // running.
    Ref<View> keepView(this);
    Object* args[3] = {menu.get(), event, this};
    method->imp(menu->isa(), args);
    return true;
}

void View::rightMouseDown(Event* event) {
    if (!popUpMenuForEvent(event)) Responder::rightMouseDown(event);
}

// Passes the request up, converting the rectangle at each step, until an override deals with it;
// at the top of the tree the answer is false.
bool View::scrollRectToVisible(Rect rect) {
    View* parent = superview();
    return parent ? parent->scrollRectToVisible(parent->convertRectFromView(rect, this)) : false;
}

bool View::autoscroll(Event* event) { return superview() ? superview()->autoscroll(event) : false; }

// ---- Drawing ----------------------------------------------------------------

void View::markWindowNeedsDisplay() {
    if (Window* w = window()) w->setViewsNeedDisplay(true);
}

void View::setNeedsDisplay(bool flag) {
    // Clears the marks of this view alone; those of its subviews and the window's flag stay.
    if (!flag) {
        needsDisplay_ = false;
        dirty_.clear();
        return;
    }
    setNeedsDisplayInRect(bounds_);
}

namespace {

// The window's content view fills the window's background under whatever
// it redraws, so it can wipe what a transparent subview drew before.
bool contentViewPaintsWindowBackground(const View* view) {
    Window* w = view->window();
    return w && w->contentView() == view && DisplayBackend::current().paintsWindowBackground();
}

} // namespace

void View::setNeedsDisplayInRect(Rect rect) {
    if (IsEmptyRect(rect)) return;
    dirty_.add(rect);
    needsDisplay_ = true;
    // A view that does not cover what lies under it would draw over its own
    // last picture where an ancestor asks to be drawn under its subviews
    // again, or where the window's background shows through (a label whose
    // text changes): that ancestor redraws the area first. Only such
    // ancestors, since redrawing from the top for every mark costs a crowded
    // page dearly.
    if (!isOpaque())
        for (View* up = superview(); up && !up->isOpaque(); up = up->superview())
            if (up->redrawsUnderChangedSubviews() || contentViewPaintsWindowBackground(up)) {
                if (Rect area = IntersectionRect(up->convertRectFromView(rect, this), up->bounds()); !IsEmptyRect(area)) {
                    // The ancestor is marked directly, not through setNeedsDisplayInRect, so the
                    // search does not start again from there. It ends at the nearest ancestor that
                    // qualifies, or at an opaque one, which is left unmarked.
                    up->dirty_.add(area);
                    up->needsDisplay_ = true;
                }
                break;
            }
    markWindowNeedsDisplay();
}

// beingDrawn_ is filled only around the drawRect call in displayRectsInContext; at other times it
// is empty and the answer is false.
bool View::needsToDrawRect(Rect rect) const {
    return std::any_of(beingDrawn_.begin(), beingDrawn_.end(), [&](const Rect& r) { return IntersectsRect(r, rect); });
}

// Covers the window and its context too, so callers may use window()->graphicsContext() without a
// check once this is true.
bool View::canDraw() const {
    return window() && DisplayBackend::current().drawsWindows() && window()->graphicsContext() &&
           !isHiddenOrHasHiddenAncestor();
}

void View::display() { displayRect(visibleRect()); }

void View::displayRect(Rect rect) {
    if (!canDraw()) return;
    displayRectInContext(rect, window()->graphicsContext());
}

// A marked view draws its dirty areas, and displayRectsInContext sees to its subviews, hence the
// early return. An unmarked view only passes the question down, as something deeper may be marked.
void View::displayIfNeeded() {
    if (needsDisplay_) {
        if (canDraw()) displayRectsInContext(dirty_.rects(), window()->graphicsContext());
        else setNeedsDisplay(false);
        return;
    }
    if (displaysStandIn({})) return;
    for (auto& sub : subviewsCopy()) sub->displayIfNeeded();
}

// Two states are saved, one before the change of context and one after, and unlockFocus restores
// both. Every call therefore needs exactly one unlockFocus.
void View::focusOn(GraphicsContext* context) {
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context);
    // The context's own state too: the view's transform and clip must end
    // with its focus, or they would cut what its siblings draw next.
    GraphicsContext::saveGraphicsState();
    // From here on drawing is in the view's own coordinates. The clip comes after the transform
    // because visibleRect is given in those coordinates.
    Transform t = toBase();
    auto transform = make<AffineTransform>();
    transform->setTransformStruct({t.a, t.b, t.c, t.d, t.tx, t.ty});
    transform->concat();
    RectClip(visibleRect());
    focusStack().push_back({Weak<View>(this)});
}

namespace {

// `area` (current user space) grown to whole device pixels, when the space
// is not turned. A pixel the clip covered only in part would be blended
// again over what it showed, each redraw leaving a lighter seam where a
// redrawn area's edge crosses a drawing.
Rect alignedToDevicePixels(Rect area, GraphicsContext* context) {
    // The edges are rounded outward in device space and converted back: 10.3 and 20.6 become 10
    // and 21.
    const std::optional<DeviceBox> box = context->deviceBoxOfRect(area);
    if (!box) return area;
    cairo_t* cr = context->portKeepingState();
    double left = std::floor(box->left), top = std::floor(box->top);
    double right = std::ceil(box->right), bottom = std::ceil(box->bottom);
    cairo_device_to_user(cr, &left, &top);
    cairo_device_to_user(cr, &right, &bottom);
    // User space may run against device space, so the converted left or top edge can be the
    // greater one.
    return MakeRect(std::min(left, right), std::min(top, bottom), std::fabs(right - left), std::fabs(bottom - top));
}

} // namespace

void View::displayRectInContext(Rect rect, GraphicsContext* context) { displayRectsInContext({rect}, context); }

// The heart of drawing: cuts the asked areas to what is visible, draws this view there, then goes
// down to the subviews, which so end up on top. The marks are cleared even when nothing was
// visible.
void View::displayRectsInContext(std::vector<Rect> rects, GraphicsContext* context) {
    Ref<View> keep(this);
    if (displaysStandIn(rects)) {
        needsDisplay_ = false;
        dirty_.clear();
        return;
    }
    Rect visible = visibleRect();
    std::vector<Rect> areas;
    Rect box{};
    for (const Rect& r : rects)
        if (Rect area = IntersectionRect(r, visible); !IsEmptyRect(area)) {
            box = areas.empty() ? area : UnionRect(box, area);
            areas.push_back(area);
        }
    if (!areas.empty()) {
        focusOn(context);
        // Rounding to pixels needs the view's transform, so it has to follow focusOn. The areas
        // may have grown, which is why the box around them is worked out again.
        for (Rect& area : areas) area = IntersectionRect(alignedToDevicePixels(area, context), visible);
        box = areas.front();
        for (const Rect& area : areas) box = UnionRect(box, area);
        RectClipList(areas);
        Window* w = window();
        bool onWindow = w && context == w->graphicsContext();
        // The background is filled only when drawing to the window's own context. Copying replaces
        // the old pixels instead of blending with them, so nothing shows through from the last
        // picture.
        if (onWindow && contentViewPaintsWindowBackground(this)) {
            Ref<Color> background(w->backgroundColor());
            (background ? background : Color::windowBackgroundColor())->setFill();
            for (const Rect& area : areas) RectFillUsingOperation(area, CompositeCopy);
        }
        // drawRect receives just one box, which may span gaps: areas from 0 to 10 and from 90 to
        // 100 give 0 to 100. With the exact areas kept here, needsToDrawRect can tell a view what
        // to skip.
        beingDrawn_ = areas;
        send(this, messages::drawRect, &View::drawRect, box);
        beingDrawn_.clear();
        unlockFocus();
        if (onWindow)
            for (const Rect& area : areas) w->noteDrawn(convertRectToView(area, nullptr));
    }
    // This follows drawRect, so a mark the view puts on itself while drawing does not last.
    needsDisplay_ = false;
    dirty_.clear();
    for (auto& sub : subviewsCopy()) {
        if (sub->isHidden()) continue;
        // What the superview redraws under the subview, and what the
        // subview itself was waiting to draw elsewhere.
        std::vector<Rect> subRects = sub->dirty_.rects();
        for (const Rect& r : rects)
            if (Rect subRect = IntersectionRect(sub->convertRectFromView(r, this), sub->bounds()); !IsEmptyRect(subRect))
                subRects.push_back(subRect);
        // A subview that is neither overlapped nor marked is still asked, because a view further
        // down may be waiting to draw.
        if (!subRects.empty()) sub->displayRectsInContext(std::move(subRects), context);
        else sub->displayIfNeeded();
    }
}

// Only a true answer leaves the focus locked, so unlockFocus belongs to that case alone.
bool View::lockFocusIfCanDraw() {
    if (!canDraw()) return false;
    focusOn(window()->graphicsContext());
    return true;
}

void View::lockFocus() {
    // For callers that cannot go on without focus: failure raises here instead of being answered.
    if (!lockFocusIfCanDraw())
        raise(NSInternalInconsistencyException, "View: lockFocus on %@, which is not in a window that can draw",
              description());
}

// A call without a matching lock returns before the restores, which would otherwise undo graphics
// states saved by someone else.
void View::unlockFocus() {
    auto& stack = focusStack();
    if (stack.empty()) return;
    stack.pop_back();
    GraphicsContext::restoreGraphicsState();
    GraphicsContext::restoreGraphicsState();
}

View* View::focusView() { return focusStack().empty() ? nullptr : focusStack().back().view.get(); }

void View::print(Object*) {
    Ref<View> keep(this);
    Ref<PrintOperation> operation = PrintOperation::printOperationWithView(this);
    // A finished print and one the user cancelled both end quietly; only a failure brings up the
    // alert.
    if (operation->runOperation() || operation->isCancelled()) return;
    // A print that cannot run says why rather than doing nothing.
    Ref<Alert> alert = make<Alert>();
    std::string title = window() ? window()->title() : std::string();
    alert->setMessageText(title.empty() ? std::string("The window could not be printed.")
                                        : "\"" + title + "\" could not be printed.");
    std::string reason = operation->lastError();
    // Makes a sentence of the reason, so "no printer" reads "No printer." The cast matters because
    // toupper is undefined for negative char values.
    if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    alert->setInformativeText(reason + ".");
    alert->runModal();
}

// Draws the view and its subviews into a given context whatever their dirty marks say, and needs
// no window. Unlike focusOn it applies no transform for this view: the context must already be in
// its coordinates, which the loop below arranges for each subview.
void View::displayRectIgnoringOpacityInContext(Rect rect, GraphicsContext* context) {
    Ref<View> keep(this);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context);
    GraphicsContext::saveGraphicsState();
    RectClip(rect);
    focusStack().push_back({Weak<View>(this)});
    send(this, messages::drawRect, &View::drawRect, rect);
    // Popped by hand, as unlockFocus would also restore the two graphics states that the subviews
    // still draw in.
    focusStack().pop_back();
    for (auto& sub : subviewsCopy()) {
        if (sub->isHidden()) continue;
        Rect subRect = IntersectionRect(sub->convertRectFromView(rect, this), sub->bounds());
        if (IsEmptyRect(subRect)) continue;
        Transform t = sub->toSuperview();
        // Each subview's transform sits between its own save and restore, or it would add to that
        // of the next sibling.
        GraphicsContext::saveGraphicsState();
        auto transform = make<AffineTransform>();
        transform->setTransformStruct({t.a, t.b, t.c, t.d, t.tx, t.ty});
        transform->concat();
        sub->displayRectIgnoringOpacityInContext(subRect, context);
        GraphicsContext::restoreGraphicsState();
    }
    GraphicsContext::restoreGraphicsState();
    GraphicsContext::restoreGraphicsState();
}

// ---- Cursor rectangles, tool tips, dragged types -----------------------------

void View::addCursorRect(Rect rect, Cursor* cursor) {
    if (cursor) cursorRects_.push_back({rect, Ref<Cursor>(cursor)});
}

void View::removeCursorRect(Rect rect, Cursor* cursor) {
    std::erase_if(cursorRects_, [&](const CursorRect& r) { return r.rect == rect && r.cursor.get() == cursor; });
}

void View::discardCursorRects() { cursorRects_.clear(); }

// Where rectangles overlap, the one added last wins. The list owns the cursor, so a caller that
// keeps it past discardCursorRects needs its own reference.
Cursor* View::cursorAtPoint(Point point) const {
    for (auto it = cursorRects_.rbegin(); it != cursorRects_.rend(); ++it)
        if (MouseInRect(point, it->rect, isFlipped())) return it->cursor.get();
    return nullptr;
}

// Tags count upward and are not given out again, so a stale tag cannot remove a newer rectangle.
// The owner is held weakly but the user data is kept alive.
int View::addToolTipRect(Rect rect, Object* owner, Object* userData) {
    int tag = nextToolTipTag_++;
    toolTipRects_.push_back({tag, rect, Weak<Object>(owner), Ref<Object>(userData)});
    return tag;
}

void View::removeToolTip(int tag) {
    std::erase_if(toolTipRects_, [&](const ToolTipRect& r) { return r.tag == tag; });
}

void View::removeAllToolTips() {
    toolTipRects_.clear();
    toolTip_.clear();
}

// Tries the rectangles under the point from the newest back. An owner that is itself a string is
// the text; another is asked by selector. An owner that is gone or has no such method is passed
// over, and in the end the view's own tool tip serves.
std::string View::toolTipAtPoint(Point point) {
    for (auto it = toolTipRects_.rbegin(); it != toolTipRects_.rend(); ++it) {
        if (!MouseInRect(point, it->rect, isFlipped())) continue;
        Object* owner = it->owner.get();
        if (!owner) continue;
        if (const std::string* text = owner->textIfString()) return *text;
        SEL sel("view:stringForToolTip:point:userData:");
        if (const Method* method = owner->isa()->instanceMethodForSelector(sel)) {
            // The two locals keep the boxed values alive during the call, since the argument array
            // holds bare pointers.
            auto tag = toObject(it->tag);
            auto where = toObject(point);
            Object* args[4] = {this, tag.get(), where.get(), it->userData.get()};
            Ref<Object> text = method->imp(owner, args);
            return fromObject<std::string>(text.get());
        }
    }
    return toolTip_;
}

// Adds to the types registered before instead of replacing them, and skips duplicates.
void View::registerForDraggedTypes(const std::vector<std::string>& types) {
    for (const std::string& type : types)
        if (std::find(draggedTypes_.begin(), draggedTypes_.end(), type) == draggedTypes_.end())
            draggedTypes_.push_back(type);
}

void View::registerForDraggedTypesArray(Array* types) {
    std::vector<std::string> list;
    if (types)
        for (std::size_t i = 0; i < types->count(); ++i) list.push_back(fromObject<std::string>(types->objectAtIndex(i)));
    registerForDraggedTypes(list);
}

// ---- Autoresizing -----------------------------------------------------------

void View::resizeSubviewsWithOldSize(Size oldSize) {
    for (auto& sub : subviewsCopy()) sub->resizeWithOldSuperviewSize(oldSize);
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to their
// current extents (equally when they are all empty).
void distribute(float delta, bool flexible[3], float extents[3]) {
    // The three parts are the near margin, the extent and the far margin. A delta of 30 over
    // flexible parts of 100 and 50 adds 20 and 10. Rigid parts stay as they are, and with no
    // flexible part the delta is dropped.
    float total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) {
            total += extents[i];
            ++count;
        }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) extents[i] += total > 0 ? delta * extents[i] / total : delta / count;
}

} // namespace

void View::resizeWithOldSuperviewSize(Size oldSize) {
    View* parent = superview();
    if (!parent || autoresizingMask_ == ViewNotSizable) return;
    // The superview must have its new bounds by now; setFrame sees to that before frameDidChange
    // starts the resizing.
    Size newSize = parent->bounds().size;
    Rect f = frame_;
    bool flexX[3] = {(autoresizingMask_ & ViewMinXMargin) != 0, (autoresizingMask_ & ViewWidthSizable) != 0,
                     (autoresizingMask_ & ViewMaxXMargin) != 0};
    // The parts add up to the old width: a view at 10, 80 wide, in a superview 100 wide gives 10,
    // 80 and 10. If only the width is flexible and the superview grows to 150, they become 10, 130
    // and 10.
    float partsX[3] = {f.origin.x, f.size.width, oldSize.width - MaxX(f)};
    distribute(newSize.width - oldSize.width, flexX, partsX);
    bool flexY[3] = {(autoresizingMask_ & ViewMinYMargin) != 0, (autoresizingMask_ & ViewHeightSizable) != 0,
                     (autoresizingMask_ & ViewMaxYMargin) != 0};
    float partsY[3] = {f.origin.y, f.size.height, oldSize.height - MaxY(f)};
    distribute(newSize.height - oldSize.height, flexY, partsY);
    // A strong shrink can push an extent below zero, so sizes stop there; the origin may go
    // negative.
    setFrame(MakeRect(partsX[0], partsY[0], std::max(0.0f, partsX[1]), std::max(0.0f, partsY[1])));
}

// Switching from off to on posts one notification, however many changes went by and even if there
// were none. Setting true again posts nothing.
void View::setPostsFrameChangedNotifications(bool flag) {
    bool was = postsFrameChanged_;
    postsFrameChanged_ = flag;
    // Turning them back on tells observers of the changes they missed.
    if (flag && !was) NotificationCenter::defaultCenter()->postNotificationName(NSViewFrameDidChangeNotification, this);
}

// Follows the same rule as the frame's switch, for the bounds.
void View::setPostsBoundsChangedNotifications(bool flag) {
    bool was = postsBoundsChanged_;
    postsBoundsChanged_ = flag;
    if (flag && !was) NotificationCenter::defaultCenter()->postNotificationName(NSViewBoundsDidChangeNotification, this);
}

} // namespace ns
