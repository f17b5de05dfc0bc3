#pragma once
// Unsigned 256-bit integers for the exact intermediate results of decimal
// arithmetic: a product of two 38-digit mantissas, or a mantissa shifted by up
// to 39 digits, needs at most 77 digits, and 10^77 still fits.
#include "foundation/runtime/Export.h"
#include <array>
#include <cstdint>

namespace ns::decimal_detail {

using UInt128 = unsigned __int128;

struct NS_EXPORT UInt256 {
    std::array<std::uint64_t, 4> limb{};  // least significant first

    constexpr UInt256() = default;
    constexpr UInt256(UInt128 value)
        : limb{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0, 0} {}

    constexpr bool isZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
    constexpr bool fitsIn128() const { return (limb[2] | limb[3]) == 0; }
    constexpr UInt128 low128() const { return (UInt128(limb[1]) << 64) | limb[0]; }
    constexpr bool isOdd() const { return (limb[0] & 1) != 0; }
};

constexpr int compare(const UInt256& a, const UInt256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// The callers keep their values below 2^256, so carries out of the top limb
// never happen.
constexpr UInt256 add(const UInt256& a, const UInt256& b) {
    UInt256 sum;
    UInt128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        carry += UInt128(a.limb[i]) + b.limb[i];
        sum.limb[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return sum;
}

// a - b for a >= b.
constexpr UInt256 subtract(const UInt256& a, const UInt256& b) {
    UInt256 difference;
    UInt128 borrow = 0;
    for (int i = 0; i < 4; ++i) {
        // Unsigned wrap-around leaves the high half all ones when this limb borrows.
        const UInt128 step = UInt128(a.limb[i]) - b.limb[i] - borrow;
        difference.limb[i] = static_cast<std::uint64_t>(step);
        borrow = (step >> 64) != 0 ? 1 : 0;
    }
    return difference;
}

constexpr UInt256 multiplySmall(const UInt256& a, std::uint64_t factor) {
    UInt256 product;
    UInt128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        carry += UInt128(a.limb[i]) * factor;
        product.limb[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return product;
}

constexpr UInt256 multiply(UInt128 a, UInt128 b) {
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    UInt256 product;
    const UInt128 p00 = UInt128(a0) * b0;
    const UInt128 p01 = UInt128(a0) * b1;
    const UInt128 p10 = UInt128(a1) * b0;
    const UInt128 p11 = UInt128(a1) * b1;
    product.limb[0] = static_cast<std::uint64_t>(p00);
    UInt128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    product.limb[1] = static_cast<std::uint64_t>(middle);
    UInt128 high = (middle >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<std::uint64_t>(p11);
    product.limb[2] = static_cast<std::uint64_t>(high);
    product.limb[3] = static_cast<std::uint64_t>((high >> 64) + (p11 >> 64));
    return product;
}

inline constexpr int MaxPowerOfTen = 77;

inline constexpr std::array<UInt256, MaxPowerOfTen + 1> powersOfTen = [] {
    std::array<UInt256, MaxPowerOfTen + 1> powers{};
    powers[0] = UInt256(1);
    for (int i = 1; i <= MaxPowerOfTen; ++i) powers[i] = multiplySmall(powers[i - 1], 10);
    return powers;
}();

// 10^exponent for 0 <= exponent <= MaxPowerOfTen.
inline const UInt256& powerOfTen(int exponent) { return powersOfTen[exponent]; }

// The number of decimal digits; 0 for zero.
inline int digitCount(const UInt256& value) {
    int bits = 0;
    for (int i = 3; i >= 0; --i) {
        if (value.limb[i] != 0) {
            bits = 64 * i + 64 - __builtin_clzll(value.limb[i]);
            break;
        }
    }
    if (bits == 0) return 0;
    // bits x 1233 / 4096 (log10 of 2) is the digit count or one more.
    const int estimate = (bits * 1233) >> 12;
    return compare(value, powersOfTen[estimate]) < 0 ? estimate : estimate + 1;
}

// value x 10^exponent; the caller keeps the product below 2^256.
inline UInt256 multiplyByPowerOfTen(const UInt256& value, int exponent) {
    constexpr std::uint64_t tenToThe19 = 10'000'000'000'000'000'000ull;
    UInt256 result = value;
    for (; exponent >= 19; exponent -= 19) result = multiplySmall(result, tenToThe19);
    if (exponent > 0) result = multiplySmall(result, powersOfTen[exponent].limb[0]);
    return result;
}

// Divides in place and answers the remainder.
NS_EXPORT std::uint64_t divideSmall(UInt256& value, std::uint64_t divisor);
NS_EXPORT UInt128 divide(UInt256& value, UInt128 divisor);

}  // namespace ns::decimal_detail
