#pragma once
// A leaf that reads a key path of the evaluated object.
#include "QVKExpression/KLTExpression.h"

class NS_EXPORT KLTKeyPathValueExpression : public KLTExpression {
    NS_OBJECT(KLTKeyPathValueExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Key Path"; }
    };
    static void describeClass(ns::ClassBuilder<KLTKeyPathValueExpression>& b);

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    void setKeyPath(std::string keyPath);
    std::string keyPath() const override { return keyPath_; }

    // The object's value for the key path; nil for a nil object.
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;
    // The same value; a decimal number read from a dictionary passes as its plain decimal.
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    std::string expressionDescription() const override { return keyPath_; }
    std::string expressionDefinition() const override { return keyPath_; }
    void setExpressionDefinition(const std::string& text) override { setKeyPath(text); }
    bool canSetExpressionDefinition() const override { return true; }

protected:
    // The key path "description".
    KLTKeyPathValueExpression() : KLTKeyPathValueExpression("description") {}
    explicit KLTKeyPathValueExpression(std::string keyPath) { setKeyPath(std::move(keyPath)); }

private:
    // A key path of one plain key read from a dictionary, as most are: the
    // entry where the key was found last time is tried first, since the
    // records a tree is evaluated over usually share one shape.
    std::string keyPath_;
    bool isSingleKey_ = false;
    mutable std::size_t lastEntry_ = 0;
};
