/*
 * Lays out a clip view, scrollers, rulers and a table's header inside a border, and keeps the
 * scrollers in step with the scrolled position. Changes to the parts lead to tile, which places
 * them and then calls reflectScrolledClipView; that updates the scrollers and tiles again when
 * autohiding has shown or hidden one. While tiling_ is set, calls that come back into either
 * method return at once. Input runs the other way: the wheel and the scrollers' action work out a
 * new origin and hand it to the clip view. contentView_ is set by the constructor, and
 * setContentView ignores null, so much of the code uses it unchecked.
 */
#include "appkit/ScrollView.h"

#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <map>

namespace ns {

NS_DEFINE_CLASS_NAMED(ScrollView, "NSScrollView")

void ScrollView::describeClass(ClassBuilder<ScrollView>& b) {
    // The name "_doScroller:" registered here must stay the same as the action adoptScroller gives
    // each scroller.
    NS_METHODS(b, contentSize, documentVisibleRect, tile, reflectScrolledClipView, horizontalRulerView,
               verticalRulerView, setHorizontalRulerView, setVerticalRulerView)
        .classMethod("frameSizeForContentSize:hasHorizontalScroller:hasVerticalScroller:borderType:",
                     &ScrollView::frameSizeForContentSize)
        .classMethod("contentSizeForFrameSize:hasHorizontalScroller:hasVerticalScroller:borderType:",
                     &ScrollView::contentSizeForFrameSize)
        NS_PROPERTIES((contentView, setContentView), (documentView, setDocumentView),
                      (backgroundColor, setBackgroundColor), (drawsBackground, setDrawsBackground),
                      (documentCursor, setDocumentCursor), (borderType, setBorderType),
                      (hasVerticalScroller, setHasVerticalScroller),
                      (hasHorizontalScroller, setHasHorizontalScroller),
                      (verticalScroller, setVerticalScroller), (horizontalScroller, setHorizontalScroller),
                      (autohidesScrollers, setAutohidesScrollers), (lineScroll, setLineScroll),
                      (verticalLineScroll, setVerticalLineScroll),
                      (horizontalLineScroll, setHorizontalLineScroll), (pageScroll, setPageScroll),
                      (verticalPageScroll, setVerticalPageScroll),
                      (horizontalPageScroll, setHorizontalPageScroll),
                      (hasHorizontalRuler, setHasHorizontalRuler), (hasVerticalRuler, setHasVerticalRuler),
                      (rulersVisible, setRulersVisible))
        .method("scrollClipView:toPoint:", &ScrollView::scrollClipViewToPoint)
        .method("_doScroller:", &ScrollView::scrollerAction);
}

namespace {

// How many lines one notch of the wheel scrolls.
constexpr float wheelLinesPerNotch = 3;

// The width of one side; the size methods double it. A type not listed counts as having no border.
float borderWidth(int type) {
    switch (type) {
    case LineBorder: return 1;
    case BezelBorder:
    case GrooveBorder: return 2;
    default: return 0;
    }
}

// Holds just the classes set explicitly; rulerViewClass works out what subclasses inherit.
std::map<Class*, Class*>& rulerClasses() {
    static std::map<Class*, Class*> classes;
    return classes;
}

} // namespace

// A vertical scroller takes width and a horizontal one height. With scrollers 15 thick, a 100 x 50
// content with a bezel border and a vertical scroller needs 100 + 4 + 15 = 119 by 50 + 4 = 54.
Size ScrollView::frameSizeForContentSize(Size contentSize, bool hasHorizontalScroller, bool hasVerticalScroller,
                                         int borderType) {
    float border = 2 * borderWidth(borderType), scroller = Scroller::scrollerWidth();
    return {contentSize.width + border + (hasVerticalScroller ? scroller : 0),
            contentSize.height + border + (hasHorizontalScroller ? scroller : 0)};
}

// Undoes frameSizeForContentSize as long as the frame has room for border and scrollers; a smaller
// frame gives 0, not a negative size.
Size ScrollView::contentSizeForFrameSize(Size frameSize, bool hasHorizontalScroller, bool hasVerticalScroller,
                                         int borderType) {
    float border = 2 * borderWidth(borderType), scroller = Scroller::scrollerWidth();
    return {std::max(0.0f, frameSize.width - border - (hasVerticalScroller ? scroller : 0)),
            std::max(0.0f, frameSize.height - border - (hasHorizontalScroller ? scroller : 0))};
}

// Walks up the superclasses, so the nearest class with an entry wins, and plain RulerView serves
// when none has one.
Class* ScrollView::rulerViewClass(Class* scrollViewClass) {
    for (Class* c = scrollViewClass; c; c = c->superclass())
        if (auto it = rulerClasses().find(c); it != rulerClasses().end()) return it->second;
    return RulerView::classObject();
}

void ScrollView::setRulerViewClass(Class* scrollViewClass, Class* rulerClass) {
    if (rulerClass && !rulerClass->isSubclassOfClass(RulerView::classObject()))
        raise(NSInvalidArgumentException, "NSScrollView setRulerViewClass: %@ is not a ruler view class",
              rulerClass->name());
    // Null removes the class's own entry, so it inherits from its superclasses again.
    if (rulerClass) rulerClasses()[scrollViewClass] = rulerClass;
    else rulerClasses().erase(scrollViewClass);
}

ScrollView::ScrollView(Rect frame) : View(frame) {
    setContentView(make<ClipView>(Rect{}).get());
}

// ---- Parts ------------------------------------------------------------------

void ScrollView::setContentView(ClipView* clipView) {
    if (!clipView || clipView == contentView_.get()) return;
    // Both references keep the views alive through the swap, since the old clip view may hold the
    // last one to the document.
    Ref<ClipView> keep(clipView);
    Ref<View> document(documentView());
    if (contentView_) {
        contentView_->setDocumentView(nullptr);
        contentView_->removeFromSuperview();
    }
    contentView_ = keep;
    // Placed below its siblings, so scrollers and rulers stay on top of it.
    addSubview(clipView, WindowOrderingMode::Below, nullptr);
    // The document moves over unless the new clip view brings its own, which then wins.
    if (document && !clipView->documentView()) clipView->setDocumentView(document.get());
    tile();
}

void ScrollView::setDocumentView(View* view) {
    // The document goes in before the layout, because tile asks it for a table header.
    contentView_->setDocumentView(view);
    tile();
}

void ScrollView::setBackgroundColor(Color* color) { contentView_->setBackgroundColor(color); }
void ScrollView::setDrawsBackground(bool flag) { contentView_->setDrawsBackground(flag); }
void ScrollView::setDocumentCursor(Cursor* cursor) { contentView_->setDocumentCursor(cursor); }

void ScrollView::setBorderType(int type) {
    // Values outside the range go to the nearest end: 7 becomes 3 and -1 becomes 0.
    borderType_ = std::clamp(type, 0, 3);
    tile();
    setNeedsDisplay(true);
}

// A provisional frame, at least as long as it is thick even when the scroll view is still empty;
// tile sets the real one.
Ref<Scroller> ScrollView::makeScroller(bool vertical) {
    float w = Scroller::scrollerWidth();
    return make<Scroller>(vertical ? MakeRect(0, 0, w, std::max(w, frame().size.height))
                                   : MakeRect(0, 0, std::max(w, frame().size.width), w));
}

// Puts a scroller, or null, in the slot and lays out again. The slot takes its own reference,
// which matters for callers that pass a scroller straight from makeScroller, whose temporary
// reference ends with the call.
void ScrollView::adoptScroller(Ref<Scroller>& slot, Scroller* scroller) {
    if (slot.get() == scroller) return;
    if (slot) slot->removeFromSuperview();
    slot = Ref<Scroller>(scroller);
    if (scroller) {
        scroller->setTarget(this);
        scroller->setAction(SEL("_doScroller:"));
    }
    tile();
}

// Clearing the flag keeps the scroller object: tile takes it out of the view, and setting the flag
// again brings the same one back.
void ScrollView::setHasVerticalScroller(bool flag) {
    hasVerticalScroller_ = flag;
    if (flag && !verticalScroller_) adoptScroller(verticalScroller_, makeScroller(true).get());
    else tile();
}

void ScrollView::setHasHorizontalScroller(bool flag) {
    hasHorizontalScroller_ = flag;
    if (flag && !horizontalScroller_) adoptScroller(horizontalScroller_, makeScroller(false).get());
    else tile();
}

void ScrollView::setVerticalScroller(Scroller* scroller) { adoptScroller(verticalScroller_, scroller); }
void ScrollView::setHorizontalScroller(Scroller* scroller) { adoptScroller(horizontalScroller_, scroller); }

void ScrollView::setAutohidesScrollers(bool flag) {
    autohidesScrollers_ = flag;
    // updateScrollers changes the hidden state only while autohiding is on, so a scroller hidden
    // by then has to be shown here.
    if (!flag) {
        if (verticalScroller_) verticalScroller_->setHidden(false);
        if (horizontalScroller_) horizontalScroller_->setHidden(false);
    }
    tile();
}

Ref<RulerView> ScrollView::makeRuler(int orientation) {
    Ref<Object> object = rulerViewClass(isa())->createInstance();
    Ref<RulerView> ruler(dynamicCast<RulerView>(object.get()));
    // An instance that is not a RulerView is dropped for a standard ruler.
    if (!ruler) ruler = RulerView::rulerWithScrollView(this, orientation);
    ruler->setScrollView(this);
    ruler->setOrientation(orientation);
    return ruler;
}

void ScrollView::adoptRuler(Ref<RulerView>& slot, RulerView* ruler, int orientation) {
    if (slot.get() == ruler) return;
    if (slot) slot->removeFromSuperview();
    slot = Ref<RulerView>(ruler);
    if (ruler) {
        ruler->setScrollView(this);
        ruler->setOrientation(orientation);
    }
    tile();
}

void ScrollView::setHasHorizontalRuler(bool flag) {
    hasHorizontalRuler_ = flag;
    tile();
}

void ScrollView::setHasVerticalRuler(bool flag) {
    hasVerticalRuler_ = flag;
    tile();
}

// Makes the ruler on first need, and only while the flag is set. adoptRuler fills the slot before
// it calls tile, so when that layout asks for the ruler again it finds it and makes no second one.
RulerView* ScrollView::horizontalRulerView() {
    if (!horizontalRuler_ && hasHorizontalRuler_) adoptRuler(horizontalRuler_, makeRuler(HorizontalRuler).get(), HorizontalRuler);
    return horizontalRuler_.get();
}

RulerView* ScrollView::verticalRulerView() {
    if (!verticalRuler_ && hasVerticalRuler_) adoptRuler(verticalRuler_, makeRuler(VerticalRuler).get(), VerticalRuler);
    return verticalRuler_.get();
}

void ScrollView::setHorizontalRulerView(RulerView* ruler) { adoptRuler(horizontalRuler_, ruler, HorizontalRuler); }
void ScrollView::setVerticalRulerView(RulerView* ruler) { adoptRuler(verticalRuler_, ruler, VerticalRuler); }

void ScrollView::setRulersVisible(bool flag) {
    rulersVisible_ = flag;
    tile();
}

// ---- Layout -----------------------------------------------------------------

bool ScrollView::scrollerShown(const Scroller* scroller, bool has) const {
    return has && scroller && !scroller->isHidden();
}

void ScrollView::tile() {
    // Asking for a ruler below may create it, and adoptRuler then calls back here. The guard ends
    // that inner call, and the running pass places the new ruler.
    if (tiling_ || !contentView_) return;
    tiling_ = true;
    float b = borderWidth(borderType_);
    Rect inner = InsetRect(bounds(), b, b);
    // Every scroller takes the standard thickness, whatever frame it came with, so
    // the content is what frameSizeForContentSize promised.
    float sw = scrollerShown(verticalScroller_.get(), hasVerticalScroller_) ? Scroller::scrollerWidth() : 0;
    float sh = scrollerShown(horizontalScroller_.get(), hasHorizontalScroller_) ? Scroller::scrollerWidth() : 0;
    RulerView* hRuler = rulersVisible_ && hasHorizontalRuler_ ? horizontalRulerView() : nullptr;
    RulerView* vRuler = rulersVisible_ && hasVerticalRuler_ ? verticalRulerView() : nullptr;
    float rh = hRuler ? hRuler->requiredThickness() : 0;
    float rv = vRuler ? vRuler->requiredThickness() : 0;
    // Adds a part when it is first shown and removes it when it is not. A part that now sits in
    // some other superview is not removed from there.
    auto place = [&](View* view, bool shown, Rect frame) {
        if (!view) return;
        if (!shown) {
            if (view->superview() == this) view->removeFromSuperview();
            return;
        }
        if (view->superview() != this) addSubview(view);
        view->setFrame(frame);
    };
    auto* table = dynamicCast<TableView>(documentView());
    View* header = table ? table->headerView() : nullptr;
    if (header && !headerClipView_) {
        headerClipView_ = make<ClipView>(Rect{});
        headerClipView_->setDrawsBackground(false);
    }
    // Without a header this empties the clip view, and place takes it out of the scroll view
    // below.
    if (headerClipView_ && headerClipView_->documentView() != header) headerClipView_->setDocumentView(header);
    // A header that has no height yet gets 17.
    float hh = header ? (header->frame().size.height > 0 ? header->frame().size.height : 17) : 0;
    // Rulers, scrollers and header come off the inner area. With 300 x 200 inside, no rulers, both
    // scrollers 15 thick and a header of 17, the content is 285 x 168.
    float contentWidth = std::max(0.0f, inner.size.width - rv - sw);
    float contentHeight = std::max(0.0f, inner.size.height - rh - sh - hh);
    // Starts to the right of the vertical ruler, so that it lines up with the content's left edge.
    place(horizontalRuler_.get(), hRuler != nullptr, MakeRect(MinX(inner) + rv, MinY(inner), contentWidth, rh));
    place(headerClipView_.get(), header != nullptr, MakeRect(MinX(inner) + rv, MinY(inner) + rh, contentWidth, hh));
    place(verticalRuler_.get(), vRuler != nullptr, MakeRect(MinX(inner), MinY(inner) + rh + hh, rv, contentHeight));
    // The vertical scroller runs beside the rows, not beside the header.
    place(verticalScroller_.get(), hasVerticalScroller_,
          MakeRect(MaxX(inner) - sw, MinY(inner) + hh, sw ? sw : Scroller::scrollerWidth(),
                   std::max(0.0f, inner.size.height - sh - hh)));
    // Runs under the vertical ruler too, but stops short of the vertical scroller. A hidden
    // scroller has sh = 0 yet keeps its full thickness, so it lies just past the inner edge and
    // stays a subview, ready to be shown again.
    place(horizontalScroller_.get(), hasHorizontalScroller_,
          MakeRect(MinX(inner), MaxY(inner) - sh, std::max(0.0f, inner.size.width - sw), sh ? sh : Scroller::scrollerWidth()));
    contentView_->setFrame(MakeRect(MinX(inner) + rv, MinY(inner) + rh + hh, contentWidth, contentHeight));
    // Cleared before the last call, because reflectScrolledClipView does nothing while it is set.
    tiling_ = false;
    setNeedsDisplay(true);
    reflectScrolledClipView(contentView_.get());
}

// Sets each scroller's value, knob size and enabled state from the clip view's bounds, and answers
// whether one was shown or hidden, in which case the layout is out of date.
bool ScrollView::updateScrollers() {
    ClipView* clip = contentView_.get();
    Rect doc = clip->documentRect(), visible = clip->bounds();
    bool changed = false;
    auto update = [&](Scroller* scroller, bool vertical) {
        if (!scroller) return;
        float docLength = vertical ? doc.size.height : doc.size.width;
        float visibleLength = vertical ? visible.size.height : visible.size.width;
        float range = docLength - visibleLength;
        double value = 0, proportion = 1;
        // A document that fits keeps value 0 and proportion 1, which disables the scroller. For a
        // length of 400, 100 of it visible from 75 on, the range is 300, the value 75 / 300 = 0.25
        // and the proportion 100 / 400 = 0.25.
        if (range > 0 && docLength > 0) {
            value = ((vertical ? MinY(visible) - MinY(doc) : MinX(visible) - MinX(doc))) / range;
            // The value counts from the top; an unflipped document's top is its maximum y.
            if (vertical && !clip->isFlipped()) value = 1 - value;
            proportion = visibleLength / docLength;
        }
        scroller->setFloatValueKnobProportion(value, proportion);
        scroller->setEnabled(proportion < 1);
        // Acts only when the state really flips, so a settled layout answers false and ends the
        // rounds in reflectScrolledClipView.
        if (autohidesScrollers_ && scroller->isHidden() != (proportion >= 1)) {
            scroller->setHidden(proportion >= 1);
            changed = true;
        }
    };
    if (hasVerticalScroller_) update(verticalScroller_.get(), true);
    if (hasHorizontalScroller_) update(horizontalScroller_.get(), false);
    return changed;
}

void ScrollView::reflectScrolledClipView(ClipView* clipView) {
    // Other clip views are ignored, among them the one that holds the header.
    if (tiling_ || clipView != contentView_.get()) return;
    // Hiding or showing a scroller changes the content size, which may change
    // whether the other one is needed; two more rounds settle both.
    for (int round = 0; round < 3 && updateScrollers(); ++round) tile();
    if (headerClipView_ && headerClipView_->documentView()) {
        Point origin = headerClipView_->bounds().origin;
        // The header follows sideways only and keeps its own y; equal positions are left alone.
        if (origin.x != clipView->bounds().origin.x) headerClipView_->scrollToPoint({clipView->bounds().origin.x, origin.y});
    }
    if (horizontalRuler_) horizontalRuler_->setNeedsDisplay(true);
    if (verticalRuler_) verticalRuler_->setNeedsDisplay(true);
}

void ScrollView::setFrame(Rect frame) {
    View::setFrame(frame);
    tile();
}

// tile alone decides where the parts go, so the base class's resizing is not called.
void ScrollView::resizeSubviewsWithOldSize(Size) { tile(); }

// ---- Scrolling --------------------------------------------------------------

void ScrollView::scrollClipViewToPoint(ClipView* clipView, Point point) {
    if (clipView) clipView->scrollToPoint(point);
}

// In an unflipped clip view y grows upwards, so moving towards the end lowers it: a delta of 10 at
// y = 50 gives 60 when flipped and 40 when not. The new origin is not limited here.
void ScrollView::scrollBy(float delta, bool vertical) {
    ClipView* clip = contentView_.get();
    Point origin = clip->bounds().origin;
    if (vertical) origin.y += clip->isFlipped() ? delta : -delta;
    else origin.x += delta;
    scrollClipViewToPoint(clip, origin);
}

void ScrollView::scrollWheel(Event* event) {
    if (!event || !documentView()) return;
    // A positive delta moves the content towards its start (up or left); a
    // notch of the wheel (a delta of 1) goes three lines, as on the desktop.
    if (event->deltaY() != 0) scrollBy(-event->deltaY() * wheelLinesPerNotch * verticalLineScroll_, true);
    // With the default line of 10, a sideways delta of 0.5 moves the origin by -0.5 * 3 * 10 =
    // -15.
    if (event->deltaX() != 0) scrollBy(-event->deltaX() * wheelLinesPerNotch * horizontalLineScroll_, false);
}

void ScrollView::scrollerAction(Object* sender) {
    auto* scroller = dynamicCast<Scroller>(sender);
    if (!scroller || !documentView()) return;
    // A sender that is not the vertical scroller is handled as the horizontal one.
    bool vertical = scroller == verticalScroller_.get();
    ClipView* clip = contentView_.get();
    Rect visible = clip->bounds();
    float line = vertical ? verticalLineScroll_ : horizontalLineScroll_;
    // A page leaves a strip of the old content in sight but never moves less than a line. With
    // both amounts at 10, a visible length of 100 pages by 90, and one of 15 pages by 10 instead
    // of 5.
    float page = std::max(line, (vertical ? visible.size.height : visible.size.width) -
                                    (vertical ? verticalPageScroll_ : horizontalPageScroll_));
    switch (scroller->hitPart()) {
    case ScrollerDecrementLine: scrollBy(-line, vertical); break;
    case ScrollerIncrementLine: scrollBy(line, vertical); break;
    case ScrollerDecrementPage: scrollBy(-page, vertical); break;
    case ScrollerIncrementPage: scrollBy(page, vertical); break;
    case ScrollerKnob:
    case ScrollerKnobSlot: {
        Rect doc = clip->documentRect();
        double value = scroller->floatValue();
        Point origin = visible.origin;
        if (vertical) {
            // Reverses the sum in updateScrollers, including its turn for unflipped views. For a
            // document from 0 to 400 with 100 visible, a value of 0.25 gives y = 75 when flipped,
            // and 0.75 * 300 = 225 when not.
            if (!clip->isFlipped()) value = 1 - value;
            origin.y = MinY(doc) + static_cast<float>(value * (doc.size.height - visible.size.height));
        } else {
            origin.x = MinX(doc) + static_cast<float>(value * (doc.size.width - visible.size.width));
        }
        scrollClipViewToPoint(clip, origin);
        break;
    }
    default: break;
    }
}

// Draws only the border, and draws it whole whatever rectangle is asked for. tile insets the parts
// by the same width, so they do not cover it.
void ScrollView::drawRect(Rect) {
    float b = borderWidth(borderType_);
    if (b == 0) return;
    (borderType_ == LineBorder ? Color::blackColor() : Color::controlShadowColor())->setFill();
    FrameRectWithWidth(bounds(), b);
}

} // namespace ns
