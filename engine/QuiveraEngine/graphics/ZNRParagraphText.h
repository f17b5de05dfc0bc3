#pragma once
// A box of text. With autosizing on, the box takes the size of its text
// (keeping its top-left corner); otherwise the text wraps at the width.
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
    // Sets the bounds to the text's size.
    void sizeToFit();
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

private:
    bool autosize_ = true;
};
