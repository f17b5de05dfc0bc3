/*
 * Draws a text field's frame, background and text or placeholder. drawWithFrame paints the bezel
 * or border and then hands the same frame to drawInteriorWithFrame, which adds the background only
 * when there is neither. A bezel takes precedence over a border. Both return at once without a
 * current graphics context.
 */
#include "appkit/TextFieldCell.h"

#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TextFieldCell, "NSTextFieldCell")

void TextFieldCell::describeClass(ClassBuilder<TextFieldCell>& b) {
    b NS_PROPERTIES((backgroundColor, setBackgroundColor), (textColor, setTextColor),
                    (drawsBackground, setDrawsBackground), (placeholderString, setPlaceholderString),
                    (bezelStyle, setBezelStyle));
}

Color* TextFieldCell::backgroundColor() const {
    // Looked up at first use and then kept, hence the const_cast; setting null empties the field
    // and so brings the default back at the next call.
    if (!backgroundColor_) const_cast<TextFieldCell*>(this)->backgroundColor_ = Color::textBackgroundColor();
    return backgroundColor_.get();
}

Color* TextFieldCell::textColor() const {
    if (!textColor_) const_cast<TextFieldCell*>(this)->textColor_ = Color::controlTextColor();
    return textColor_.get();
}

Ref<Color> TextFieldCell::textColorForDrawing() const {
    return isEnabled() ? Ref<Color>(textColor()) : Color::disabledControlTextColor();
}

void TextFieldCell::drawWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    if (isBezeled()) {
        backgroundColor()->setFill();
        Color::controlShadowColor()->setStroke();
        // Half a unit in on each side, a line one unit wide stays inside the frame: 100 by 22
        // becomes 99 by 21, and the rounded bezel's radius of 10.5 makes its ends half circles.
        Rect outline = InsetRect(frame, 0.5f, 0.5f);
        auto path = bezelStyle_ == TextFieldRoundedBezel
                        ? BezierPath::bezierPathWithRoundedRect(outline, outline.size.height / 2, outline.size.height / 2)
                        : BezierPath::bezierPathWithRect(outline);
        path->fillAndStroke();
    } else if (isBordered()) {
        if (drawsBackground_) {
            backgroundColor()->setFill();
            RectFill(frame);
        }
        Color::controlDarkShadowColor()->set();
        FrameRect(frame);
    }
    drawInteriorWithFrame(frame, view);
}

void TextFieldCell::drawInteriorWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    if (drawsBackground_ && !isBezeled() && !isBordered()) {
        backgroundColor()->setFill();
        RectFill(frame);
    }
    if (!stringValue().empty() || placeholder_.empty()) {
        ActionCell::drawInteriorWithFrame(frame, view);
        return;
    }
    // A fresh dictionary leaves the one from titleAttributes as it was. The disabled colour goes
    // in after the copied entries so that it replaces their text colour.
    auto placeholderAttributes = make<MutableDictionary>();
    Ref<Dictionary> attributes = titleAttributes();
    for (const auto& [key, value] : *attributes) placeholderAttributes->setObjectForKey(value.get(), key.get());
    placeholderAttributes->setObjectForKey(Color::disabledControlTextColor().get(), NSForegroundColorAttributeName);
    titleDrawing().drawInRectWithAttributes(placeholder_, titleRectForBounds(frame), placeholderAttributes.get());
}

} // namespace ns
