/*
 * Keeps a button's value as its state, and measures and draws the button from that state, the
 * highlight and two masks. setButtonType fills the masks: highlightsBy_ says what pressing shows,
 * showsStateBy_ what the on state shows. The value setters that take an object, text or a double
 * all end in setState, which keeps state and object value in step. Drawing runs from
 * drawWithFrame, which paints the bezel, to drawInteriorWithFrame, which places image and title
 * through layout. cellSize repeats the same choices of text, image and spacing, so a change to one
 * must be made in the other.
 */
#include "appkit/ButtonCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(ButtonCell, "NSButtonCell")

void ButtonCell::describeClass(ClassBuilder<ButtonCell>& b) {
    NS_METHODS(b, setButtonType, showsAlternate, isTransparent)
        NS_PROPERTIES((alternateTitle, setAlternateTitle), (alternateImage, setAlternateImage),
                      (bezelStyle, setBezelStyle), (highlightsBy, setHighlightsBy),
                      (showsStateBy, setShowsStateBy))
        .property("transparent", &ButtonCell::isTransparent, &ButtonCell::setTransparent)
        NS_PROPERTIES((imageDimsWhenDisabled, setImageDimsWhenDisabled), (keyEquivalent, setKeyEquivalent),
                      (keyEquivalentModifierMask, setKeyEquivalentModifierMask));
}

ButtonCell::ButtonCell() : ButtonCell(std::string("Button")) {}

// The setState call, here and in the image constructor, also stores the object value, so a new
// cell already holds a number for its off state.
ButtonCell::ButtonCell(const std::string& title) : title_(title) {
    setBordered(true);
    setAlignment(TextAlignment::Center);
    setState(OffState);
}

// title_ stays empty here, so switching the image position later shows no text until a title is
// set.
ButtonCell::ButtonCell(Image* image) : ActionCell(image) {
    setBordered(true);
    setImagePosition(ImageOnly);
    setAlignment(TextAlignment::Center);
    setState(OffState);
}

// The number is made from state() read back after the base has stored it, so the value follows
// what was kept, not what was asked for. The base setObjectValue is named explicitly because this
// class's own one calls setState and the two would recurse without end.
void ButtonCell::setState(int state) {
    ActionCell::setState(state);
    ActionCell::setObjectValue(Number::withInt(this->state()).get());
}

// Null, or an object that nilIfNull turns into null, means off. A Number gives its integer value;
// anything else is read through its text, or its description if it is not a string, so the string
// "1" gives state 1.
void ButtonCell::setObjectValue(Object* value) {
    Object* v = nilIfNull(value);
    int state = OffState;
    if (auto* number = dynamicCast<Number>(v))
        state = number->intValue();
    else if (v)
        state = String::with(v->textIfString() ? *v->textIfString() : v->description())->intValue();
    setState(state);
}

void ButtonCell::setStringValue(const std::string& text) { setState(String::with(text)->intValue()); }

// The cast drops the fraction, so 0.9 becomes 0 and 1.7 becomes 1.
void ButtonCell::setDoubleValue(double value) { setState(static_cast<int>(value)); }

// Overwrites masks set earlier through setHighlightsBy or setShowsStateBy, so call those
// afterwards. The switch and radio cases also change border, image position and alignment; the
// other cases leave these alone, so a later change of type keeps them.
void ButtonCell::setButtonType(ButtonType type) {
    buttonType_ = type;
    switch (type) {
    case MomentaryLightButton:
        highlightsBy_ = ChangeBackgroundCellMask | ChangeGrayCellMask;
        showsStateBy_ = NoCellMask;
        break;
    case MomentaryPushInButton:
        highlightsBy_ = PushInCellMask | ChangeGrayCellMask;
        showsStateBy_ = NoCellMask;
        break;
    case MomentaryChangeButton:
        highlightsBy_ = ContentsCellMask;
        showsStateBy_ = NoCellMask;
        break;
    case PushOnPushOffButton:
        highlightsBy_ = PushInCellMask | ChangeGrayCellMask;
        showsStateBy_ = ChangeBackgroundCellMask | ChangeGrayCellMask;
        break;
    case ToggleButton:
        highlightsBy_ = PushInCellMask | ContentsCellMask;
        showsStateBy_ = ContentsCellMask;
        break;
    case OnOffButton:
        highlightsBy_ = ChangeBackgroundCellMask;
        showsStateBy_ = ChangeBackgroundCellMask;
        break;
    case SwitchButton:
    case RadioButton:
        highlightsBy_ = ContentsCellMask;
        showsStateBy_ = ContentsCellMask;
        setBordered(false);
        setBezeled(false);
        setImagePosition(ImageLeft);
        setAlignment(TextAlignment::Left);
        break;
    }
}

// Follows the mask and not the type: setShowsStateBy(NoCellMask) stops even a ToggleButton from
// changing state.
bool ButtonCell::changesStateOnClick() const { return showsStateBy_ != NoCellMask; }

// The state must equal OnState, so a mixed state alone does not bring up the alternate title and
// image.
bool ButtonCell::showsAlternate() const {
    return (state() == OnState && (showsStateBy_ & ContentsCellMask)) ||
           (isHighlighted() && (highlightsBy_ & ContentsCellMask));
}

// Without an alternate image the normal one stays in use, so the result is null only when image()
// is.
Image* ButtonCell::imageShown() const {
    if (showsAlternate() && alternateImage_) return alternateImage_.get();
    return image();
}

// Switches and radios draw their own mark where an image would be.
Size ButtonCell::imageSizeShown() const {
    // An image that has been set takes precedence over the built-in mark, both here and in
    // drawInteriorWithFrame.
    if (Image* i = imageShown()) return i->size();
    if (buttonType_ == SwitchButton || buttonType_ == RadioButton) return {14, 14};
    return {0, 0};
}

// The amounts are for one side; cellSize adds them twice, so a rounded bezel widens the cell by 12
// and heightens it by 4.
Size ButtonCell::borderSize() const {
    if (!isBordered() && !isBezeled()) return {0, 0};
    if (bezelStyle_ == RoundedBezelStyle) return {6, 2};
    return {2, 2};
}

// Starts with the image centred and the title filling the inside, then each position moves what it
// needs. For an inside of 100 by 20 at the origin and a 14 by 14 image, ImageLeft puts the image
// at (0, 3) and the title at x 17 with width 83.
void ButtonCell::layout(Rect frame, Rect* imageRect, Rect* titleRect) const {
    Rect inside = drawingRectForBounds(frame);
    Size imageSize = imageSizeShown();
    const float gap = 3;
    Rect image{{inside.origin.x + (inside.size.width - imageSize.width) / 2,
                inside.origin.y + (inside.size.height - imageSize.height) / 2},
               imageSize};
    Rect title = inside;
    switch (imagePosition()) {
    case NoImage: image.size = {0, 0}; break;
    case ImageOnly: title.size = {0, 0}; break;
    case ImageOverlaps: break;
    case ImageLeft:
        image.origin.x = inside.origin.x;
        title.origin.x = image.origin.x + imageSize.width + gap;
        // Clamped because the image may be wider than the room: an inside 10 wide with a 14 wide
        // image would give the title a width of -7.
        title.size.width = std::max(0.0f, MaxX(inside) - title.origin.x);
        break;
    case ImageRight:
        image.origin.x = MaxX(inside) - imageSize.width;
        title.size.width = std::max(0.0f, image.origin.x - gap - inside.origin.x);
        break;
    case ImageBelow:  // image at the bottom in unflipped coordinates
        image.origin.y = inside.origin.y;
        title.origin.y = image.origin.y + imageSize.height;
        title.size.height = std::max(0.0f, MaxY(inside) - title.origin.y);
        break;
    case ImageAbove:
        image.origin.y = MaxY(inside) - imageSize.height;
        title.size.height = std::max(0.0f, image.origin.y - inside.origin.y);
        break;
    }
    // Either pointer may be null, for callers that want just one of the rectangles.
    if (imageRect) *imageRect = image;
    if (titleRect) *titleRect = title;
}

Rect ButtonCell::titleRectForBounds(Rect bounds) const {
    Rect title;
    layout(bounds, nullptr, &title);
    return title;
}

Rect ButtonCell::imageRectForBounds(Rect bounds) const {
    Rect image;
    layout(bounds, &image, nullptr);
    return image;
}

// The text depends on showsAlternate(), so the size can change with state or highlight when the
// two titles differ in length. The result is rounded up to whole units.
Size ButtonCell::cellSize() const {
    Size border = borderSize();
    std::string text = showsAlternate() && !alternateTitle_.empty() ? alternateTitle_ : title_;
    Size titleSize = imagePosition() == ImageOnly || text.empty() ? Size{0, 0}
                                                                  : sizeWithAttributes(text, titleAttributes().get());
    Size imageSize = imagePosition() == NoImage ? Size{0, 0} : imageSizeShown();
    Size content;
    switch (imagePosition()) {
    case ImageLeft:
    case ImageRight:
        // The 3 is the gap used by layout and must stay equal to it; it is left out when there is
        // no title. A 14 by 14 mark beside a 40 by 15 title needs 57 by 15 before the border.
        content = {imageSize.width + (titleSize.width > 0 ? 3 + titleSize.width : 0),
                   std::max(imageSize.height, titleSize.height)};
        break;
    case ImageAbove:
    case ImageBelow:
        content = {std::max(imageSize.width, titleSize.width), imageSize.height + titleSize.height};
        break;
    default:
        content = {std::max(imageSize.width, titleSize.width), std::max(imageSize.height, titleSize.height)};
    }
    return {std::ceil(content.width + 2 * border.width), std::ceil(content.height + 2 * border.height)};
}

// Only highlightsBy_ is consulted, even when the on state causes the fill. A PushOnPushOffButton
// that is on thus gets controlHighlightColor, an OnOffButton selectedControlColor.
Ref<Color> ButtonCell::highlightColorWithFrame(Rect, View*) const {
    return (highlightsBy_ & ChangeBackgroundCellMask) ? Color::selectedControlColor() : Color::controlHighlightColor();
}

void ButtonCell::drawWithFrame(Rect frame, View* view) {
    if (transparent_ || !GraphicsContext::currentContext()) return;
    if (isBordered() || isBezeled()) {
        Color::controlColor()->setFill();
        Color::controlShadowColor()->setStroke();
        switch (bezelStyle_) {
        case RoundedBezelStyle:
        case RoundRectBezelStyle:
        case TexturedRoundedBezelStyle: {
            // The half-unit inset keeps a line one unit wide within the frame. The corner radius
            // is at most 6: a frame 20 high has an outline of 19 and is capped at 6, one 10 high
            // gets 4.5.
            Rect outline = InsetRect(frame, 0.5f, 0.5f);
            float radius = std::min(outline.size.height / 2, 6.0f);
            BezierPath::bezierPathWithRoundedRect(outline, radius, radius)->fillAndStroke();
            break;
        }
        case CircularBezelStyle: {
            BezierPath::bezierPathWithOvalInRect(InsetRect(frame, 0.5f, 0.5f))->fillAndStroke();
            break;
        }
        case ShadowlessSquareBezelStyle:
            // Flat: a fill and a one-point frame, no shading.
            RectFill(frame);
            Color::controlShadowColor()->set();
            FrameRect(frame);
            break;
        default:
            // The fill has to come before set(), which replaces the fill colour with that of the
            // frame.
            RectFill(frame);
            Color::controlDarkShadowColor()->set();
            FrameRect(frame);
        }
    }
    drawInteriorWithFrame(frame, view);
}

// Repeats the checks of drawWithFrame because it can be called on its own. The lit background goes
// down first, so image and title stay visible over it.
void ButtonCell::drawInteriorWithFrame(Rect frame, View* view) {
    if (transparent_ || !GraphicsContext::currentContext()) return;
    const int lit = ChangeGrayCellMask | ChangeBackgroundCellMask;
    if ((isHighlighted() && (highlightsBy_ & lit)) || (state() == OnState && (showsStateBy_ & lit))) {
        highlightColorWithFrame(frame, view)->setFill();
        RectFillUsingOperation(drawingRectForBounds(frame), CompositeSourceOver);
    }
    Rect imageRect, titleRect;
    layout(frame, &imageRect, &titleRect);
    if (imagePosition() != NoImage) {
        if (Image* i = imageShown()) {
            bool dim = !isEnabled() && imageDimsWhenDisabled_;
            i->drawInRect(imageRect, ZeroRect, CompositeSourceOver, dim ? 0.5f : 1.0f);
        } else if (buttonType_ == SwitchButton || buttonType_ == RadioButton) {
            drawSwitchMark(imageRect);
            // The ring shows where Space goes, in the window that takes the
            // keys. It frames the mark from inside, as the mark may touch the
            // edge of the view, outside which nothing is drawn or erased.
            if (showsFirstResponder() && view && view->window() && view->window()->isKeyWindow()) {
                Color::keyboardFocusIndicatorColor()->setStroke();
                Ref<BezierPath> ring = BezierPath::bezierPathWithRect(InsetRect(imageRect, 1, 1));
                ring->setLineWidth(2);
                ring->stroke();
            }
        }
    }
    if (imagePosition() != ImageOnly) {
        std::string text = showsAlternate() && !alternateTitle_.empty() ? alternateTitle_ : title_;
        if (!text.empty()) {
            Ref<Dictionary> attributes = titleAttributes();
            Size size = titleDrawing().sizeWithAttributes(text, attributes.get());
            // Centres the text vertically: 14 high in a title of 20 moves the line by 3. Text
            // taller than the title starts at its origin and is limited to its height.
            Rect line = titleRect;
            line.origin.y += std::max(0.0f, (titleRect.size.height - size.height) / 2);
            line.size.height = std::min(titleRect.size.height, size.height);
            titleDrawing().drawInRectWithAttributes(text, line, attributes.get());
        }
    }
}

// The outline is drawn in each state, the inner mark only when the state is not off. In a 14 by 14
// rectangle, mixed gives a bar 8 by 2, on gives a 6 wide dot for a radio and a 7 wide square for a
// switch.
void ButtonCell::drawSwitchMark(Rect rect) const {
    auto box = buttonType_ == RadioButton ? BezierPath::bezierPathWithOvalInRect(InsetRect(rect, 0.5f, 0.5f))
                                          : BezierPath::bezierPathWithRect(InsetRect(rect, 0.5f, 0.5f));
    Color::controlBackgroundColor()->setFill();
    Color::controlShadowColor()->setStroke();
    box->fillAndStroke();
    if (state() == OffState) return;
    textColorForDrawing()->set();
    if (state() == MixedState)
        RectFill({{rect.origin.x + 3, MidY(rect) - 1}, {rect.size.width - 6, 2}});
    else if (buttonType_ == RadioButton)
        BezierPath::bezierPathWithOvalInRect(InsetRect(rect, 4, 4))->fill();
    else
        RectFill(InsetRect(rect, 3.5f, 3.5f));
}

} // namespace ns
