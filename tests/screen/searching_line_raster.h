// A second rasteriser with the same rounding as the screen's, clipped by
// another method: it binary-searches the first and last visible step of the
// rounding formula on each axis. The screen's rasteriser must agree with it on
// every line, however it clips.
#pragma once

#include "platform/screen/line_raster.h"

#include <cstdint>
#include <cstdlib>

namespace orvex::test {

template <typename Plot>
void searchingRasterLine(int x1, int y1, int x2, int y2, int width, int height, orvex::screen::EndPoint endPoint,
                         Plot plot)
{
    auto far = [](int value) {
        return value > orvex::screen::kExactCoordinate || value < -orvex::screen::kExactCoordinate;
    };
    if (far(x1) || far(y1) || far(x2) || far(y2)) {
        // Only the part near the rectangle is walked; a cut-off end point
        // lies outside, so whether it is drawn no longer matters.
        if (!orvex::screen::detail::cutToNear(x1, y1, x2, y2, width, height)) {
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
    std::int64_t last = endPoint == orvex::screen::EndPoint::Drawn ? length : length - 1;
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
