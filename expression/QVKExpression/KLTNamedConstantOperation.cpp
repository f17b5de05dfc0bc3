/*
 * Registers the constant family and defines the texts and values of pi and e that are not inline.
 * Zero needs no value of its own, as the family's default already answers it.
 */
#include "QVKExpression/KLTNamedConstantOperation.h"

#include "QVKExpression/QVKExpressionFramework.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTNamedConstantOperation)
NS_DEFINE_CLASS(KLTNamedConstantZero)
NS_DEFINE_CLASS(KLTNamedConstantPi)
NS_DEFINE_CLASS(KLTNamedConstantE)

void KLTNamedConstantOperation::describeClass(ns::ClassBuilder<KLTNamedConstantOperation>& b) {
    NS_METHODS(b, namedConstantValue);
}

using namespace ns;

std::string KLTNamedConstantPi::operatorDescription() const {
    // Unlike "zero" and "e", this operator text is looked up in a string table, so it can vary
    // with the language.
    return KLTExpressionLocalizedString("PI", "pi", "MathsOperators");
}

std::optional<std::string> KLTNamedConstantPi::toolTip() const {
    return localizedToolTip("returns pi, the ratio of a circle's circumference to its diameter");
}

Ref<DecimalNumber> KLTNamedConstantPi::namedConstantValue() const {
    // Precision is that of a double, about 16 significant digits, although a decimal number can
    // hold more.
    return DecimalNumber::withDouble(3.141592653589793);
}

std::optional<std::string> KLTNamedConstantE::toolTip() const {
    return localizedToolTip("returns e, the base used for natural logarithms");
}

Ref<DecimalNumber> KLTNamedConstantE::namedConstantValue() const {
    return DecimalNumber::withDouble(2.718281828459045);
}
