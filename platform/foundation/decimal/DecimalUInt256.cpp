#include "foundation/decimal/DecimalUInt256.h"

namespace ns::decimal_detail {

std::uint64_t divideSmall(UInt256& value, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = 3; i >= 0; --i) {
        // While nothing is carried down, a 64-bit division does; it is far
        // cheaper than the 128-bit one.
        if (remainder == 0) {
            remainder = value.limb[i] % divisor;
            value.limb[i] /= divisor;
            continue;
        }
        const UInt128 part = (UInt128(remainder) << 64) | value.limb[i];
        value.limb[i] = static_cast<std::uint64_t>(part / divisor);
        remainder = static_cast<std::uint64_t>(part % divisor);
    }
    return remainder;
}

UInt128 divide(UInt256& value, UInt128 divisor) {
    const std::uint64_t divisorHigh = static_cast<std::uint64_t>(divisor >> 64);
    if (divisorHigh == 0) return divideSmall(value, static_cast<std::uint64_t>(divisor));

    // Long division in base 2^64 with a two-limb divisor (Knuth's algorithm D):
    // with the divisor shifted so that its top bit is set, each estimated
    // quotient limb is at most two too large.
    const int shift = __builtin_clzll(divisorHigh);
    const UInt128 normalized = divisor << shift;
    const std::uint64_t v[2] = {static_cast<std::uint64_t>(normalized),
                                static_cast<std::uint64_t>(normalized >> 64)};
    std::uint64_t u[5];
    u[4] = shift == 0 ? 0 : value.limb[3] >> (64 - shift);
    for (int i = 3; i > 0; --i) {
        u[i] = (value.limb[i] << shift) | (shift == 0 ? 0 : value.limb[i - 1] >> (64 - shift));
    }
    u[0] = value.limb[0] << shift;

    UInt256 quotient;
    for (int j = 2; j >= 0; --j) {
        const UInt128 top = (UInt128(u[j + 2]) << 64) | u[j + 1];
        UInt128 estimate = top / v[1];
        UInt128 rest = top % v[1];
        while ((estimate >> 64) != 0 || estimate * v[0] > ((rest << 64) | u[j])) {
            --estimate;
            rest += v[1];
            if ((rest >> 64) != 0) break;
        }

        // Subtract estimate x divisor from the dividend's three limbs at j.
        UInt128 carry = 0;
        __int128 step = 0;
        for (int i = 0; i < 2; ++i) {
            const UInt128 product = estimate * v[i];
            step = static_cast<__int128>(u[i + j]) - static_cast<__int128>(carry) -
                   static_cast<__int128>(static_cast<std::uint64_t>(product));
            u[i + j] = static_cast<std::uint64_t>(step);
            carry = (product >> 64) - static_cast<UInt128>(step >> 64);
        }
        step = static_cast<__int128>(u[j + 2]) - static_cast<__int128>(carry);
        u[j + 2] = static_cast<std::uint64_t>(step);

        if (step < 0) {
            // The estimate was one too large: add the divisor back.
            --estimate;
            UInt128 sum = 0;
            for (int i = 0; i < 2; ++i) {
                sum += UInt128(u[i + j]) + v[i];
                u[i + j] = static_cast<std::uint64_t>(sum);
                sum >>= 64;
            }
            u[j + 2] += static_cast<std::uint64_t>(sum);
        }
        quotient.limb[j] = static_cast<std::uint64_t>(estimate);
    }
    value = quotient;
    const UInt128 shiftedRemainder = (UInt128(u[1]) << 64) | u[0];
    return shiftedRemainder >> shift;
}

}  // namespace ns::decimal_detail
