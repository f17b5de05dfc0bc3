#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRPlainRectangle)

void ZNRPlainRectangle::describeClass(ns::ClassBuilder<ZNRPlainRectangle>&) {}

ns::Ref<ZNRPlainRectangle> ZNRPlainRectangle::rectangleWithStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles,
                                                                  ZNRSimpleShadow* shadow) {
    return ns::make<ZNRPlainRectangle>(styles, shadow);
}
