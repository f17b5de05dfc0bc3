#pragma once
// A node without children whose operation names a constant.
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTNamedConstantOperation.h"

class NS_EXPORT KLTNamedConstantExpression : public KLTExpression {
    NS_OBJECT(KLTNamedConstantExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Number"; }
    };
    static void describeClass(ns::ClassBuilder<KLTNamedConstantExpression>& b);

    static ns::Ref<KLTNamedConstantExpression>
    namedConstantWithOperation(KLTNamedConstantOperation* operation) {
        return ns::make<KLTNamedConstantExpression>(operation);
    }

    ns::Ref<ns::Object> copy() const override;
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;

    std::string displayName() const override;
    std::optional<std::string> toolTip() const override;
    std::string operatorDescription() const;
    std::string rootExpressionDescription() const override;
    std::string expressionDescription() const override { return operatorDescription(); }
    bool expressionDescriptionNeedsParenthesis() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

    unsigned numberOfSupportedOperations() const override;
    ns::Ref<ns::Array> supportedOperations() const override;
    void setSelectedOperation(KLTExpressionOperation* operation) override;
    KLTExpressionOperation* selectedOperation() const override { return operation_.get(); }

protected:
    // Zero.
    KLTNamedConstantExpression();
    explicit KLTNamedConstantExpression(KLTNamedConstantOperation* operation) : operation_(operation) {}

private:
    ns::Ref<KLTNamedConstantOperation> operation_;
};
