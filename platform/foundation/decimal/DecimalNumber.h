#pragma once
// The platform's decimal number: an immutable Number holding a Decimal. Its
// arithmetic follows a behaviour, which gives the rounding mode and scale of
// each result and decides what an error does; without one (nullptr) it uses
// the default handler, which raises on overflow, underflow and division by zero.
#include "foundation/runtime/Class.h"
#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalNumberBehaviors.h"
#include "foundation/values/Number.h"

#include <string>
#include <string_view>

namespace ns {

class NS_EXPORT DecimalNumber : public Number {
    NS_OBJECT(DecimalNumber, Number)

    static void describeClass(ClassBuilder<DecimalNumber>& builder);

    static Ref<DecimalNumber> decimalNumberWithDecimal(const Decimal& value);
    static Ref<DecimalNumber> decimalNumberWithMantissa(unsigned long long mantissa, short exponent, bool isNegative);
    // nil for text without digits (see DecimalFromString).
    static Ref<DecimalNumber> decimalNumberWithString(std::string_view text);
    // The number factories answer decimal numbers when asked of this class.
    static Ref<DecimalNumber> withBool(bool value);
    static Ref<DecimalNumber> withInt(std::int64_t value);
    static Ref<DecimalNumber> withUnsigned(std::uint64_t value);
    static Ref<DecimalNumber> withFloat(float value);
    static Ref<DecimalNumber> withDouble(double value);

    // Shared for the whole process.
    static DecimalNumber* zero();
    static DecimalNumber* one();
    static DecimalNumber* notANumber();
    static DecimalNumber* maximumDecimalNumber();
    static DecimalNumber* minimumDecimalNumber();
    static const DecimalNumberBehaviors* defaultBehavior();

    const Decimal& decimalValue() const { return value_; }

    Ref<DecimalNumber> decimalNumberByAdding(const DecimalNumber* other) const;
    Ref<DecimalNumber> decimalNumberByAdding(const DecimalNumber* other, const DecimalNumberBehaviors* behavior) const;
    Ref<DecimalNumber> decimalNumberBySubtracting(const DecimalNumber* other) const;
    Ref<DecimalNumber> decimalNumberBySubtracting(const DecimalNumber* other,
                                                  const DecimalNumberBehaviors* behavior) const;
    Ref<DecimalNumber> decimalNumberByMultiplyingBy(const DecimalNumber* other) const;
    Ref<DecimalNumber> decimalNumberByMultiplyingBy(const DecimalNumber* other,
                                                    const DecimalNumberBehaviors* behavior) const;
    Ref<DecimalNumber> decimalNumberByDividingBy(const DecimalNumber* other) const;
    Ref<DecimalNumber> decimalNumberByDividingBy(const DecimalNumber* other,
                                                 const DecimalNumberBehaviors* behavior) const;
    Ref<DecimalNumber> decimalNumberByRaisingToPower(unsigned long long power) const;
    Ref<DecimalNumber> decimalNumberByRaisingToPower(unsigned long long power,
                                                     const DecimalNumberBehaviors* behavior) const;
    Ref<DecimalNumber> decimalNumberByMultiplyingByPowerOf10(short power) const;
    Ref<DecimalNumber> decimalNumberByMultiplyingByPowerOf10(short power,
                                                             const DecimalNumberBehaviors* behavior) const;
    Ref<DecimalNumber> decimalNumberByRoundingAccordingToBehavior(const DecimalNumberBehaviors* behavior) const;

    // Number. The integer accessors truncate toward zero and clamp to their
    // type's range; not-a-number reads as 0 (and as NaN through doubleValue).
    const char* objCType() const override { return "d"; }
    bool boolValue() const override;
    int intValue() const override;
    unsigned unsignedIntValue() const override;
    long long longLongValue() const override;
    unsigned long long unsignedLongLongValue() const override;
    double doubleValue() const override;
    std::string stringValue() const override;
    // Against any number, by decimal value.
    ComparisonResult compare(const Number* other) const override;

protected:
    // Zero.
    DecimalNumber();
    explicit DecimalNumber(const Decimal& value);

private:
    using Operation = CalculationError (*)(Decimal&, const Decimal&, const Decimal&, RoundingMode, int);
    Ref<DecimalNumber> combine(const char* selector, const DecimalNumber* other, const DecimalNumberBehaviors* behavior,
                               Operation operation) const;
    Ref<DecimalNumber> resultOf(const char* selector, CalculationError error, const Decimal& value,
                                const DecimalNumber* other, const DecimalNumberBehaviors& behavior) const;

    Decimal value_;
};

// The decimal value of any number: a decimal number's own, an integer's exact
// value, and for a float or double the value of its shortest round-trip text.
NS_EXPORT Decimal DecimalFromNumber(const Number& number);

}  // namespace ns
