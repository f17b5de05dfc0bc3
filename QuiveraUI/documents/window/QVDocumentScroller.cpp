/*
 * Draws the plain scroller, then page numbers over its slot, then the knob once more on top. The
 * two subclasses choose the axis and the tiling they serve, and share one routine that maps page
 * frames to slot positions. Dragging is separate: entering notes the time, updates compare against
 * it and move the scroller, leaving clears it. The page-number flag governs both parts, but drag
 * types are registered only on arrival in a superview, so the flag has to be set before that.
 */
#include "QuiveraUI/documents/window/QVDocumentScroller.h"

#include "QuiveraUI/documents/window/Scroller+KLTHitPart.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/ActionDispatch.h"
#include "appkit/AttributeNames.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Font.h"
#include "appkit/ScrollView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <cmath>

NS_DEFINE_CLASS(QVDocumentScroller)
NS_DEFINE_CLASS(QVDocumentHScroller)
NS_DEFINE_CLASS(QVDocumentVScroller)

using namespace ns;

namespace {

// How long a drag rests over the scroller before it scrolls.
constexpr TimeInterval dragScrollDelay = 0.5;

Ref<Dictionary> numberAttributes(double white) {
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::systemFontOfSize(8.0f).get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::colorWithCalibratedWhite(white, 1.0).get(),
                                NSForegroundColorAttributeName);
    return attributes;
}

// `dark` is the caller's slot, null at first and filled at the first hundredth page, so later ones
// reuse it. Pages 100 and 200 come out dark, 50 and 150 do not.
Dictionary* attributesForPage(unsigned number, Dictionary*& dark) {
    if (number >= 100 && number % 100 == 0) {
        if (!dark) dark = QVDocumentScroller::darkInfoAttributes();
        return dark;
    }
    return QVDocumentScroller::infoAttributes();
}

} // namespace

void QVDocumentScroller::describeClass(ClassBuilder<QVDocumentScroller>& b) {
    NS_METHODS(b, infoAttributes, darkInfoAttributes, copyAttributesFromScroller, documentView, document,
               shouldDrawPageNumbersForDocumentView, draggingEntered, draggingUpdated, draggingExited,
               prepareForDragOperation, performDragOperation, concludeDragOperation, draggingEnded)
        .property("shouldDrawPageNumbers", &QVDocumentScroller::shouldDrawPageNumbers,
                  &QVDocumentScroller::setShouldDrawPageNumbers)
        .classMethod("pageModulusForMean:minimum:", &QVDocumentScroller::pageModulusForMean)
        .method("drawPageNumbers:forDocumentView:inRect:", &QVDocumentScroller::drawPageNumbers);
}

QVDocumentScroller::~QVDocumentScroller() {
    unregisterDraggedTypes();
}

Dictionary* QVDocumentScroller::infoAttributes() {
    static Ref<Dictionary> attributes = numberAttributes(0.3);
    return attributes.get();
}

Dictionary* QVDocumentScroller::darkInfoAttributes() {
    static Ref<Dictionary> attributes = numberAttributes(0.05);
    return attributes.get();
}

// Takes over appearance and enabling only; value, knob proportion, target and action stay as they
// are.
void QVDocumentScroller::copyAttributesFromScroller(Scroller* scroller) {
    if (!scroller) return;
    setEnabled(scroller->isEnabled());
    setControlSize(scroller->controlSize());
    setControlTint(scroller->controlTint());
    setArrowsPosition(scroller->arrowsPosition());
}

// Works only while the scroller sits directly in a scroll view whose document view is a
// ZNRDocumentView; otherwise the result is null, and no page numbers are drawn.
ZNRDocumentView* QVDocumentScroller::documentView() const {
    auto* scrollView = dynamicCast<ScrollView>(superview());
    return scrollView ? dynamicCast<ZNRDocumentView>(scrollView->documentView()) : nullptr;
}

ZNRDocument* QVDocumentScroller::document() const {
    ZNRDocumentView* view = documentView();
    return view ? view->document() : nullptr;
}

void QVDocumentScroller::setShouldDrawPageNumbers(bool flag) {
    if (flag == shouldDrawPageNumbers_) return;
    shouldDrawPageNumbers_ = flag;
    setNeedsDisplay(true);
}

bool QVDocumentScroller::shouldDrawPageNumbersForDocumentView(ZNRDocumentView* view) const {
    return view && shouldDrawPageNumbers_ && isEnabled() && knobProportion() > 0.0 && knobProportion() < 1.0;
}

// Rounds the number of pages that one label spans up to the next step in the list. With 4 points
// per page and 14 needed, 14 / 4 = 3.5 becomes 4, so every 5th page is numbered; with 0.5 points,
// 28 gives 50. Beyond 100 the answer is 250.
unsigned QVDocumentScroller::pageModulusForMean(float mean, float minimum) {
    if (mean >= minimum) return 1;
    double needed = std::ceil(static_cast<double>(minimum) / mean);
    for (unsigned step : {5u, 10u, 25u, 50u, 100u})
        if (step >= needed) return step;
    return 250;
}

void QVDocumentScroller::drawRect(Rect rect) {
    // A knob that fills the slot shows as a disabled scroller for this drawing.
    bool enabled = isEnabled();
    double value = floatValue(), proportion = knobProportion();
    bool disabledHere = enabled && proportion > 0.9999;
    // Noted before the setters below, which can mark the view for display themselves.
    bool wasDirty = needsDisplay();
    if (disabledHere) {
        setEnabled(false);
        setFloatValueKnobProportion(0.0, 1.0);
        enabled = false;
    }
    Scroller::drawRect(rect);
    ZNRDocumentView* view = documentView();
    // `enabled` is the local copy, already false for a filled slot, so that case draws no numbers.
    // A single page gets none either.
    if (enabled && shouldDrawPageNumbersForDocumentView(view) && view->numberOfPages() > 1) {
        drawPageNumbers(static_cast<unsigned>(view->numberOfPages()), view, rectForPart(ScrollerKnobSlot));
        // The base class drew the knob before the numbers; drawing it again puts it above those it
        // overlaps.
        drawKnob();
    }
    if (disabledHere) {
        setFloatValueKnobProportion(value, proportion);
        setEnabled(true);
        // Putting the state back is no change that needs another drawing.
        if (!wasDirty) setNeedsDisplay(false);
    }
}

void QVDocumentScroller::viewWillMoveToSuperview(View* superview) {
    // Dropped ahead of each move, so a scroller taken out of its superview keeps no registration;
    // viewDidMoveToSuperview registers again if it has a new one.
    unregisterDraggedTypes();
    Scroller::viewWillMoveToSuperview(superview);
}

void QVDocumentScroller::viewDidMoveToSuperview() {
    Scroller::viewDidMoveToSuperview();
    if (shouldDrawPageNumbers_ && superview())
        registerForDraggedTypes(QVDragOperationManager::dragOperationManager()->pasteboardTypes());
}

DragOperation QVDocumentScroller::draggingEntered(DraggingInfo* info) {
    dragStartedAt_ = Date::date();
    return draggingUpdated(info);
}

DragOperation QVDocumentScroller::draggingUpdated(DraggingInfo* info) {
    // The interval to a past date is negative, hence the minus sign. The clock runs from entry and
    // pointer movement does not restart it, so once 0.5 seconds have passed each update may
    // scroll.
    if (!dragStartedAt_ || -dragStartedAt_->timeIntervalSinceNow() < dragScrollDelay)
        return DragOperationNone;
    // A knob that fills its slot has no travel, and the division below needs some.
    if (knobProportion() >= 1.0 || !isEnabled() || !info) return DragOperationNone;
    Point location = convertPointFromView(info->draggingLocation(), nullptr);
    Rect slot = rectForPart(ScrollerKnobSlot), knob = rectForPart(ScrollerKnob);
    if (!PointInRect(location, slot)) return DragOperationNone;
    // Puts the knob's centre under the pointer, along the slot's longer side. In a slot 200 long
    // starting at 0 with a knob of 40, a pointer at 100 gives (100 - 20) / 160 = 0.5; at 10 it
    // gives a negative value, which the clamp turns into 0.
    double v =
        slot.size.width > slot.size.height
            ? (location.x - (slot.origin.x + knob.size.width * 0.5)) / (slot.size.width - knob.size.width)
            : (location.y - (slot.origin.y + knob.size.height * 0.5)) / (slot.size.height - knob.size.height);
    v = std::clamp(v, 0.0, 1.0);
    setFloatValue(v);
    // Set before the action goes out, so a receiver that asks for the hit part sees a jump within
    // the slot.
    KLTScrollerSetHitPart(this, ScrollerKnobSlot);
    if (!action().isNull()) ns::sendAction(action(), target(), this);
    return DragOperationNone;
}

void QVDocumentScroller::draggingExited(DraggingInfo*) {
    // Without a start time draggingUpdated returns at once; the next entry begins a new wait.
    dragStartedAt_ = nullptr;
}

// Entries are keyed by text alone. The whole map may be cleared here, so no reference to an entry
// may be held across this call.
Size QVDocumentScroller::labelSize(const std::string& text, Dictionary* attributes) {
    // Bounded: a document whose page count keeps changing must not grow it forever.
    if (labels_.size() > 1024) labels_.clear();
    return labels_[text].sizeWithAttributes(text, attributes);
}

void QVDocumentScroller::drawLabel(const std::string& text, Point at, Dictionary* attributes) {
    StringDrawingCache& cache = labels_[text];
    cache.drawInRectWithAttributes(text, Rect{at, cache.sizeWithAttributes(text, attributes)}, attributes);
}

std::string QVDocumentScroller::pageNumberText(unsigned number) const {
    return format("%u", number);
}

void QVDocumentScroller::drawPageNumbersAlong(Axis axis, unsigned pageCount, ZNRDocumentView* view,
                                              Rect slot) {
    bool horizontal = axis == Axis::Horizontal;
    auto start = [horizontal](Rect r) { return horizontal ? r.origin.x : r.origin.y; };
    auto length = [horizontal](Rect r) { return horizontal ? r.size.width : r.size.height; };
    auto extent = [horizontal](Size s) { return horizontal ? s.width : s.height; };
    // The zero test also guards the division by pageCount further down.
    if (length(slot) <= 20.0f || pageCount == 0) return;
    // Slot points per unit of the document view: a slot of 200 for a view 4000 long gives 0.05, so
    // a page starting at 1000 lies 50 into the slot.
    float scale = length(slot) / length(view->bounds());
    float spacing = view->pageViewSpacing();
    // The knob's rounded ends leave room for a number beside them.
    float inset = horizontal ? 4.0f : 3.0f;
    Rect knob = rectForPart(ScrollerKnob);
    knob = Rect{{knob.origin.x + inset, knob.origin.y},
                {std::max(0.0f, knob.size.width - 2 * inset), knob.size.height}};
    Dictionary* info = infoAttributes();
    Dictionary* dark = nullptr;
    // The last page number has the most digits, so its size stands for all. If it needs 16 points
    // and 120 pages share a slot of 400, each page has 3.33, 16 / 3.33 = 4.8 rounds up to 5, and
    // the step is 5.
    float minimum = std::ceil(extent(labelSize(format("%u", pageCount), info))) + (horizontal ? 2.0f : 0.0f);
    unsigned step = pageModulusForMean(length(slot) / pageCount, minimum);
    const auto& pageViews = view->pageViews();
    // Starting at step - 1 makes the numbers multiples of the step: step 5 visits indexes 4, 9,
    // 14, which are pages 5, 10, 15. The second bound covers a page count larger than the list of
    // page views.
    for (unsigned index = step - 1; index < pageCount && index < pageViews.size(); index += step) {
        unsigned number = index + 1;
        Rect frame = pageViews[index]->frame();
        float at = start(slot) + scale * start(frame);
        float span = scale * (length(frame) + 2 * spacing);
        Rect band = horizontal ? Rect{{at, slot.origin.y}, {span, slot.size.height}}
                               : Rect{{slot.origin.x, at}, {slot.size.width, span}};
        // Skipped only when the knob covers the page's whole span; 0.001 absorbs rounding. A
        // partly covered number is still drawn, and drawRect's second knob drawing hides the
        // overlap.
        if (span <= length(IntersectionRect(band, knob)) + 0.001f) continue;
        std::string text = pageNumberText(number);
        Dictionary* attributes = attributesForPage(number, dark);
        Size size = labelSize(text, attributes);
        if (start(slot) + length(slot) <= at + extent(size)) continue;
        Point origin = horizontal
                           ? Point{at + (span - size.width) * 0.5f, slot.origin.y + 2.0f}
                           : Point{std::nearbyint(slot.origin.x + (slot.size.width - size.width) * 0.5f),
                                   at + (span - size.height) * 0.5f};
        drawLabel(text, origin, attributes);
    }
}

// ---- Horizontal ---------------------------------------------------------------

bool QVDocumentHScroller::shouldDrawPageNumbersForDocumentView(ZNRDocumentView* view) const {
    // The vertical scroller makes the opposite test, so for one document view at most one of the
    // two directions shows numbers.
    return QVDocumentScroller::shouldDrawPageNumbersForDocumentView(view) && !view->tileVertically();
}

void QVDocumentHScroller::drawPageNumbers(unsigned pageCount, ZNRDocumentView* view, Rect slot) {
    drawPageNumbersAlong(Axis::Horizontal, pageCount, view, slot);
}

// ---- Vertical -------------------------------------------------------------------

void QVDocumentVScroller::describeClass(ClassBuilder<QVDocumentVScroller>& b) {
    b.classMethod("pageLabel:", &QVDocumentVScroller::pageLabel);
}

std::string QVDocumentVScroller::pageLabel(unsigned number) {
    if (number <= 999) return format("%u", number);
    // Has to come before the remainder, or page 2000 would read "0". Remainders are not padded:
    // 2350 reads "350" and 1005 reads "5".
    if (number % 1000 == 0) return format("%u K", number / 1000);
    return format("%u", number % 1000);
}

bool QVDocumentVScroller::shouldDrawPageNumbersForDocumentView(ZNRDocumentView* view) const {
    return QVDocumentScroller::shouldDrawPageNumbersForDocumentView(view) && view->tileVertically();
}

std::string QVDocumentVScroller::pageNumberText(unsigned number) const {
    return pageLabel(number);
}

void QVDocumentVScroller::drawPageNumbers(unsigned pageCount, ZNRDocumentView* view, Rect slot) {
    drawPageNumbersAlong(Axis::Vertical, pageCount, view, slot);
}
