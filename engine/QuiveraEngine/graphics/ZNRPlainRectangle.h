#pragma once
// A square-cornered rectangle for the system's own uses (selection bands,
// samples): the tool box does not offer it, and subclasses change its
// outline and stroke through the `constructPath` hook.
#include "QuiveraEngine/graphics/ZNRShape.h"

class NS_EXPORT ZNRPlainRectangle : public ZNRShape {
    NS_OBJECT(ZNRPlainRectangle, ZNRShape)
public:
    static void describeClass(ns::ClassBuilder<ZNRPlainRectangle>& b);
    static ns::Ref<ZNRPlainRectangle> rectangleWithStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles,
                                                          ZNRSimpleShadow* shadow);
    // A box holding the token as text, as wide as a value of the token takes
    // (its default length, else its value class's usual length), held to
    // `maxWidth` when that is positive; its origin at (0, 0).
    static ns::Ref<ZNRPlainRectangle> shapeWithMergeToken(ZNRMergeToken* token, float maxWidth);
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPlainRectangle>(*this); }

protected:
    ZNRPlainRectangle() = default;
    using ZNRShape::ZNRShape;
    ZNRPlainRectangle(const ZNRPlainRectangle& other) = default;
};
