/*
 * Checks how a behaviour object steers the calculations of DecimalNumber. An operation takes the
 * rounding mode and scale from the behaviour, calculates, and on an error passes the error and its
 * operands to exceptionDuringOperation. That method can raise, return null to keep the calculated
 * result, or return a number that replaces it. The stock handler is tested for the first two
 * outcomes, and a small recording behaviour for the third.
 */
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/runtime/Exception.h"

#include "FoundationTestValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using ns::CalculationError;
using ns::DecimalNumber;
using ns::DecimalNumberHandler;
using ns::Ref;

// The fixed false is the switch for loss of precision, so inexact quotients do not raise here. The
// one flag raises sets the switches for overflow, underflow and division by zero together.
Ref<DecimalNumberHandler> handler(ns::RoundingMode mode, short scale, bool raises = true) {
    return DecimalNumberHandler::decimalNumberHandlerWithRoundingMode(mode, scale, false, raises, raises, raises);
}

TEST(DecimalNumberHandler, DefaultHandlerRaisesOnAllButLossOfPrecision) {
    const DecimalNumberHandler* standard = DecimalNumberHandler::defaultDecimalNumberHandler();
    EXPECT_EQ(standard->roundingMode(), ns::RoundPlain);
    EXPECT_EQ(standard->scale(), ns::DecimalNoScale);
    // The same object is expected, not just an equal one: operations called without a behaviour
    // use this shared handler.
    EXPECT_EQ(DecimalNumber::defaultBehavior(), standard);

    // A null name means that the handler must return null without raising; otherwise it is the
    // name of the wanted exception.
    const std::pair<CalculationError, const char*> cases[] = {
        {CalculationError::NoError, nullptr},
        {CalculationError::LossOfPrecision, nullptr},
        {CalculationError::Underflow, "NSDecimalNumberUnderflowException"},
        {CalculationError::Overflow, "NSDecimalNumberOverflowException"},
        {CalculationError::DivideByZero, "NSDecimalNumberDivideByZeroException"},
    };
    for (const auto& [error, name] : cases) {
        try {
            // Null tells the calling operation to keep the result it has calculated.
            EXPECT_EQ(standard->exceptionDuringOperation("decimalNumberByAdding:withBehavior:", error,
                                                         DecimalNumber::one(), DecimalNumber::zero()),
                      nullptr);
            // Reached when nothing was raised, so a row that names an exception fails here.
            EXPECT_EQ(name, nullptr) << "did not raise " << name;
        } catch (const ns::Exception& e) {
            // An assertion and not an expectation, because the next line compares the exception's
            // name with this pointer and needs it to be non-null.
            ASSERT_NE(name, nullptr) << "raised " << e.name();
            EXPECT_EQ(e.name(), name);
            EXPECT_NE(e.reason().find("decimalNumberByAdding:withBehavior:"), std::string::npos) << e.reason();
        }
    }
}

TEST(DecimalNumberHandler, RoundingModeAndScaleShapeEveryResult) {
    // The rows pick ties and signs where the modes differ. 1 / 8 = 0.125 becomes 0.12 with
    // RoundBankers, which goes to the even digit, and 0.13 with RoundPlain. RoundDown goes towards
    // minus infinity, so -1 / 3 becomes -0.334, and RoundUp takes -2.5 to -2. The handlers are
    // temporaries that live until the call has returned, so passing their bare pointers is enough.
    const std::pair<Ref<DecimalNumber>, const char*> cases[] = {
        {DecimalNumber::one()->decimalNumberByDividingBy(number("8").get(), handler(ns::RoundBankers, 2).get()), "0.12"},
        {DecimalNumber::one()->decimalNumberByDividingBy(number("8").get(), handler(ns::RoundPlain, 2).get()), "0.13"},
        {DecimalNumber::one()->decimalNumberByDividingBy(number("-3").get(), handler(ns::RoundDown, 3).get()), "-0.334"},
        {number("3.14159")->decimalNumberByRoundingAccordingToBehavior(handler(ns::RoundPlain, 2).get()), "3.14"},
        {number("2.5")->decimalNumberByRoundingAccordingToBehavior(handler(ns::RoundPlain, 0).get()), "3"},
        {number("-2.5")->decimalNumberByRoundingAccordingToBehavior(handler(ns::RoundPlain, 0).get()), "-3"},
        {number("-2.5")->decimalNumberByRoundingAccordingToBehavior(handler(ns::RoundDown, 0).get()), "-3"},
        {number("-2.5")->decimalNumberByRoundingAccordingToBehavior(handler(ns::RoundUp, 0).get()), "-2"},
        {number("1234")->decimalNumberByRoundingAccordingToBehavior(handler(ns::RoundPlain, -1).get()), "1230"},
        {number("1.05")->decimalNumberByRaisingToPower(7, handler(ns::RoundPlain, 2).get()), "1.41"},
        {number("1234.5678")->decimalNumberByMultiplyingByPowerOf10(-2, handler(ns::RoundPlain, 1).get()), "12.3"},
        {number("0.5")->decimalNumberByAdding(number("0.25").get(), handler(ns::RoundBankers, 1).get()), "0.8"},
        {number("0.5")->decimalNumberBySubtracting(number("0.25").get(), handler(ns::RoundBankers, 1).get()), "0.2"},
        {number("1.15")->decimalNumberByMultiplyingBy(number("3").get(), handler(ns::RoundUp, 0).get()), "4"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value->description(), expected);
}

TEST(DecimalNumberHandler, RaisesOnlyOnTheErrorsItIsToldTo) {
    // With the switches off, an error leaves its mark in the result alone: NaN for division by
    // zero and overflow, 0 for underflow.
    const Ref<DecimalNumberHandler> quiet = handler(ns::RoundPlain, ns::DecimalNoScale, false);
    EXPECT_EQ(number("7")->decimalNumberByDividingBy(DecimalNumber::zero(), quiet.get())->description(), "NaN");
    EXPECT_EQ(DecimalNumber::maximumDecimalNumber()
                  ->decimalNumberByMultiplyingBy(number("10").get(), quiet.get())
                  ->description(),
              "NaN");
    EXPECT_EQ(number("1e-100")->decimalNumberByMultiplyingBy(number("1e-100").get(), quiet.get())->description(), "0");

    // The reverse setting: loss of precision raises and the other three errors do not.
    const Ref<DecimalNumberHandler> exact = DecimalNumberHandler::decimalNumberHandlerWithRoundingMode(
        ns::RoundPlain, ns::DecimalNoScale, true, false, false, false);
    // 0.25 is exact, so even this strict handler stays silent.
    EXPECT_EQ(DecimalNumber::one()->decimalNumberByDividingBy(number("4").get(), exact.get())->description(), "0.25");
    try {
        DecimalNumber::one()->decimalNumberByDividingBy(number("3").get(), exact.get());
        // Reached when the division did not raise, which is a failure, since 1 / 3 has no finite
        // decimal form.
        ADD_FAILURE() << "1 / 3 is inexact";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), "NSDecimalNumberExactnessException");
    }
}

// A behaviour that answers zero for every failed calculation, as a photo's
// shutter speed does.
class ZeroOnError : public ns::DecimalNumberBehaviors {
public:
    // One recorded report. The operands are bare pointers meant for identity checks and keep
    // nothing alive, so a number must still be held elsewhere when its pointer is compared.
    struct Call {
        std::string operation;
        CalculationError error;
        DecimalNumber* left;
        DecimalNumber* right;
    };
    ns::RoundingMode roundingMode() const override { return ns::RoundPlain; }
    // Scale 0 rounds results to whole numbers.
    short scale() const override { return 0; }
    Ref<DecimalNumber> exceptionDuringOperation(ns::SEL operation, CalculationError error, DecimalNumber* left,
                                                DecimalNumber* right) const override {
        // Records the report before answering. The answer below is non-null, which makes the
        // operation return it instead of its own result.
        calls.push_back({operation.name(), error, left, right});
        return DecimalNumber::zero();
    }
    // Mutable because the interface declares the reporting method const.
    mutable std::vector<Call> calls;
};

TEST(DecimalNumberBehaviors, AnAnswerFromTheBehaviourReplacesTheResult) {
    ZeroOnError behaviour;
    const Ref<DecimalNumber> sixtyFourth = number("0.015625");
    // 1 / 0.015625 is exactly 64, and the empty list shows that the behaviour is not called when
    // there is no error.
    EXPECT_EQ(DecimalNumber::one()->decimalNumberByDividingBy(sixtyFourth.get(), &behaviour)->description(), "64");
    EXPECT_TRUE(behaviour.calls.empty());

    // A sixtieth read from a double is not exact: 1 divided by it loses precision.
    const Ref<DecimalNumber> sixtieth = number("0.016666666666666666");
    // The quotient is 60.0000000000000024 and so on without end. Rounding to scale 0 would give
    // 60, but the lost digits are still reported, and the answer 0 takes its place.
    EXPECT_EQ(DecimalNumber::one()->decimalNumberByDividingBy(sixtieth.get(), &behaviour)->description(), "0");
    ASSERT_EQ(behaviour.calls.size(), 1u);
    // The selector is the long form with the behaviour argument, whose name callers may see in an
    // exception's reason.
    EXPECT_EQ(behaviour.calls[0].operation, "decimalNumberByDividingBy:withBehavior:");
    EXPECT_EQ(behaviour.calls[0].error, CalculationError::LossOfPrecision);
    EXPECT_EQ(behaviour.calls[0].left, DecimalNumber::one());
    EXPECT_EQ(behaviour.calls[0].right, sixtieth.get());

    EXPECT_EQ(number("7")->decimalNumberByDividingBy(DecimalNumber::zero(), &behaviour)->description(), "0");
    EXPECT_EQ(behaviour.calls.back().error, CalculationError::DivideByZero);

    // 10^500 lies far above the largest decimal, so the power overflows.
    EXPECT_EQ(number("10")->decimalNumberByRaisingToPower(500, &behaviour)->description(), "0");
    EXPECT_EQ(behaviour.calls.back().error, CalculationError::Overflow);
    // The exponent is a plain integer and not a DecimalNumber, so there is no right operand to
    // report.
    EXPECT_EQ(behaviour.calls.back().right, nullptr);
}

}  // namespace
