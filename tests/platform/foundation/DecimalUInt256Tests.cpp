// The 256-bit helpers behind the decimal arithmetic: long division is the
// part with real room for mistakes (estimated quotient limbs, add-back).
#include "foundation/decimal/DecimalUInt256.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace ns::decimal_detail;

UInt128 random128(std::mt19937_64& random) { return (UInt128(random()) << 64) | random(); }

TEST(DecimalUInt256, DivisionGivesQuotientAndRemainder) {
    std::mt19937_64 random(3);
    const UInt128 one = 1;
    // Divisors at limb boundaries and with patterns that force corrections.
    std::vector<UInt128> divisors = {3, 10, ~std::uint64_t(0), one << 64, (one << 64) + 1, (one << 127),
                                     ~UInt128(0), (one << 127) - 1, (UInt128(1) << 96) - 1};
    for (int i = 0; i < 500; ++i) divisors.push_back(random128(random) >> (random() % 120));
    for (const UInt128 divisor : divisors) {
        if (divisor == 0) continue;
        for (int j = 0; j < 20; ++j) {
            const UInt128 quotient = random128(random) >> (random() % 128);
            const UInt128 remainder = random128(random) % divisor;
            UInt256 value = add(multiply(quotient, divisor), UInt256(remainder));
            const UInt128 actualRemainder = divide(value, divisor);
            ASSERT_TRUE(value.fitsIn128());
            ASSERT_TRUE(value.low128() == quotient);
            ASSERT_TRUE(actualRemainder == remainder);
        }
    }
}

TEST(DecimalUInt256, CountsDigitsAtPowersOfTen) {
    EXPECT_EQ(digitCount(UInt256()), 0);
    for (int k = 1; k <= MaxPowerOfTen; ++k) {
        EXPECT_EQ(digitCount(powerOfTen(k)), k + 1);
        EXPECT_EQ(digitCount(subtract(powerOfTen(k), UInt256(1))), k);
    }
}

}  // namespace
