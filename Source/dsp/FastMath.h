#pragma once

#include <cstdint>
#include <cstring>

// Branch-free exp, log and tanh for the oversampled hot loops. They inline, so the compiler can
// vectorise the loops that call them, and they stay within about 1e-14 (relative) of the C
// library's functions over the ranges the chain uses.
namespace vantrel::fastmath
{
namespace detail
{
inline std::int64_t bitsOf (double x) noexcept
{
    std::int64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline double fromBits (std::int64_t bits) noexcept
{
    double x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

// Written as plain selects, which the vectoriser turns into min and max instructions.
inline double limit (double x, double low, double high) noexcept
{
    x = x < low ? low : x;
    return x > high ? high : x;
}
} // namespace detail

// e^x for x in [-708, 709]; values outside are clamped to that range.
inline double exp (double x) noexcept
{
    constexpr double log2e = 1.4426950408889634;
    constexpr double ln2High = 0.693145751953125;
    constexpr double ln2Low = 1.4286068203094172321e-6;
    constexpr double roundingShift = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer

    x = detail::limit (x, -708.0, 709.0);

    const auto shifted = x * log2e + roundingShift;
    const auto n = shifted - roundingShift;
    const auto r = (x - n * ln2High) - n * ln2Low; // |r| <= ln 2 / 2

    // Taylor series to the 11th power: the remainder is below 1e-14 of the result.
    auto p = 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;

    // 2^n, built from the integer that the rounding left in the low mantissa bits.
    const auto exponent = detail::bitsOf (shifted) - detail::bitsOf (roundingShift);
    // Shifted as unsigned: a NaN argument leaves a wild exponent (and a NaN result either way).
    return p * detail::fromBits (static_cast<std::int64_t> (static_cast<std::uint64_t> (exponent + 1023) << 52));
}

// The natural logarithm of a positive, normal x.
inline double log (double x) noexcept
{
    constexpr double ln2 = 0.69314718055994530942;
    constexpr double sqrt2 = 1.4142135623730950488;

    constexpr double twoTo52 = 4503599627370496.0;

    // The biased exponent, turned into a double through the mantissa of 2^52 (SSE2 has no
    // vector conversion from 64-bit integers).
    const auto bits = static_cast<std::uint64_t> (detail::bitsOf (x));
    auto exponent = detail::fromBits (static_cast<std::int64_t> ((bits >> 52) | 0x4330000000000000ULL)) - twoTo52 - 1023.0;
    auto mantissa =
        detail::fromBits (static_cast<std::int64_t> ((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL)); // [1, 2)

    // Centre the mantissa on 1 so that the series below converges fast.
    const auto high = mantissa > sqrt2;
    mantissa = high ? mantissa * 0.5 : mantissa;
    exponent = high ? exponent + 1.0 : exponent;

    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716.
    const auto s = (mantissa - 1.0) / (mantissa + 1.0);
    const auto s2 = s * s;
    auto p = 1.0 / 19.0;
    p = p * s2 + 1.0 / 17.0;
    p = p * s2 + 1.0 / 15.0;
    p = p * s2 + 1.0 / 13.0;
    p = p * s2 + 1.0 / 11.0;
    p = p * s2 + 1.0 / 9.0;
    p = p * s2 + 1.0 / 7.0;
    p = p * s2 + 1.0 / 5.0;
    p = p * s2 + 1.0 / 3.0;
    p = p * s2 + 1.0;

    return exponent * ln2 + 2.0 * s * p;
}

inline double tanh (double x) noexcept
{
    // Beyond |x| = 20 the result is 1 to double precision.
    const auto e = exp (2.0 * detail::limit (x, -20.0, 20.0));
    return (e - 1.0) / (e + 1.0);
}

// 10^(dB / 20) and 20 log10(x), the two conversions of the dynamics.
inline double decibelsToGain (double decibels) noexcept
{
    return exp (decibels * 0.11512925464970228420); // ln 10 / 20
}

inline double gainToDecibels (double gain) noexcept
{
    return log (gain) * 8.6858896380650365530; // 20 / ln 10
}
} // namespace vantrel::fastmath
