#pragma once
// A box of text; its text wraps at the box's width. With autosizing on, the
// box's height follows its text's lines (keeping its top-left corner);
// otherwise the box keeps its size.
#include "QuiveraEngine/graphics/ZNRShape.h"

class NS_EXPORT ZNRParagraphText : public ZNRShape {
    NS_OBJECT(ZNRParagraphText, ZNRShape)
public:
    struct NS_EXPORT Meta : ZNRShape::Meta {
        ns::Class* toolBoxClass() const override { return nullptr; }
        std::string toolName() const override { return "ParagraphText"; }
        std::string graphicName() const override;
        float displayOrder() const override { return 5.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRParagraphText>& b);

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
    bool isValid() const override;
    bool shouldShapeText() const override { return false; }
    bool canShapeText() const override { return false; }
    void beginEditingTextAtLocation(ns::Point location) override;

    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRParagraphText>(*this); }

protected:
    ZNRParagraphText() = default;
    ZNRParagraphText(const ZNRParagraphText& other) = default;
    void textDidChange() override;
    ns::Rect rectForDrawnText(const ns::AttributedString* drawn) const override;
    void drawStylesAndContents() const override;

private:
    // Takes `size`, keeping the top-left corner.
    void fitToText(ns::Size size);

    bool autosize_ = true;
};
