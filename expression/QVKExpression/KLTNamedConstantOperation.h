#pragma once
// The named-constant family: zero, pi and e.
#include "QVKExpression/KLTExpressionOperation.h"
#include "foundation/decimal/DecimalNumber.h"

class NS_EXPORT KLTNamedConstantOperation : public KLTExpressionOperation {
    NS_OBJECT(KLTNamedConstantOperation, KLTExpressionOperation)
    using Meta = KLTOperationFamilyMeta<KLTNamedConstantOperation>;
    static void describeClass(ns::ClassBuilder<KLTNamedConstantOperation>& b);

    std::string displayName() const override { return operatorDescription(); }
    // The operator's text, whatever the node.
    std::string descriptionWithExpression(const KLTExpression*) const override {
        return operatorDescription();
    }
    virtual ns::Ref<ns::DecimalNumber> namedConstantValue() const { return ns::DecimalNumber::zero(); }
    // The constant; the object and context are not used.
    ns::Ref<ns::Object> expressionValue(const KLTExpression*, ns::Object*,
                                        const ns::Dictionary*) const override {
        return namedConstantValue();
    }
};

class NS_EXPORT KLTNamedConstantZero : public KLTNamedConstantOperation {
    NS_OBJECT(KLTNamedConstantZero, KLTNamedConstantOperation)
    unsigned displayOrder() const override { return 200; }
    std::string operatorDescription() const override { return "zero"; }
};

// The decimal made of the double nearest to pi.
class NS_EXPORT KLTNamedConstantPi : public KLTNamedConstantOperation {
    NS_OBJECT(KLTNamedConstantPi, KLTNamedConstantOperation)
    unsigned displayOrder() const override { return 300; }
    std::string operatorDescription() const override;
    std::optional<std::string> toolTip() const override;
    ns::Ref<ns::DecimalNumber> namedConstantValue() const override;
};

// The decimal made of the double nearest to e.
class NS_EXPORT KLTNamedConstantE : public KLTNamedConstantOperation {
    NS_OBJECT(KLTNamedConstantE, KLTNamedConstantOperation)
    unsigned displayOrder() const override { return 400; }
    std::string operatorDescription() const override { return "e"; }
    std::optional<std::string> toolTip() const override;
    ns::Ref<ns::DecimalNumber> namedConstantValue() const override;
};
