#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/ParagraphStyle.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(ZNRPlainRectangle)

void ZNRPlainRectangle::describeClass(ns::ClassBuilder<ZNRPlainRectangle>& b) {
    NS_METHODS(b, sizeToFit, applyAttributedStringGlyphAttributes)
        .property("autosizeToText", &ZNRPlainRectangle::autosizeToText, &ZNRPlainRectangle::setAutosizeToText)
        .classMethod("shapeWithMergeToken:withZone:maxWidth:", +[](ZNRMergeToken* token, ns::Object*, float maxWidth) {
            return shapeWithMergeToken(token, maxWidth);
        });
}

std::string ZNRPlainRectangle::Meta::graphicName() const { return QuiveraEngineLocalizedString("Text", "Text"); }

ns::Ref<ZNRPlainRectangle> ZNRPlainRectangle::shapeWithMergeToken(ZNRMergeToken* token, float maxWidth) {
    auto shape = ns::make<ZNRPlainRectangle>();
    ns::Ref<ns::AttributedString> text = ZNRMergeToken::attributedStringWithMergeTokenInset(token, true);
    const unsigned characters = token ? ZNRMergeToken::widthForWidth(token->defaultLength(), token->valueClassName()) : 1;
    shape->setAttributedString(text.get());
    shape->setBounds({{0, 0}, ZNRMergeToken::sizeForAttributedStringMaxWidth(text.get(), characters, maxWidth)});
    return shape;
}

ns::Ref<ZNRPlainRectangle> ZNRPlainRectangle::rectangleWithStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles,
                                                                  ZNRSimpleShadow* shadow) {
    return ns::make<ZNRPlainRectangle>(styles, shadow);
}

void ZNRPlainRectangle::setAutosizeToText(bool flag) {
    if (flag == autosize_) return;
    registerUndo([this, flag] { setAutosizeToText(!flag); });
    autosize_ = flag;
    if (autosize_) sizeToFit();
}

namespace {

// The room `text` takes broken into lines at `width` as the box draws it; a
// box without a width yet takes the text's lines unbroken.
ns::Size plainRectangleTextRoomAtWidth(const ns::AttributedString* text, float width) {
    if (width <= 0) return text->size();
    return text->boundingRectWithSize({width, 1e6f}, ns::StringDrawingUsesLineFragmentOrigin).size;
}

} // namespace

void ZNRPlainRectangle::sizeToFit() {
    ns::AttributedString* text = attributedString();
    if (!text) return;
    const ns::Size room = plainRectangleTextRoomAtWidth(text, bounds().size.width);
    const float width = bounds().size.width > 0 ? std::min(bounds().size.width, std::ceil(room.width))
                                                : std::ceil(room.width);
    fitToText({width, std::ceil(room.height)});
}

void ZNRPlainRectangle::fitToText(ns::Size size) {
    const ns::Rect box = bounds();
    // The platform's y points up: keep the top edge where it is.
    const float top = box.origin.y + box.size.height;
    const ns::Rect fitted{{box.origin.x, top - size.height}, size};
    if (fitted == box) return;
    // While the field editor types, the box follows without undo steps of
    // its own: the edit becomes one step when it ends, and the size follows
    // the text back when that step is undone. The page shows the box as it
    // goes, its selection's handles included.
    if (isEditingText()) {
        setNeedsDisplay();
        storeBounds(fitted);
        setNeedsDisplay();
    } else {
        setBounds(fitted);
    }
}

void ZNRPlainRectangle::textDidChange() {
    if (!autosize_) return;
    // A box with a width keeps it while its text changes: the text wraps
    // there and the box grows or shrinks to its lines, as the editor and the
    // printed page both break them.
    ns::AttributedString* text = attributedString();
    if (!text) return;
    const float width = bounds().size.width;
    const ns::Size room = plainRectangleTextRoomAtWidth(text, width);
    fitToText({width > 0 ? width : std::ceil(room.width), std::ceil(room.height)});
}

ns::Rect ZNRPlainRectangle::boundsForText(const ns::AttributedString* text) const {
    ns::Rect box = bounds();
    if (!autosize_ || !text) return box;
    const ns::Size size = text->size();
    const float width = std::max(box.size.width, std::ceil(size.width));
    const float height = std::max(box.size.height, std::ceil(size.height));
    const float wider = width - box.size.width;
    const float taller = height - box.size.height;
    auto alignment = static_cast<ns::TextAlignment>(textAlignment());
    if (alignment == ns::TextAlignment::Right) box.origin.x -= wider;
    if (alignment == ns::TextAlignment::Center) box.origin.x -= wider / 2;
    // The platform's y points up: text held at the top grows downward.
    if (textPosition() == ZNRTextPositionTop) box.origin.y -= taller;
    if (textPosition() == ZNRTextPositionMiddle) box.origin.y -= taller / 2;
    box.size = {width, height};
    return box;
}

ns::Rect ZNRPlainRectangle::rectForDrawnText(const ns::AttributedString* drawn) const {
    // Sized to its text, the box was sized to the tokens' placeholders: a
    // longer value gets the room it needs on this page only.
    if (drawn == attributedString() || !autosize_) return ZNRShape::rectForDrawnText(drawn);
    ns::Rect grown = boundsForText(drawn);
    if (grown == bounds()) return ZNRShape::rectForDrawnText(drawn);
    if (textPosition() != ZNRTextPositionTop) {
        // Only wider: the text keeps its place in the box's height.
        const float height = std::min(grown.size.height, std::ceil(drawn->size().height));
        const float spare = grown.size.height - height;
        if (textPosition() == ZNRTextPositionMiddle) grown.origin.y += spare / 2;
        grown.size.height = height;
    }
    return grown;
}

void ZNRPlainRectangle::drawStylesAndContents() const {
    if (!autosize_) return ZNRShape::drawStylesAndContents();
    auto drawn = textForDrawing();
    if (!drawn || drawn.get() == attributedString()) return ZNRShape::drawStylesAndContents();
    // The fill and stroke grow with the text, for this draw only: the box
    // keeps its bounds in the document.
    const ns::Rect room = boundsForText(drawn.get());
    if (room == bounds())
        drawStyles(bezierPath());
    else
        drawStyles(ns::BezierPath::bezierPathWithRect(room).get());
    drawText(drawn.get());
}

ns::Rect ZNRPlainRectangle::marksBoxAtScale(float pixelsPerPoint) const {
    const ns::Rect box = ZNRShape::marksBoxAtScale(pixelsPerPoint);
    if (!autosize_) return box;
    auto drawn = textForDrawing();
    if (!drawn || drawn.get() == attributedString()) return box;
    const float reach = stylesReach();
    return ns::UnionRect(box, convertRectToBase(ns::InsetRect(boundsForText(drawn.get()), -reach, -reach)));
}

void ZNRPlainRectangle::beginEditingTextAtLocation(ns::Point location) {
    // A text box made by a click starts where the click was.
    if (!attributedString() && bounds().size.width == 0 && bounds().size.height == 0) setOrigin(location);
    ZNRShape::beginEditingTextAtLocation(location);
}

void ZNRPlainRectangle::applyAttributedStringGlyphAttributes(ns::Dictionary* attributes) {
    ns::AttributedString* text = attributedString();
    if (!text || !attributes) return;
    auto changed = ns::dynamicCast<ns::MutableAttributedString>(text->mutableCopy());
    changed->addAttributes(attributes, {0, static_cast<unsigned>(changed->length())});
    setAttributedString(changed.get());
}

bool ZNRPlainRectangle::isValid() const {
    // A box being typed into has its text in the field editor until editing ends.
    if (isEditingText()) return true;
    ns::AttributedString* text = attributedString();
    return text && text->length() > 0;
}

void ZNRPlainRectangle::encodeWithCoder(ns::Coder* coder) const {
    ZNRShape::encodeWithCoder(coder);
    coder->encodeBool(autosize_, "ZNRAutosizes");
}

ns::Ref<ns::Object> ZNRPlainRectangle::initWithCoder(ns::Coder* coder) {
    ZNRShape::initWithCoder(coder);
    // Boxes saved before they held autosizing text keep their bounds.
    autosize_ = coder->containsValueForKey("ZNRAutosizes") && coder->decodeBoolForKey("ZNRAutosizes");
    return ns::Ref<ns::Object>(this);
}
