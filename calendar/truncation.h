// Conversions of doubles to integers by truncation toward zero.
//
// A plain static_cast<int32_t>(double) is undefined behaviour when the value
// does not fit, and the library must stay defined for every input the host
// can hand over. Both helpers below are total: they give a defined result for
// NaN, the infinities and every magnitude. Neither goes through a 64-bit
// integer conversion, which 32-bit x86 would do with x87 instructions.
#pragma once

#include <bit>
#include <cstdint>

namespace ombrel {

// trunc(x) for x in (-2147483649, 2147483648), the open interval of doubles
// whose truncation fits in 32 bits; beyond it, it saturates at INT32_MIN or
// INT32_MAX, and NaN gives INT32_MIN.
// Meant for intermediates whose range is known to fit: the clamp costs a
// maxsd and a minsd, no branch, so it stays cheap on the decode's long chain.
constexpr std::int32_t TruncateToInt32(double x) noexcept {
    // max(low, NaN) is low: the comparison with NaN is false.
    const double atLeastLow = -2147483648.0 < x ? x : -2147483648.0;
    const double clamped = 2147483647.0 < atLeastLow ? 2147483647.0 : atLeastLow;
    return static_cast<std::int32_t>(clamped);
}

// The low 32 bits of magnitude * 2^shift truncated toward zero, exactly, for
// any magnitude and shift: shifts of 32 or more leave a multiple of 2^32,
// shifts below -63 leave nothing.
constexpr std::uint32_t Low32OfScaled(std::uint64_t magnitude, int shift) noexcept {
    if (shift >= 32) {
        return 0;
    }
    if (shift >= 0) {
        // Unsigned shifts wrap modulo 2^64, which keeps the low 32 bits exact.
        return static_cast<std::uint32_t>(magnitude << shift);
    }
    return shift > -64 ? static_cast<std::uint32_t>(magnitude >> -shift) : 0;
}

// The low 32 bits of trunc(x), as a two's-complement value, exactly, for every
// finite x: 2^32 + 5 gives 5, 2^31 gives INT32_MIN, 1e300 gives 0. NaN and the
// infinities have no integer part and give 0.
//
// Worked on the bits so that no magnitude is out of range: x is
// significand * 2^exponent with a 53-bit integer significand.
constexpr std::int32_t TruncateToLow32(double x) noexcept {
    constexpr int kSignificandBits = 52;
    constexpr int kExponentBias = 1023;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kSignificandBits) - 1;

    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> kSignificandBits) & 0x7FF);
    if (biased == 0x7FF) {
        return 0;
    }
    // Subnormals (biased 0) are below 1 and truncate to 0 through the shift.
    const std::uint64_t significand =
        (bits & kFractionMask) | (biased != 0 ? std::uint64_t{1} << kSignificandBits : 0);
    // x = significand * 2^shift, shift in [-1075, 971].
    const int shift = biased - kExponentBias - kSignificandBits;

    const std::uint32_t magnitude = Low32OfScaled(significand, shift);
    const bool negative = (bits >> 63) != 0;
    const std::uint32_t low = negative ? 0U - magnitude : magnitude;
    return std::bit_cast<std::int32_t>(low);
}

}  // namespace ombrel
