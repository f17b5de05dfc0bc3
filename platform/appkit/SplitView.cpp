/*
 * Arranges subviews along one axis with dividers between them, and moves a divider with the mouse.
 * The layout and drag code works in positions along the split, which start, length, along and span
 * translate from and to rectangles, so it serves both directions. Divider positions are not
 * stored: dividerRect derives them from the frame before the divider, so setting frames moves
 * dividers as well. adjustSubviews shares out the whole room again, while a drag goes from
 * mouseDown to moveDivider, which changes only the two neighbours.
 */
#include "appkit/SplitView.h"

#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "appkit/SelectorCall.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

namespace ns {

NS_DEFINE_STRINGS(NSSplitViewWillResizeSubviewsNotification, NSSplitViewDidResizeSubviewsNotification);

NS_DEFINE_CLASS_NAMED(SplitView, "NSSplitView")

void SplitView::describeClass(ClassBuilder<SplitView>& b) {
    NS_METHODS(b, adjustSubviews, dividerRect, isSubviewCollapsed)
        .property("vertical", &SplitView::isVertical, &SplitView::setVertical)
        NS_PROPERTIES((dividerThickness, setDividerThickness), (delegate, setDelegate));
}

void SplitView::setVertical(bool flag) {
    if (vertical_ == flag) return;
    // adjustSubviews now measures the old frames along the other axis. Panes laid out by span all
    // have the same extent there, so they come out equal.
    vertical_ = flag;
    adjustSubviews();
}

void SplitView::setDividerThickness(float thickness) {
    dividerThickness_ = std::max(0.0f, thickness);
    adjustSubviews();
}

// Covers `from` to `from + size` along the split and the full bounds across it.
Rect SplitView::span(float from, float size) const {
    Rect b = bounds();
    return vertical_ ? Rect{{from, b.origin.y}, {size, b.size.height}} : Rect{{b.origin.x, from}, {b.size.width, size}};
}

void SplitView::post(const char* name, long dividerIndex) {
    Ref<Dictionary> info;
    // A negative index stands for a layout of all panes, and the notification then carries no
    // dictionary.
    if (dividerIndex >= 0) {
        auto dict = make<MutableDictionary>();
        dict->setObjectForKey(toObject(dividerIndex).get(), "NSSplitViewDividerIndex");
        info = Ref<Dictionary>(dict.get());
    }
    NotificationCenter::defaultCenter()->postNotificationName(name, this, info.get());
}

void SplitView::adjustSubviews() {
    const auto& views = subviews();
    if (views.empty()) return;
    post(NSSplitViewWillResizeSubviewsNotification, -1);
    // With a length of 218, three panes and dividers of 9, the room is 200; panes that were 25, 25
    // and 50 long become 50, 50 and 100.
    float room = std::max(0.0f, length(bounds()) - dividerThickness() * static_cast<float>(views.size() - 1));
    float used = 0;
    for (const auto& view : views) used += length(view->frame());
    float at = start(bounds());
    for (const auto& view : views) {
        // When all panes have zero length there are no shares to keep, so the room is split
        // evenly. Otherwise a collapsed pane stays at zero.
        float size = used > 0 ? length(view->frame()) * room / used : room / static_cast<float>(views.size());
        view->setFrame(span(at, size));
        at += size + dividerThickness();
    }
    setNeedsDisplay(true);
    post(NSSplitViewDidResizeSubviewsNotification, -1);
}

void SplitView::resizeSubviewsWithOldSize(Size oldSize) {
    if (Object* delegate = delegate_.get();
        delegate && sendWithArguments(delegate, SEL("splitView:resizeSubviewsWithOldSize:"),
                                      {this, toObject(oldSize).get()}))
        return;
    adjustSubviews();
}

Rect SplitView::dividerRect(long index) const {
    const auto& views = subviews();
    if (index < 0 || index + 1 >= static_cast<long>(views.size())) return {};
    Rect before = views[index]->frame();
    return span(start(before) + length(before), dividerThickness());
}

bool SplitView::isSubviewCollapsed(View* subview) const {
    // Judged by the current length alone; a null view or one that is not a direct subview gives
    // false.
    return subview && subview->superview() == this && length(subview->frame()) == 0;
}

// ---- divider drags

void SplitView::mouseDown(Event* event) {
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    long index = -1;
    for (long i = 0; i + 1 < static_cast<long>(subviews().size()); ++i)
        if (PointInRect(point, dividerRect(i))) index = i;
    if (index < 0) return;
    // Keeps the view alive through the drag, during which delegate calls and notifications run
    // other code.
    Ref<SplitView> keep(this);
    // The divider keeps the same place under the pointer.
    float grip = along(point) - start(dividerRect(index));
    if (!window()) return;
    auto follow = [&](Event* next) {
        // A divider at 100 grabbed at 104 has a grip of 4, so a pointer at 150 proposes 146. The
        // release is applied like any drag step.
        moveDivider(index, along(convertPointFromView(next->locationInWindow(), nullptr)) - grip);
        return next->type() != EventType::LeftMouseUp;
    };
    MouseTracker().onDrag(follow).onUp(follow).track();
}

void SplitView::moveDivider(long index, float proposed) {
    View* before = subviews()[index].get();
    View* after = subviews()[index + 1].get();
    // The divider's start may range from the first pane having no length to the second having
    // none. For panes at 0 to 100 and 109 to 209 with a divider of 9, that is 0 to 200.
    float lowest = start(before->frame());
    float highest = start(after->frame()) + length(after->frame()) - dividerThickness();
    float minimum = lowest, maximum = highest;
    Object* delegate = delegate_.get();
    auto ask = [&](const char* selector, float value) {
        Ref<Object> answer;
        if (delegate && sendWithArguments(delegate, SEL(selector), {this, toObject(value).get(), toObject(index).get()},
                                          &answer))
            return fromObject<float>(answer.get());
        return value;
    };
    // The maximum is clamped against the minimum already settled, so the bounds stay in order and
    // the minimum wins if the delegate's answers cross.
    minimum = std::clamp(ask("splitView:constrainMinCoordinate:ofSubviewAt:", lowest), lowest, highest);
    maximum = std::clamp(ask("splitView:constrainMaxCoordinate:ofSubviewAt:", highest), minimum, highest);
    auto canCollapse = [&](View* view) {
        Ref<Object> answer;
        return delegate && sendWithArguments(delegate, SEL("splitView:canCollapseSubview:"), {this, view}, &answer) &&
               fromObject<bool>(answer.get());
    };
    // With a lowest of 0 and a minimum of 80, a proposal of 39 collapses the first pane if the
    // delegate agrees, while 40 to 79 hold the divider at 80. The far end mirrors this.
    float position = std::clamp(proposed, minimum, maximum);
    if (proposed < (lowest + minimum) / 2 && minimum > lowest && canCollapse(before)) position = lowest;
    if (proposed > (highest + maximum) / 2 && maximum < highest && canCollapse(after)) position = highest;
    // Pushing against a limit changes nothing, so it posts no notifications.
    if (position == start(dividerRect(index))) return;
    post(NSSplitViewWillResizeSubviewsNotification, index);
    // The two lengths always add up to highest - lowest, so the other panes need not move.
    before->setFrame(span(lowest, position - lowest));
    after->setFrame(span(position + dividerThickness(), highest - position));
    setNeedsDisplay(true);
    post(NSSplitViewDidResizeSubviewsNotification, index);
}

void SplitView::drawRect(Rect) {
    if (!GraphicsContext::currentContext()) return;
    for (long i = 0; i + 1 < static_cast<long>(subviews().size()); ++i) {
        Color::controlColor()->setFill();
        RectFill(dividerRect(i));
        Color::controlShadowColor()->setFill();
        Rect divider = dividerRect(i);
        // A line one unit wide in the middle: for a divider at 100 with thickness 9 it starts at
        // 104.
        RectFill(span(start(divider) + length(divider) / 2 - 0.5f, 1));
    }
}

} // namespace ns
