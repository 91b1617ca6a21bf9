// Small conversions the script language, the translator and the object
// compiler share: digits, and reals made whole the way the toolkit's integer
// registers keep them. None of them is undefined for any double.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvex {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Truncates towards zero into 32 bits; values beyond the range stick to its
/// ends and NaN is 0.
inline std::int32_t truncateToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/// The low bits (at most 32) of a whole value, as a register that wide keeps
/// them (-1 keeps all ones), however large the value; infinity and NaN have
/// none and give 0.
inline std::uint32_t lowBits(double wholeValue, int bits)
{
    if (!std::isfinite(wholeValue)) return 0;
    const double modulus = std::ldexp(1.0, bits);
    double low = std::fmod(wholeValue, modulus);  // exact, with the sign of the value
    if (low < 0) low += modulus;
    return static_cast<std::uint32_t>(low);
}

/// The low 16 bits of a whole value as a signed 16-bit counter keeps them.
inline std::int16_t low16(double wholeValue)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lowBits(wholeValue, 16)));
}

}  // namespace orvex
