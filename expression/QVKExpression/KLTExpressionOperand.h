#pragma once
// A node's value on its way to the arithmetic node above it: the object the
// node answered, or the plain decimal an arithmetic node computed, made an
// object only where one is asked for. A tree of sums and products then makes
// one decimal number, at its root, instead of one per node.
#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"
#include "foundation/decimal/DecimalNumber.h"

#include <utility>

class NS_EXPORT KLTExpressionOperand {
public:
    KLTExpressionOperand() = default;
    explicit KLTExpressionOperand(ns::Ref<ns::Object> object) : object_(std::move(object)) {}
    // A compact value, as the decimal arithmetic answers and a decimal number
    // holds it, so a result is the same whether it passes boxed or plain.
    static KLTExpressionOperand withDecimal(const ns::Decimal& value) {
        KLTExpressionOperand operand;
        operand.value_ = value;
        operand.isDecimal_ = true;
        return operand;
    }

    bool isNil() const { return !isDecimal_ && !object_; }
    bool isDecimal() const { return isDecimal_; }
    // Only for a decimal operand.
    const ns::Decimal& decimal() const { return value_; }
    // Only for an object operand (nil when the operand is nil).
    ns::Object* object() const { return object_.get(); }

    // The value as an object; nil stays nil.
    ns::Ref<ns::Object> boxed() const {
        if (isDecimal_) return ns::DecimalNumber::decimalNumberWithDecimal(value_);
        return object_;
    }
    // The value as arithmetic takes it, converted as KLTDecimalNumber converts (which may raise).
    ns::Ref<ns::DecimalNumber> decimalNumber() const {
        if (isDecimal_) return ns::DecimalNumber::decimalNumberWithDecimal(value_);
        return KLTDecimalNumber(object_.get());
    }
    // Makes an object operand a decimal one by the same conversion; false when nil.
    bool resolveDecimal() {
        if (isDecimal_) return true;
        if (!object_) return false;
        static ns::Class* const decimalClass = ns::DecimalNumber::classObject();
        if (object_->isa() == decimalClass) {
            value_ = static_cast<ns::DecimalNumber*>(object_.get())->decimalValue();
        } else {
            ns::Ref<ns::DecimalNumber> converted = KLTDecimalNumber(object_.get());
            if (!converted) return false;
            value_ = converted->decimalValue();
        }
        object_ = nullptr;
        isDecimal_ = true;
        return true;
    }

private:
    ns::Ref<ns::Object> object_;
    ns::Decimal value_;
    bool isDecimal_ = false;
};
