/*
 * Keeps a row of segments and turns clicks and key presses into selection changes and action
 * messages. A mouse press is followed in mouseDown and ends in pick, which keyDown also calls;
 * pick changes the selection by tracking mode and then sends the action, whereas the public
 * setters change state without sending it. Three indexes are shared between the methods:
 * lastSelected_ for the selection, focused_ for the keyboard and pressed_ for the segment held
 * down by the mouse, with -1 for none. Layout is not stored: frameForSegment derives it from the
 * bounds for both hit testing and drawing.
 */
#include "appkit/SegmentedControl.h"

#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS(SegmentedControl)

void SegmentedControl::describeClass(ClassBuilder<SegmentedControl>& b) {
    NS_METHODS(b, segmentAtPoint, frameForSegment, selectSegmentWithTag)
        NS_PROPERTIES((segmentCount, setSegmentCount), (selectedSegment, setSelectedSegment))
        .method("labelForSegment:", &SegmentedControl::labelForSegment)
        .method("setLabel:forSegment:", &SegmentedControl::setLabelForSegment)
        .method("widthForSegment:", &SegmentedControl::widthForSegment)
        .method("setWidth:forSegment:", &SegmentedControl::setWidthForSegment)
        .method("isEnabledForSegment:", &SegmentedControl::isEnabledForSegment)
        .method("setEnabled:forSegment:", &SegmentedControl::setEnabledForSegment)
        .method("isSelectedForSegment:", &SegmentedControl::isSelectedForSegment)
        .method("setSelected:forSegment:", &SegmentedControl::setSelectedForSegment)
        .method("tagForSegment:", &SegmentedControl::tagForSegment)
        .method("setTag:forSegment:", &SegmentedControl::setTagForSegment);
}

namespace {

// Disabled wins over selected when the colour is chosen. sizeToFit measures with the same font
// that drawRect uses, so a change here affects both.
Ref<Dictionary> segmentLabelAttributes(bool enabled, bool selected) {
    Ref<Color> colour = !enabled ? Color::disabledControlTextColor()
                        : selected ? Color::selectedControlTextColor()
                                   : Color::controlTextColor();
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::systemFontOfSize(Font::systemFontSize() - 2).get(), NSFontAttributeName);
    attributes->setObjectForKey(colour.get(), NSForegroundColorAttributeName);
    return attributes;
}

} // namespace

void SegmentedControl::setSegmentCount(long count) {
    // A negative count is treated as 0; cast straight to an unsigned size it would become
    // enormous.
    segments_.resize(std::size_t(std::max(0L, count)));
    if (!valid(lastSelected_)) lastSelected_ = -1;
    // The focus falls back to the first segment even if that one is disabled; becomeFirstResponder
    // looks for an enabled one when the keyboard arrives.
    if (!valid(focused_)) focused_ = segments_.empty() ? -1 : 0;
    setNeedsDisplay(true);
}

std::string SegmentedControl::labelForSegment(long segment) const {
    // The per-segment getters answer an index outside the row with a neutral value, and the
    // setters ignore it, so callers need not check the count first.
    return valid(segment) ? segments_[segment].label : std::string();
}

void SegmentedControl::setLabelForSegment(const std::string& label, long segment) {
    if (!valid(segment)) return;
    segments_[segment].label = label;
    setNeedsDisplay(true);
}

float SegmentedControl::widthForSegment(long segment) const { return valid(segment) ? segments_[segment].width : 0; }

void SegmentedControl::setWidthForSegment(float width, long segment) {
    if (!valid(segment)) return;
    // A negative width becomes 0, which makes the segment flexible.
    segments_[segment].width = std::max(0.0f, width);
    setNeedsDisplay(true);
}

bool SegmentedControl::isEnabledForSegment(long segment) const { return valid(segment) && segments_[segment].enabled; }

void SegmentedControl::setEnabledForSegment(bool flag, long segment) {
    if (!valid(segment)) return;
    segments_[segment].enabled = flag;
    setNeedsDisplay(true);
}

bool SegmentedControl::isSelectedForSegment(long segment) const {
    return valid(segment) && segments_[segment].selected;
}

void SegmentedControl::setSelectedForSegment(bool flag, long segment) {
    if (!valid(segment)) return;
    // The loop clears the chosen segment as well, so it must run before the flag is set below.
    if (flag && trackingMode_ == SegmentSwitchTrackingSelectOne)
        for (Segment& other : segments_) other.selected = false;
    segments_[segment].selected = flag;
    // Deselecting a segment other than the last selected one leaves lastSelected_ as it is.
    if (flag) lastSelected_ = segment;
    else if (lastSelected_ == segment) lastSelected_ = -1;
    setNeedsDisplay(true);
}

int SegmentedControl::tagForSegment(long segment) const { return valid(segment) ? segments_[segment].tag : 0; }

void SegmentedControl::setTagForSegment(int tag, long segment) {
    // Tags are not drawn, so no redraw is asked for.
    if (valid(segment)) segments_[segment].tag = tag;
}

long SegmentedControl::selectedSegment() const {
    // The flag is checked as well as the index, since lastSelected_ may point at a segment that is
    // no longer selected. The fallback is the lowest selected index.
    if (valid(lastSelected_) && segments_[lastSelected_].selected) return lastSelected_;
    for (long i = 0; i < segmentCount(); ++i)
        if (segments_[i].selected) return i;
    return -1;
}

void SegmentedControl::setSelectedSegment(long segment) {
    if (segment == -1) {
        for (Segment& each : segments_) each.selected = false;
        lastSelected_ = -1;
        setNeedsDisplay(true);
        return;
    }
    if (!valid(segment)) return;
    // Outside select-one mode this adds to the selection and leaves the other segments selected.
    // Unlike pick, it also accepts a disabled segment.
    setSelectedForSegment(true, segment);
    focused_ = segment;
}

// The first match wins when tags repeat. New segments have tag 0, so looking for 0 finds the first
// one whose tag was never changed.
bool SegmentedControl::selectSegmentWithTag(int tag) {
    for (long i = 0; i < segmentCount(); ++i)
        if (segments_[i].tag == tag) {
            setSelectedSegment(i);
            return true;
        }
    return false;
}

// In bounds 300 wide, widths of 100, 0 and 0 leave 200 for two flexible segments, giving 100 each.
std::vector<float> SegmentedControl::segmentWidths() const {
    std::vector<float> widths;
    float fixed = 0;
    long flexible = 0;
    for (const Segment& each : segments_) {
        fixed += each.width;
        if (each.width == 0) ++flexible;
    }
    // The check on flexible avoids dividing by zero, and the lower limit of 0 keeps shares from
    // going negative when the fixed widths exceed the bounds.
    const float share = flexible ? std::max(0.0f, (bounds().size.width - fixed) / float(flexible)) : 0;
    for (const Segment& each : segments_) widths.push_back(each.width > 0 ? each.width : share);
    return widths;
}

Rect SegmentedControl::frameForSegment(long segment) const {
    if (!valid(segment)) return ZeroRect;
    std::vector<float> widths = segmentWidths();
    float x = bounds().origin.x;
    // A segment starts where the widths of those before it end, so one changed width can move
    // every later segment.
    for (long i = 0; i < segment; ++i) x += widths[i];
    return Rect{{x, bounds().origin.y}, {widths[segment], bounds().size.height}};
}

long SegmentedControl::segmentAtPoint(Point point) const {
    // Each step works out the widths of the whole row again, so the cost grows with the square of
    // the segment count.
    for (long i = 0; i < segmentCount(); ++i)
        if (PointInRect(point, frameForSegment(i))) return i;
    return -1;
}

void SegmentedControl::pick(long segment) {
    // Also covers Space pressed with no focused segment, when the index is -1.
    if (!valid(segment) || !segments_[segment].enabled) return;
    focused_ = segment;
    switch (trackingMode_) {
    case SegmentSwitchTrackingSelectOne:
        setSelectedForSegment(true, segment);
        break;
    case SegmentSwitchTrackingSelectAny:
        // Each pick toggles the one segment and leaves the others alone.
        setSelectedForSegment(!segments_[segment].selected, segment);
        if (!segments_[segment].selected) lastSelected_ = segment;
        break;
    case SegmentSwitchTrackingMomentary:
        // Picked for the length of the action only: the target reads selectedSegment.
        setSelectedForSegment(true, segment);
        break;
    }
    sendActionTo(action(), target());
    // Comes after the action, so the target still sees the selection. The target may have removed
    // segments meanwhile; setSelectedForSegment checks the index again.
    if (trackingMode_ == SegmentSwitchTrackingMomentary) setSelectedForSegment(false, segment);
}

void SegmentedControl::mouseDown(Event* event) {
    if (!isEnabled()) return;
    const long segment = segmentAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    if (!valid(segment) || !segments_[segment].enabled) return;
    // A click gives the control the keyboard, so the arrows go on from there.
    if (window() && window()->firstResponder() != this && acceptsFirstResponder()) window()->makeFirstResponder(this);
    // Has to follow makeFirstResponder, because becomeFirstResponder may move the focus to another
    // segment.
    focused_ = segment;
    pressed_ = segment;
    setNeedsDisplay(true);
    // Without a window there is nothing to track, and the press counts at once as a finished
    // click.
    bool inside = true;
    if (window()) {
        auto follow = [&](Event* e) {
            // Only the segment first pressed counts. Sliding to a neighbour removes the highlight,
            // and coming back restores it.
            inside = segmentAtPoint(convertPointFromView(e->locationInWindow(), nullptr)) == segment;
            pressed_ = inside ? segment : -1;
            setNeedsDisplay(true);
            return true;
        };
        // The comma expression lets follow take in the release point and then returns false to end
        // the tracking.
        Ref<Event> end = MouseTracker().onDrag(follow).onUp([&](Event* e) { return follow(e), false; }).track();
        // Tracking that ends without an event is treated as a release outside, so nothing is
        // picked.
        if (!end) inside = false;
    }
    // Cleared before pick, so a redraw during the action no longer shows the segment as held down.
    pressed_ = -1;
    setNeedsDisplay(true);
    if (inside) pick(segment);
}

// The search begins one step beyond `from` and does not wrap around. That lets callers pass
// positions just outside the row: -1 with step 1 begins at segment 0, and segmentCount() with step
// -1 begins at the last.
long SegmentedControl::enabledSegmentFrom(long from, int step) const {
    for (long i = from + step; valid(i); i += step)
        if (segments_[i].enabled) return i;
    return -1;
}

void SegmentedControl::keyDown(Event* event) {
    // Shift is left out of the mask, so it does not stop the arrows or Space from working, while
    // Command, Control or Alternate sends the key on to Control.
    const unsigned flags = event->modifierFlags() & (CommandKeyMask | ControlKeyMask | AlternateKeyMask);
    if (!flags && isEnabled()) {
        const char16_t key = event->firstCharacter();
        if (key == LeftArrowFunctionKey || key == RightArrowFunctionKey) {
            const int step = key == LeftArrowFunctionKey ? -1 : 1;
            // With no valid focus, the right arrow starts from the first segment and the left
            // arrow from the last.
            const long next = enabledSegmentFrom(valid(focused_) ? focused_ : (step > 0 ? -1 : segmentCount()), step);
            if (next >= 0) {
                focused_ = next;
                setNeedsDisplay(true);
                // In the other modes an arrow moves only the focus, since picking would toggle
                // segments or fire the action along the way.
                if (trackingMode_ == SegmentSwitchTrackingSelectOne) pick(next);
            }
            // The arrow key is used up even when there is no enabled segment further on.
            return;
        }
        if (key == u' ') return pick(focused_);
    }
    Control::keyDown(event);
}

bool SegmentedControl::acceptsFirstResponder() {
    // With every segment disabled the arrows and Space would have nothing to act on, so the
    // control declines the keyboard.
    return isEnabled() && std::any_of(segments_.begin(), segments_.end(), [](const Segment& s) { return s.enabled; });
}

bool SegmentedControl::becomeFirstResponder() {
    if (!isEnabledForSegment(focused_)) {
        const long selected = selectedSegment();
        // An enabled focus is kept. Otherwise the selected segment takes it if enabled, then the
        // first enabled one, or -1 if there is none.
        focused_ = isEnabledForSegment(selected) ? selected : enabledSegmentFrom(-1, 1);
    }
    setNeedsDisplay(true);
    return true;
}

bool SegmentedControl::resignFirstResponder() {
    // The redraw removes the focus ring, which drawRect shows only for the first responder.
    setNeedsDisplay(true);
    return true;
}

// Fixed widths count as they are; other segments count their label rounded up plus 16 for margins.
// A fixed 50 and a label measuring 33.2 give 50 + 34 + 16 = 100.
void SegmentedControl::sizeToFit() {
    float width = 0;
    for (const Segment& each : segments_)
        width += each.width > 0 ? each.width
                                : std::ceil(sizeWithAttributes(each.label, segmentLabelAttributes(true, false).get()).width) + 16;
    setFrameSize({std::max(width, 1.0f), std::max(frame().size.height, 22.0f)});
}

void SegmentedControl::drawRect(Rect) {
    if (!GraphicsContext::currentContext() || segments_.empty()) return;
    const bool focusedHere = window() && window()->firstResponder() == this && window()->isKeyWindow();
    // The outline path runs half a unit inside the bounds, so its stroke is not centred on their
    // edge.
    Rect outline = InsetRect(bounds(), 0.5f, 0.5f);
    const float radius = std::min(outline.size.height / 2, 5.0f);
    Color::controlColor()->setFill();
    Color::controlShadowColor()->setStroke();
    BezierPath::bezierPathWithRoundedRect(outline, radius, radius)->fillAndStroke();
    for (long i = 0; i < segmentCount(); ++i) {
        const Segment& each = segments_[i];
        Rect frame = frameForSegment(i);
        // A pressed segment is lit before it is selected, and its darker fill takes precedence
        // over the selection colour.
        const bool lit = each.selected || pressed_ == i;
        if (lit) {
            (pressed_ == i ? Color::controlDarkShadowColor() : Color::selectedControlColor())->setFill();
            BezierPath::bezierPathWithRoundedRect(InsetRect(frame, 1.5f, 1.5f), radius - 1, radius - 1)->fill();
        }
        if (i > 0) {
            Color::controlShadowColor()->setStroke();
            Ref<BezierPath> divider = BezierPath::bezierPath();
            // Rounding down and adding a half puts the divider at the middle of a whole unit even
            // where shared widths are fractional: 66.67 becomes 66.5.
            divider->moveToPoint({std::floor(frame.origin.x) + 0.5f, frame.origin.y + 3});
            divider->lineToPoint({std::floor(frame.origin.x) + 0.5f, frame.origin.y + frame.size.height - 3});
            divider->stroke();
        }
        Ref<Dictionary> attributes = segmentLabelAttributes(each.enabled && isEnabled(), lit);
        Size size = sizeWithAttributes(each.label, attributes.get());
        Rect label = InsetRect(frame, 4, 0);
        // A label that fits is centred: in a frame 80 wide the inset leaves 72, so text 40 wide
        // moves right by 16. A wider one keeps the inset rectangle and starts at its left.
        if (size.width < label.size.width) {
            label.origin.x += (label.size.width - size.width) / 2;
            label.size.width = size.width;
        }
        // The limit of 0 keeps text taller than the segment from starting above its top.
        label.origin.y += std::max(0.0f, (frame.size.height - size.height) / 2);
        label.size.height = std::min(frame.size.height, size.height);
        drawInRectWithAttributes(each.label, label, attributes.get());
        // Drawn last in the segment, so the ring lies over the fill and the label.
        if (focusedHere && focused_ == i) {
            Color::keyboardFocusIndicatorColor()->setStroke();
            BezierPath::bezierPathWithRoundedRect(InsetRect(frame, 2.5f, 2.5f), radius - 1, radius - 1)->stroke();
        }
    }
}

} // namespace ns
