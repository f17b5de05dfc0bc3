/*
 * Holds one value and turns it into text, a size, pixels and mouse tracking for whichever view
 * lends it a frame. Most value setters end in setObjectValue, and stringValue turns the held
 * object back into text through the formatter; measuring, drawing, comparing and numeric reads
 * start from that text. Drawing runs from drawWithFrame through drawInteriorWithFrame to the title
 * or image, with borderSize setting the insets that measuring uses too. trackMouse runs a whole
 * mouse press, calling the start, continue and stop hooks and sending the action when a continuous
 * cell's value changes. Drawing does nothing without a current graphics context.
 */
#include "appkit/Cell.h"

#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/ActionDispatch.h"
#include "appkit/Color.h"
#include "appkit/Control.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/StringDrawing.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Dictionary.h"

#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(Cell, "NSCell")

void Cell::describeClass(ClassBuilder<Cell>& b) {
    // Methods with several arguments are spelled out below because their selectors cannot be read
    // off the C++ names. The getters objectValue, stringValue, intValue and so on must stay
    // registered: the take...From methods ask their sender for them by name.
    NS_METHODS(b, takeObjectValueFrom, takeStringValueFrom, takeIntValueFrom, takeFloatValueFrom,
               takeDoubleValueFrom, hasValidObjectValue, nextState, setNextState, cellSize, cellSizeForBounds,
               drawingRectForBounds, titleRectForBounds, imageRectForBounds, compare, sendActionOn,
               Meta::prefersTrackingUntilMouseUp, isEnabled, isHighlighted, isBezeled, isBordered, isContinuous,
               isEditable, isSelectable, isScrollable)
        .method("drawWithFrame:inView:", &Cell::drawWithFrame)
        .method("endEditing:", &Cell::endEditing)
        .method("drawInteriorWithFrame:inView:", &Cell::drawInteriorWithFrame)
        .method("highlight:withFrame:inView:", &Cell::highlightWithFrame)
        .method("highlightColorWithFrame:inView:", &Cell::highlightColorWithFrame)
        .method("startTrackingAt:inView:", &Cell::startTrackingAt)
        .method("continueTracking:at:inView:", &Cell::continueTracking)
        .method("stopTracking:at:inView:mouseIsUp:", &Cell::stopTracking)
        .method("trackMouse:inRect:ofView:untilMouseUp:", &Cell::trackMouse)
        NS_PROPERTIES((type, setType), (objectValue, setObjectValue), (stringValue, setStringValue),
                      (intValue, setIntValue), (floatValue, setFloatValue), (doubleValue, setDoubleValue),
                      (attributedStringValue, setAttributedStringValue), (formatter, setFormatter),
                      (title, setTitle), (state, setState), (allowsMixedState, setAllowsMixedState),
                      (tag, setTag), (target, setTarget), (action, setAction))
        .property("enabled", &Cell::isEnabled, &Cell::setEnabled)
        .property("highlighted", &Cell::isHighlighted, &Cell::setHighlighted)
        .property("bezeled", &Cell::isBezeled, &Cell::setBezeled)
        .property("bordered", &Cell::isBordered, &Cell::setBordered)
        .property("continuous", &Cell::isContinuous, &Cell::setContinuous)
        .property("editable", &Cell::isEditable, &Cell::setEditable)
        .property("selectable", &Cell::isSelectable, &Cell::setSelectable)
        .property("scrollable", &Cell::isScrollable, &Cell::setScrollable)
        NS_PROPERTIES((wraps, setWraps), (sendsActionOnEndEditing, setSendsActionOnEndEditing),
                      (showsFirstResponder, setShowsFirstResponder), (controlSize, setControlSize),
                      (font, setFont), (alignment, setAlignment), (lineBreakMode, setLineBreakMode),
                      (image, setImage), (imagePosition, setImagePosition),
                      (representedObject, setRepresentedObject), (controlView, setControlView));
}

// Starts with an empty string rather than no object, so objectValue() is not null on a new text
// cell; an image cell starts with none.
Cell::Cell() : type_(TextCellType), objectValue_(String::with("")) {}

Cell::Cell(const std::string& text)
    : type_(TextCellType), objectValue_(String::with(text)) {}

Cell::Cell(Image* image)
    : type_(ImageCellType), image_(image), imagePosition_(ImageOnly) {}

// A copy shares the value, formatter, font, image and represented object, and
// has no control view until it is placed in one.
Cell::Cell(const Cell& other)
    : Object(), type_(other.type_), objectValue_(other.objectValue_), formatter_(other.formatter_),
      validValue_(other.validValue_), state_(other.state_), allowsMixedState_(other.allowsMixedState_),
      enabled_(other.enabled_), highlighted_(other.highlighted_), bezeled_(other.bezeled_),
      bordered_(other.bordered_), continuous_(other.continuous_), editable_(other.editable_),
      selectable_(other.selectable_), scrollable_(other.scrollable_), wraps_(other.wraps_),
      sendsActionOnEndEditing_(other.sendsActionOnEndEditing_), showsFirstResponder_(other.showsFirstResponder_),
      controlSize_(other.controlSize_), font_(other.font_), alignment_(other.alignment_),
      lineBreakMode_(other.lineBreakMode_), image_(other.image_), imagePosition_(other.imagePosition_),
      representedObject_(other.representedObject_), actionMask_(other.actionMask_) {}

// Builds a plain Cell, so a subclass needs its own override for its copies to keep their class and
// added fields.
Ref<Object> Cell::copy() const { return make<Cell>(*this); }

void Cell::setType(CellType type) {
    // Setting the type a cell already has changes nothing: a text cell with an empty title stays
    // empty and is not given "Cell".
    if (type == type_) return;
    type_ = type;
    if (type == TextCellType && stringValue().empty()) setStringValue("Cell");
}

// ---- values

void Cell::setObjectValue(Object* value) {
    objectValue_ = Ref<Object>(value);
    // An object given directly counts as valid without asking the formatter; only text that fails
    // to parse in setStringValue clears this flag.
    validValue_ = true;
}

std::string Cell::stringValue() const {
    Object* value = nilIfNull(objectValue_.get());
    if (!value) return {};
    // After a failed parse the held object is the raw text, not something the formatter produced,
    // so the formatter is passed over and the text comes back as typed. A formatter that answers
    // nothing also falls through to the plain conversions below.
    if (formatter_ && validValue_) {
        std::optional<std::string> text = formatter_->stringForObjectValue(value);
        if (text) return *text;
    }
    if (const std::string* text = value->textIfString()) return *text;
    if (auto* number = dynamicCast<Number>(value)) return number->stringValue();
    if (auto* attributed = dynamicCast<AttributedString>(value)) return attributed->string();
    return value->description();
}

void Cell::setStringValue(const std::string& text) {
    if (formatter_) {
        std::string error;
        if (Ref<Object> value = formatter_->objectValueForString(text, &error)) {
            setObjectValue(value.get());
            return;
        }
        // Stored directly because setObjectValue would mark the value valid. With a number
        // formatter that rejects "abc", stringValue() answers "abc" and hasValidObjectValue()
        // answers false. Overrides of setObjectValue are not called on this path.
        objectValue_ = Ref<Object>(String::with(text).get());
        validValue_ = false;
        return;
    }
    setObjectValue(String::with(text).get());
}

int Cell::intValue() const {
    Object* value = nilIfNull(objectValue_.get());
    if (auto* number = dynamicCast<Number>(value)) return number->intValue();
    // Anything but a number is read from its displayed text, so plain and attributed strings are
    // parsed alike.
    return String::with(stringValue())->intValue();
}

double Cell::doubleValue() const {
    Object* value = nilIfNull(objectValue_.get());
    if (auto* number = dynamicCast<Number>(value)) return number->doubleValue();
    return String::with(stringValue())->doubleValue();
}

void Cell::setIntValue(int value) { setObjectValue(Number::withInt(value).get()); }
// Goes through the virtual setDoubleValue, so a subclass that overrides it sees float values too.
// The float is widened, not rounded: 0.1f is held as about 0.1000000015.
void Cell::setFloatValue(float value) { setDoubleValue(value); }
void Cell::setDoubleValue(double value) { setObjectValue(Number::withDouble(value).get()); }

Ref<AttributedString> Cell::attributedStringValue() const {
    if (auto* attributed = dynamicCast<AttributedString>(objectValue_.get())) return Ref<AttributedString>(attributed);
    // Plain values get the attributes the cell has at this moment; a later change of font or
    // enabled state does not reach a string already handed out.
    return AttributedString::with(stringValue(), titleAttributes().get());
}

void Cell::setAttributedStringValue(AttributedString* text) {
    // Null becomes an empty string. The temporary string lives until the call returns, by which
    // time setObjectValue holds its own reference.
    setObjectValue(text ? static_cast<Object*>(text) : String::with("").get());
}

namespace {
Ref<Object> valueOf(Object* sender, const char* getter) {
    SEL sel(getter);
    // A sender that is null or lacks the getter gives null, and so does a getter that answers
    // nothing; in each case the callers leave the cell's value as it was.
    if (!sender || !sender->respondsToSelector(sel)) return nullptr;
    return sender->performSelector(sel);
}
} // namespace

void Cell::takeObjectValueFrom(Object* sender) {
    if (Ref<Object> value = valueOf(sender, "objectValue")) setObjectValue(value.get());
}
void Cell::takeStringValueFrom(Object* sender) {
    // Goes through setStringValue, so this cell's own formatter parses the text, whereas
    // takeObjectValueFrom takes the sender's object without parsing.
    if (Ref<Object> value = valueOf(sender, "stringValue")) setStringValue(fromObject<std::string>(value.get()));
}
void Cell::takeIntValueFrom(Object* sender) {
    if (Ref<Object> value = valueOf(sender, "intValue")) setIntValue(fromObject<int>(value.get()));
}
void Cell::takeFloatValueFrom(Object* sender) {
    if (Ref<Object> value = valueOf(sender, "floatValue")) setFloatValue(fromObject<float>(value.get()));
}
void Cell::takeDoubleValueFrom(Object* sender) {
    if (Ref<Object> value = valueOf(sender, "doubleValue")) setDoubleValue(fromObject<double>(value.get()));
}

// ---- state and flags

void Cell::setState(int state) {
    if (state == MixedState)
        state_ = allowsMixedState_ ? MixedState : OnState;
    else
        state_ = state == OffState ? OffState : OnState;
}

void Cell::setAllowsMixedState(bool flag) {
    allowsMixedState_ = flag;
    // Keeps the rule that the state is mixed only while mixed is allowed.
    if (!flag && state_ == MixedState) state_ = OnState;
}

int Cell::nextState() const {
    switch (state_) {
    case OffState: return OnState;
    case OnState: return allowsMixedState_ ? MixedState : OffState;
    default: return OffState;
    }
}

void Cell::setBezeled(bool flag) {
    bezeled_ = flag;
    // Only turning a flag on clears the other. Turning the bezel off does not bring back the
    // border it replaced, so a cell may end up with neither.
    if (flag) bordered_ = false;
}

void Cell::setBordered(bool flag) {
    bordered_ = flag;
    if (flag) bezeled_ = false;
}

void Cell::setEditable(bool flag) {
    editable_ = flag;
    // Together with setSelectable this keeps editable implying selectable. Turning editing off
    // leaves the text selectable.
    if (flag) selectable_ = true;
}

void Cell::setSelectable(bool flag) {
    selectable_ = flag;
    if (!flag) editable_ = false;
}

// A scrolling cell keeps its text on one line, a wrapping one does not scroll.
void Cell::setScrollable(bool flag) {
    scrollable_ = flag;
    if (flag) wraps_ = false;
}

void Cell::setWraps(bool flag) {
    wraps_ = flag;
    // Wrapping and scrolling are never both on, but both can be off: turning one off does not turn
    // the other on.
    if (flag) scrollable_ = false;
}

// No font is touched here: while none is set, font() looks up the default by the current size at
// each call, and a font set explicitly stays.
void Cell::setControlSize(ControlSize size) { controlSize_ = size; }

Font* Cell::font() const {
    if (font_) return font_.get();
    // The default follows the control size; it is made once per size and shared.
    static Ref<Font> defaults[3];
    // The size is used as an index, so the ControlSize values must stay within 0 to 2 unless the
    // array grows with them.
    Ref<Font>& font = defaults[static_cast<int>(controlSize_)];
    if (!font) font = Font::systemFontOfSize(Font::systemFontSizeForControlSize(controlSize_));
    return font.get();
}

void Cell::setImage(Image* image) {
    image_ = Ref<Image>(image);
    // A text cell keeps its type and goes on drawing its title even with an image set. Clearing
    // the image does not change the type back.
    if (image && type_ == NullCellType) type_ = ImageCellType;
}

unsigned Cell::sendActionOn(unsigned mask) {
    unsigned previous = actionMask_;
    actionMask_ = mask;
    return previous;
}

// ---- geometry

Size Cell::borderSize() const {
    // Thickness on one side; callers that need the whole width or height double it.
    if (bezeled_) return {3, 3};
    if (bordered_) return {1, 1};
    return {0, 0};
}

// The large bounds stand for no practical limit, so ordinary text is measured without being
// narrowed.
Size Cell::cellSize() const { return cellSizeForBounds({{0, 0}, {10000, 10000}}); }

Size Cell::cellSizeForBounds(Rect bounds) const {
    Size border = borderSize();
    Size content{0, 0};
    if (type_ == TextCellType) {
        content = sizeWithAttributes(stringValue(), titleAttributes().get());
        // Twice the 2 that titleRectForBounds takes off each side. Change them together, or the
        // title is measured for a different width than it is drawn in.
        content.width += 4;  // the title's inset on each side
        // Bezeled text in bounds 40 wide may use 40 - 6 = 34, and the result is 34 + 6 = 40 again.
        // Bounds narrower than the border would give a negative width, hence the floor at zero.
        if (wraps_ && content.width > bounds.size.width - 2 * border.width)
            content.width = std::max(0.0f, bounds.size.width - 2 * border.width);
    } else if (type_ == ImageCellType && image_) {
        content = image_->size();
    }
    // Rounded up so that a fraction of a point is not cut off: text 50.4 wide in a bezel needs
    // 50.4 + 4 + 6 = 60.4 and gets 61.
    return {std::ceil(content.width + 2 * border.width), std::ceil(content.height + 2 * border.height)};
}

Rect Cell::drawingRectForBounds(Rect bounds) const {
    Size border = borderSize();
    // The title, the image and the highlight fill are all placed from this rectangle, so an
    // override moves the three together.
    return InsetRect(bounds, border.width, border.height);
}

Rect Cell::titleRectForBounds(Rect bounds) const { return InsetRect(drawingRectForBounds(bounds), 2, 0); }

Rect Cell::imageRectForBounds(Rect bounds) const {
    Rect inside = drawingRectForBounds(bounds);
    if (!image_) return {inside.origin, {0, 0}};
    Size size = image_->size();
    // Centres the image at its natural size without scaling. An image 30 wide in a space of 20
    // starts 5 before the left edge and overhangs equally on the right.
    return {{inside.origin.x + (inside.size.width - size.width) / 2, inside.origin.y + (inside.size.height - size.height) / 2},
            size};
}

// ---- drawing

Ref<Color> Cell::bezelColor() const {
    // The test covers both conditions before the choice, so text cells get the text background
    // even when not editable.
    return editable_ || type_ == TextCellType ? Color::textBackgroundColor() : Color::controlColor();
}

Ref<Color> Cell::highlightColorWithFrame(Rect, View*) const { return Color::selectedControlColor(); }

Ref<Color> Cell::textColorForDrawing() const {
    return enabled_ ? Color::controlTextColor() : Color::disabledControlTextColor();
}

// Built afresh on each call, so a changed font, alignment or enabled state shows at the next
// measuring or drawing with nothing to invalidate. Measuring and drawing share it and so agree.
Ref<Dictionary> Cell::titleAttributes() const {
    auto style = make<MutableParagraphStyle>();
    style->setAlignment(alignment_);
    style->setLineBreakMode(lineBreakMode_);
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(font(), NSFontAttributeName);
    attributes->setObjectForKey(textColorForDrawing().get(), NSForegroundColorAttributeName);
    attributes->setObjectForKey(style.get(), NSParagraphStyleAttributeName);
    return attributes;
}

void Cell::drawWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    if (bezeled_) {
        bezelColor()->setFill();
        RectFill(frame);
        // The outline comes after the fill, which covers the whole frame and would otherwise paint
        // over it.
        Color::controlShadowColor()->set();
        FrameRect(frame);
    } else if (bordered_) {
        Color::controlDarkShadowColor()->set();
        FrameRect(frame);
    }
    // Passes the full frame, not the inset one: the interior takes off the border itself, and
    // insetting here would count it twice.
    drawInteriorWithFrame(frame, view);
}

void Cell::drawInteriorWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    // Painted before the contents so they stay on top, and only inside the border so the border
    // stays visible.
    if (highlighted_) {
        highlightColorWithFrame(frame, view)->setFill();
        RectFillUsingOperation(drawingRectForBounds(frame), CompositeSourceOver);
    }
    if (type_ == TextCellType)
        drawTitle(titleRectForBounds(frame));
    else if (type_ == ImageCellType)
        drawImage(imageRectForBounds(frame));
}

void Cell::drawTitle(Rect rect) const {
    std::string text = stringValue();
    // The drawing cache is mutable, which lets this const method keep the text's layout for the
    // next draw.
    if (!text.empty()) titleDrawing_.drawInRectWithAttributes(text, rect, titleAttributes().get());
}

void Cell::drawImage(Rect rect) const {
    if (image_) image_->drawInRect(rect, ZeroRect, CompositeSourceOver, enabled_ ? 1.0f : 0.5f);
}

void Cell::highlightWithFrame(bool flag, Rect frame, View* view) {
    // Draws at once rather than marking the view for display. Without a graphics context the flag
    // still changes but nothing appears, and a repeated call with the same flag returns here
    // without drawing.
    if (flag == highlighted_) return;
    highlighted_ = flag;
    drawWithFrame(frame, view);
}

// ---- tracking

namespace {
// Dragged and periodic events: a cell that sends on them goes on tracking.
constexpr unsigned continuousMask = LeftMouseDraggedMask | PeriodicMask;
} // namespace

// With the default mask, a cell that is not continuous answers false. trackMouse still follows the
// mouse then, but does not call continueTracking.
bool Cell::startTrackingAt(Point, View*) { return continuous_ || (actionMask_ & continuousMask); }

bool Cell::continueTracking(Point, Point, View*) { return continuous_ || (actionMask_ & continuousMask); }

// Does nothing by itself; subclasses override it to finish their tracking.
void Cell::stopTracking(Point, Point, View*, bool) {}

bool Cell::trackMouse(Event* event, Rect frame, View* view, bool untilMouseUp) {
    if (!event || !view) return false;
    // An action sent during the loop may drop the last outside reference to this cell, so it holds
    // itself until the loop is done.
    Ref<Cell> keep(this);
    Window* window = view->window();
    Point last = view->convertPointFromView(event->locationInWindow(), nullptr);
    Ref<Object> valueBefore = objectValue_;
    auto sendIfChanged = [&] {
        if (!continuous_) return;
        // Compares by value, so replacing the object with an equal one sends nothing.
        if (valueBefore && objectValue_ && objectValue_->isEqual(valueBefore.get())) return;
        // Recorded before sending, so if the action itself changes the value, the next step sees
        // that as a new change.
        valueBefore = objectValue_;
        sendAction(action(), target(), view);
    };
    bool tracking = startTrackingAt(last, view);
    // Sends at once for a cell whose startTrackingAt already moves the value on mouse-down.
    sendIfChanged();
    bool completed = false;
    auto step = [&](Event* next) {
        // A periodic event carries no mouse position of its own, so the last known point stands in
        // for it.
        Point current = next->type() == EventType::Periodic
                            ? last
                            : view->convertPointFromView(next->locationInWindow(), nullptr);
        bool inside = view->mouseInRect(current, frame);
        if (next->type() == EventType::LeftMouseUp) {
            // The hook runs before the check for a change, so a value it sets on release is still
            // sent.
            stopTracking(last, current, view, true);
            sendIfChanged();
            // A release outside the frame counts as completed only with untilMouseUp; otherwise
            // the answer is false.
            completed = untilMouseUp || inside;
            return false;
        }
        if (!untilMouseUp && !inside) {
            stopTracking(last, current, view, false);
            return false;
        }
        // Once continueTracking answers false it is not asked again, yet the loop runs on until
        // the mouse goes up or leaves the frame.
        if (tracking) tracking = continueTracking(last, current, view);
        sendIfChanged();
        last = current;
        return true;
    };
    // One step serves drags, releases and periodic events, and its false return asks for the end.
    // Without a window no loop is started, and tracking ends at the last point with the mouse not
    // reported as up.
    if (!window || !MouseTracker().onDrag(step).onUp(step).onPeriodic(step).track()) {
        stopTracking(last, last, view, false);
        return false;
    }
    return completed;
}

ComparisonResult Cell::compare(Cell* other) const {
    // A missing cell sorts before this one. Otherwise the displayed texts are compared, so numbers
    // are ordered as text, not by amount.
    if (!other) return ComparisonResult::Descending;
    return String::with(stringValue())->compare(other->stringValue());
}

std::string Cell::description() const { return format("<%@ %@>", className(), stringValue()); }

void Cell::endEditing(View* editor) {
    auto* control = dynamicCast<Control>(controlView());
    // Acts only when this editor is the one the control is using now, so an outdated editor cannot
    // end another editing session. The control view is held weakly and may be gone, in which case
    // nothing happens.
    if (editor && control && control->currentEditor() == editor) control->abortEditing();
}

} // namespace ns
