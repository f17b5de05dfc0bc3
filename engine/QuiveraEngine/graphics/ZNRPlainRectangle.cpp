#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"

#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/AttributedString.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRPlainRectangle)

void ZNRPlainRectangle::describeClass(ns::ClassBuilder<ZNRPlainRectangle>& b) {
    b.classMethod("shapeWithMergeToken:withZone:maxWidth:", +[](ZNRMergeToken* token, ns::Object*, float maxWidth) {
        return shapeWithMergeToken(token, maxWidth);
    });
}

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
