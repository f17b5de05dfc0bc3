#pragma once
// A text box that autosizes from the start. The paragraph-text tool makes
// plain rectangles; this class is kept because saved documents and merge
// tables (their cells) hold it.
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"

class NS_EXPORT ZNRParagraphText : public ZNRPlainRectangle {
    NS_OBJECT(ZNRParagraphText, ZNRPlainRectangle)
public:
    static void describeClass(ns::ClassBuilder<ZNRParagraphText>& b);
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRParagraphText>(*this); }

protected:
    ZNRParagraphText();
    ZNRParagraphText(const ZNRParagraphText& other) = default;
};
