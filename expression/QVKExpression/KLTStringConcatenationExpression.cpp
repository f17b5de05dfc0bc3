#include "QVKExpression/KLTStringConcatenationExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(KLTStringConcatenationExpression)

void KLTStringConcatenationExpression::describeClass(ns::ClassBuilder<KLTStringConcatenationExpression>& b) {
    using T = KLTStringConcatenationExpression;
    b.version(1)
        NS_PROPERTIES((leftExpression, setLeftExpression), (rightExpression, setRightExpression))
        .classMethod("concatenatedStringsWithLeftExpression:rightExpression:",
                     &T::concatenatedStringsWithLeftExpression);
}

using namespace ns;

KLTStringConcatenationExpression::KLTStringConcatenationExpression()
    : super(make<KLTConstantValueExpression>(String::with("").get()).get(),
            make<KLTConstantValueExpression>(String::with("").get()).get()) {}

Ref<Object> KLTStringConcatenationExpression::copy() const {
    auto copy = dynamicCast<KLTStringConcatenationExpression>(const_cast<Class*>(isa())->createInstance());
    copy->terms_ = terms_.deepCopy();
    return copy;
}

void KLTStringConcatenationExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTStringConcatenationExpression");
    terms_.encode(coder);
}

Ref<Object> KLTStringConcatenationExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    decodeTerms(
        [&] { terms_.decode(coder); },
        [](KLTExpression* node) { static_cast<KLTStringConcatenationExpression*>(node)->terms_ = {}; });
    return this;
}

std::string KLTStringConcatenationExpression::displayName() const {
    return format("%@ %@", metaclassCast<KLTExpression>(isa())->displayName(), "concat");
}

std::string KLTStringConcatenationExpression::expressionDescription() const {
    auto text = [](const KLTExpression* operand) {
        return operand ? operand->expressionDescription() : "(null)";
    };
    return format("concat('%@', '%@')", text(leftExpression()), text(rightExpression()));
}

Class* KLTStringConcatenationExpression::expressionValueClass() const {
    return String::classObject();
}

void KLTStringConcatenationExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    terms_.describe(dictionary);
}

Ref<Object> KLTStringConcatenationExpression::expressionValueWithObject(Object* object,
                                                                        const Dictionary* context) const {
    Ref<Object> left =
        leftExpression() ? leftExpression()->expressionValueWithObject(object, context) : nullptr;
    Ref<Object> right =
        rightExpression() ? rightExpression()->expressionValueWithObject(object, context) : nullptr;
    if (!left) return nullptr;
    const std::string leftText = left->description();
    const std::string rightText = right ? right->description() : std::string("(null)");
    if (leftText.ends_with(' ') || rightText.starts_with(' ')) return String::with(leftText + rightText);
    return String::with(leftText + " " + rightText);
}
