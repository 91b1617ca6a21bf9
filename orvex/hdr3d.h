// Basic types of the library: the six-byte real of object files, points, axes,
// screen points, the oblique view's angles and the default-extension rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orvex {

/// A point or vector in world or model units.
struct point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const point3d&, const point3d&) = default;
};

/// The axis codes of the toolkit, one byte wide. Values beyond z can arrive
/// from programs and must leave every operation without effect.
enum class axis3d : std::uint8_t { x = 0, y = 1, z = 2 };

/// A pixel of the drawing surface, row 0 at the top.
struct screenPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;

    friend bool operator==(const screenPoint&, const screenPoint&) = default;
};

/// The six bytes of one real as stored in object files.
using Real6Bytes = std::array<std::uint8_t, 6>;

/// Decodes a six-byte real; exponent byte 0 is zero whatever the other bytes hold.
double decodeReal6(const Real6Bytes& bytes);

/// Why a value has no six-byte form.
enum class Real6Error {
    Overflow,  ///< magnitude of 2^127 or more after rounding, infinities included
    NotANumber,
};

/// Encodes a value, rounding the 39-bit mantissa to nearest (ties to even).
/// Magnitudes below 2^-128 become zero, as six-byte arithmetic itself flushes
/// underflow; values too large and NaN have no form and are refused, so that
/// no file ever holds a number that reads back as something else.
struct Real6Encoding {
    Real6Bytes bytes{};
    std::optional<Real6Error> error;
};
Real6Encoding encodeReal6(double value);

/// The oblique view's angles in degrees.
inline constexpr int obliqueAngleX = 45;
inline constexpr int obliqueAngleY = 45;

/// 180/pi and pi as the six-byte reals the geometry uses.
inline constexpr double kDegreesPerRadian = 57.29577951307874;
inline constexpr double kPi = 3.1415926535883045;

/// Cosines and sines of the oblique angles, worked out once at start-up.
struct ObliqueConstants {
    double cosX;
    double sinX;
    double cosY;
    double sinY;
};
const ObliqueConstants& obliqueConstants();

/// Longest file name or text line the toolkit keeps.
inline constexpr std::size_t kMaxStringLength = 255;

/// Appends "." and ext to a name that holds no "." anywhere (a directory part
/// included), cutting the result to 255 characters; other names stay as they are.
void defaultExtension(std::string& name, const std::string& ext);

}  // namespace orvex
