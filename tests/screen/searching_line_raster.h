// A second rasteriser with the same rounding as the screen's, clipped by
// another method: it binary-searches the first and last visible step of the
// rounding formula on each axis, and cuts far lines down with exact fractions
// where the rasteriser uses floating point. The rasteriser must agree with it
// on every line, however it clips.
#pragma once

#include "platform/raster/line_raster.h"

#include <cstdint>
#include <cstdlib>

namespace orvex::test {

namespace searching {

using Wide = __int128;

/// A fraction with a positive denominator.
struct Fraction {
    Wide numerator;
    Wide denominator;
};

inline bool operator<(const Fraction& a, const Fraction& b)
{
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

/// numerator / denominator rounded to the nearest integer, halves away from zero.
inline int roundedHalfAway(Wide numerator, Wide denominator)
{
    const Wide magnitude = (2 * (numerator < 0 ? -numerator : numerator) + denominator) / (2 * denominator);
    return static_cast<int>(numerator < 0 ? -magnitude : magnitude);
}

/// The part of the line inside the box two pixels larger than the
/// rectangle, its end points rounded to the nearest pixel; false when the
/// line misses the box. The parameter t runs from 0 at the start to 1 at
/// the end; each side of the box bounds it from one side.
inline bool cutToBox(int& x1, int& y1, int& x2, int& y2, int width, int height)
{
    const Wide dx = Wide{x2} - x1, dy = Wide{y2} - y1;
    Fraction enter{0, 1}, leave{1, 1};
    // Keeps t where start + t * delta lies in low..high.
    auto bound = [&](Wide start, Wide delta, Wide low, Wide high) {
        if (delta == 0) return start >= low && start <= high;
        const Wide sign = delta < 0 ? -1 : 1;
        const Fraction atLow{sign * (low - start), sign * delta};
        const Fraction atHigh{sign * (high - start), sign * delta};
        const Fraction& first = delta > 0 ? atLow : atHigh;
        const Fraction& last = delta > 0 ? atHigh : atLow;
        if (enter < first) enter = first;
        if (last < leave) leave = last;
        return true;
    };
    if (!bound(x1, dx, -2, Wide{width} + 1) || !bound(y1, dy, -2, Wide{height} + 1) || leave < enter) {
        return false;
    }
    const Wide startX = x1, startY = y1;
    x1 = roundedHalfAway(startX * enter.denominator + enter.numerator * dx, enter.denominator);
    y1 = roundedHalfAway(startY * enter.denominator + enter.numerator * dy, enter.denominator);
    x2 = roundedHalfAway(startX * leave.denominator + leave.numerator * dx, leave.denominator);
    y2 = roundedHalfAway(startY * leave.denominator + leave.numerator * dy, leave.denominator);
    return true;
}

}  // namespace searching

template <typename Plot>
void searchingRasterLine(int x1, int y1, int x2, int y2, int width, int height, orvex::raster::EndPoint endPoint,
                         Plot plot)
{
    auto far = [](int value) {
        return value > orvex::raster::kExactCoordinate || value < -orvex::raster::kExactCoordinate;
    };
    if (far(x1) || far(y1) || far(x2) || far(y2)) {
        // Only the part near the rectangle is walked; a cut-off end point
        // lies outside, so whether it is drawn no longer matters.
        if (!searching::cutToBox(x1, y1, x2, y2, width, height)) {
            return;
        }
    }
    const std::int64_t dx = std::llabs(std::int64_t{x2} - x1);
    const std::int64_t dy = std::llabs(std::int64_t{y2} - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t length = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    std::int64_t last = endPoint == orvex::raster::EndPoint::Drawn ? length : length - 1;
    if (last < 0) {
        return;
    }

    // Offset of the minor coordinate at step i; never decreases with i.
    auto minorAt = [&](std::int64_t i) -> std::int64_t {
        return length == 0 ? 0 : (2 * i * dMinor + length) / (2 * length);
    };
    // Steps where a coordinate starting at origin and moving by sign
    // (per step when major, by minorAt when minor) stays in 0..limit-1.
    auto clampRange = [&](std::int64_t& first, std::int64_t& end, std::int64_t origin, int sign, std::int64_t limit,
                          bool major) {
        auto value = [&](std::int64_t i) { return origin + sign * (major ? i : minorAt(i)); };
        auto beyondStart = [&](std::int64_t i) { return sign > 0 ? value(i) >= 0 : value(i) < limit; };
        auto beyondEnd = [&](std::int64_t i) { return sign > 0 ? value(i) >= limit : value(i) < 0; };
        // Smallest i that has entered, then smallest i that has left again.
        std::int64_t lo = first, hi = end + 1;
        while (lo < hi) {
            std::int64_t mid = lo + (hi - lo) / 2;
            if (beyondStart(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        first = lo;
        lo = first;
        hi = end + 1;
        while (lo < hi) {
            std::int64_t mid = lo + (hi - lo) / 2;
            if (beyondEnd(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        end = lo - 1;
    };

    std::int64_t first = 0;
    std::int64_t end = last;
    const std::int64_t majorOrigin = xMajor ? x1 : y1;
    const std::int64_t minorOrigin = xMajor ? y1 : x1;
    const int majorSign = xMajor ? sx : sy;
    const int minorSign = xMajor ? sy : sx;
    const std::int64_t majorLimit = xMajor ? width : height;
    const std::int64_t minorLimit = xMajor ? height : width;
    clampRange(first, end, majorOrigin, majorSign, majorLimit, true);
    if (first > end) {
        return;
    }
    clampRange(first, end, minorOrigin, minorSign, minorLimit, false);
    if (first > end) {
        return;
    }

    // Walk the visible steps with an integer remainder instead of dividing.
    const std::int64_t twoLength = 2 * (length == 0 ? 1 : length);
    std::int64_t numerator = 2 * first * dMinor + length;
    std::int64_t minor = minorOrigin + minorSign * (numerator / twoLength);
    std::int64_t remainder = numerator % twoLength;
    std::int64_t major = majorOrigin + majorSign * first;
    for (std::int64_t i = first; i <= end; ++i) {
        if (xMajor) {
            plot(static_cast<int>(major), static_cast<int>(minor));
        } else {
            plot(static_cast<int>(minor), static_cast<int>(major));
        }
        major += majorSign;
        remainder += 2 * dMinor;
        if (remainder >= twoLength) {
            remainder -= twoLength;
            minor += minorSign;
        }
    }
}

}  // namespace orvex::test
