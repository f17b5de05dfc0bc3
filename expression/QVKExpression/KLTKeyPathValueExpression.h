#pragma once
// A leaf that reads a key path of the evaluated object.
#include "QVKExpression/KLTExpression.h"

class NS_EXPORT KLTKeyPathValueExpression : public KLTExpression {
    NS_OBJECT(KLTKeyPathValueExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Key Path"; }
    };
    static void describeClass(ns::ClassBuilder<KLTKeyPathValueExpression>& b);

    // The key path "description".
    KLTKeyPathValueExpression() : keyPath_("description") {}
    explicit KLTKeyPathValueExpression(std::string keyPath) : keyPath_(std::move(keyPath)) {}

    ns::Ref<ns::Object> copy() const override;
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;

    void setKeyPath(const std::string& keyPath) { keyPath_ = keyPath; }
    std::string keyPath() const override { return keyPath_; }

    // The object's value for the key path; nil for a nil object.
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    std::string expressionDescription() const override { return keyPath_; }
    std::string expressionDefinition() const override { return keyPath_; }
    void setExpressionDefinition(const std::string& text) override { setKeyPath(text); }
    bool canSetExpressionDefinition() const override { return true; }

private:
    std::string keyPath_;
};
