// The six-byte real codec, the oblique view's constants and default extensions.
#include "hdr3d.h"

#include <cmath>
#include <cstdint>

namespace orvex {
namespace {

constexpr int kExponentBias = 129;
constexpr int kMantissaBits = 39;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kMantissaBits;

}  // namespace

double decodeReal6(const Real6Bytes& bytes)
{
    if (bytes[0] == 0) return 0.0;
    std::uint64_t mantissa = bytes[5] & 0x7Fu;
    for (int i = 4; i >= 1; --i) mantissa = (mantissa << 8) | bytes[i];
    const double magnitude =
        std::ldexp(static_cast<double>(kHiddenBit | mantissa), bytes[0] - kExponentBias - kMantissaBits);
    return (bytes[5] & 0x80u) ? -magnitude : magnitude;
}

Real6Encoding encodeReal6(double value)
{
    Real6Encoding out;
    if (std::isnan(value)) {
        out.error = Real6Error::NotANumber;
        return out;
    }
    if (std::isinf(value)) {
        out.error = Real6Error::Overflow;
        return out;
    }
    if (value == 0.0) return out;

    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // in [0.5, 1)
    // 2 * fraction * 2^39 lies in [2^39, 2^40) and is exact in a double; the
    // default rounding mode rounds the dropped bits to nearest, ties to even.
    auto significand = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(fraction, kMantissaBits + 1)));
    int exponent = binaryExponent - 1 + kExponentBias;
    if (significand == 2 * kHiddenBit) {
        significand = kHiddenBit;
        ++exponent;
    }
    if (exponent > 255) {
        out.error = Real6Error::Overflow;
        return out;
    }
    if (exponent < 1) return out;  // below the smallest magnitude: zero

    const std::uint64_t mantissa = significand - kHiddenBit;
    out.bytes[0] = static_cast<std::uint8_t>(exponent);
    for (int i = 1; i <= 4; ++i) out.bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * (i - 1)));
    out.bytes[5] = static_cast<std::uint8_t>((mantissa >> 32) & 0x7Fu) | (value < 0 ? 0x80u : 0u);
    return out;
}

const ObliqueConstants& obliqueConstants()
{
    static const ObliqueConstants constants{
        std::cos(obliqueAngleX / kDegreesPerRadian), std::sin(obliqueAngleX / kDegreesPerRadian),
        std::cos(obliqueAngleY / kDegreesPerRadian), std::sin(obliqueAngleY / kDegreesPerRadian)};
    return constants;
}

namespace {
// Worked out while the program starts, so that no projection pays for it.
[[maybe_unused]] const ObliqueConstants& startupOblique = obliqueConstants();
}  // namespace

void defaultExtension(std::string& name, const std::string& ext)
{
    if (name.find('.') != std::string::npos) return;
    name += ".";
    name += ext;
    if (name.size() > kMaxStringLength) name.resize(kMaxStringLength);
}

}  // namespace orvex
