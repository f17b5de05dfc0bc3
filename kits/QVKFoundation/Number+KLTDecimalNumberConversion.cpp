#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"

#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"

using namespace ns;

Ref<DecimalNumber> KLTDecimalNumber(Object* value) {
    if (!value) return nullptr;
    // Most values are decimal numbers already; the class test is cheaper than a cast.
    if (value->isa() == DecimalNumber::classObject())
        return Ref<DecimalNumber>(static_cast<DecimalNumber*>(value));
    if (auto* decimal = ns::dynamicCast<DecimalNumber>(value)) return Ref<DecimalNumber>(decimal);
    if (auto* number = ns::dynamicCast<Number>(value))
        return DecimalNumber::decimalNumberWithDecimal(DecimalFromNumber(*number));
    if (auto* string = ns::dynamicCast<String>(value)) {
        if (Ref<DecimalNumber> parsed = DecimalNumber::decimalNumberWithString(string->string()))
            return parsed;
        raise(NSInvalidArgumentException, "%@ is not a decimal number", value);
    }
    raise(NSInvalidArgumentException, "-[%@ decimalNumber]: unrecognized selector", value->className());
}

// Enters the conversion in the tables of numbers and strings.
NS_DEFINE_CATEGORY(KLTRegisterDecimalNumberConversion) {
    Category<Number>().method("decimalNumber", &KLTDecimalNumber);
    Category<String>().method("decimalNumber", &KLTDecimalNumber);
}
