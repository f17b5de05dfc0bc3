#pragma once
// A leaf holding a constant value: a decimal number by default, or a string,
// a date, a number. The leaf keeps its own copy of the value.
#include "QVKExpression/KLTExpression.h"

class NS_EXPORT KLTConstantValueExpression : public KLTExpression {
    NS_OBJECT(KLTConstantValueExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Constant"; }
    };
    static void describeClass(ns::ClassBuilder<KLTConstantValueExpression>& b);

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    // Stores a copy; nil clears the value.
    void setConstantValue(ns::Object* value);
    ns::Ref<ns::Object> constantValue() const override { return value_; }
    // Parses the text into the current value class; text it cannot parse keeps the value.
    void setConstantValueString(const std::string& text);

    // The stored value itself.
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    std::string expressionDescription() const override;
    // The public class of the value; NSDecimalNumber without a value.
    ns::Class* expressionValueClass() const override;
    // Converts the value through its text, or takes the class's default value.
    void setExpressionValueClass(ns::Class* cls) override;
    bool canSetExpressionValueClass() const override { return true; }
    std::string expressionDefinition() const override;
    void setExpressionDefinition(const std::string& text) override { setConstantValueString(text); }
    bool canSetExpressionDefinition() const override { return true; }

protected:
    // The decimal zero.
    KLTConstantValueExpression();
    explicit KLTConstantValueExpression(ns::Object* value);

private:
    ns::Ref<ns::Object> value_;
};
