#pragma once
// The engine's box of text, square-cornered: the paragraph-text tool makes it
// and the system uses it for dropped text, tokens, selection bands and
// samples. Its text wraps at the box's width; with autosizing on, the box's
// height follows its text's lines (keeping its top-left corner), otherwise
// the box keeps its size. Subclasses
// change its outline and stroke through the `constructPath` hook.
#include "QuiveraEngine/graphics/ZNRShape.h"

class NS_EXPORT ZNRPlainRectangle : public ZNRShape {
    NS_OBJECT(ZNRPlainRectangle, ZNRShape)
public:
    struct NS_EXPORT Meta : ZNRShape::Meta {
        std::string toolName() const override { return "ParagraphText"; }
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRPlainRectangle>& b);
    static ns::Ref<ZNRPlainRectangle> rectangleWithStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles,
                                                          ZNRSimpleShadow* shadow);
    // A box holding the token as text, as wide as a value of the token takes
    // (its default length, else its value class's usual length), held to
    // `maxWidth` when that is positive; its origin at (0, 0).
    static ns::Ref<ZNRPlainRectangle> shapeWithMergeToken(ZNRMergeToken* token, float maxWidth);

    bool autosizeToText() const { return autosize_; }
    void setAutosizeToText(bool flag);
    bool canSizeToFit() const override { return true; }
    // Sets the bounds to the text's size as it wraps at the box's width: the
    // widest line's width and the height of all lines.
    void sizeToFit();
    // The box `text` needs when it stands in for the box's own text (a
    // merge's values): an autosizing box grows to fit it, away from the edge
    // its text position and alignment hold (top: down, bottom: up, middle:
    // both ways; left: to the right, right: to the left, centred: both
    // ways); it never shrinks. A box that does not autosize keeps its bounds.
    ns::Rect boundsForText(const ns::AttributedString* text) const;
    // Sets `attributes` over the whole text (kerning, ligatures and the like).
    void applyAttributedStringGlyphAttributes(ns::Dictionary* attributes);
    // A box of text is worth keeping only with text in it.
    bool isValid() const override;
    bool shouldShapeText() const override { return false; }
    bool canShapeText() const override { return false; }
    void beginEditingTextAtLocation(ns::Point location) override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPlainRectangle>(*this); }

protected:
    ZNRPlainRectangle() = default;
    using ZNRShape::ZNRShape;
    ZNRPlainRectangle(const ZNRPlainRectangle& other) = default;
    void textDidChange() override;
    ns::Rect rectForDrawnText(const ns::AttributedString* drawn) const override;
    void drawStylesAndContents() const override;
    // With the room a merge's longer value takes.
    ns::Rect marksBoxAtScale(float pixelsPerPoint) const override;

private:
    // Takes `size`, keeping the top-left corner.
    void fitToText(ns::Size size);

    bool autosize_ = false;
};
