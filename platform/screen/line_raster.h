// The line rasteriser the screen and the device context share: which pixels
// a line from one point to another covers, clipped to a rectangle.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace orvex::screen {

enum class EndPoint { Drawn, LeftOut };

/// Calls plot(x, y) for each pixel of the line from (x1, y1) to (x2, y2)
/// that lies in 0..width-1 x 0..height-1, in order from the start. Along the
/// major axis step i (0..length) the minor coordinate is the start's plus
/// floor((2 i dMinor + length) / (2 length)), the rounded exact position;
/// pixels outside the rectangle are skipped arithmetically, so far-away end
/// points cost nothing extra.
/// Coordinates up to this size are walked exactly; 64-bit steps cannot overflow.
inline constexpr int kExactCoordinate = 1 << 24;

namespace detail {

// Cuts a line whose end points lie beyond kExactCoordinate down to the part
// inside a box two pixels larger than the rectangle (Liang-Barsky), so that
// any int coordinates are safe. False when nothing of it is near the rectangle.
inline bool cutToNear(int& x1, int& y1, int& x2, int& y2, int width, int height)
{
    const double left = -2.0, top = -2.0, right = width + 1.0, bottom = height + 1.0;
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    double enter = 0.0, leave = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            enter = t > enter ? t : enter;
        } else {
            leave = t < leave ? t : leave;
        }
    }
    if (enter > leave) return false;
    const double startX = x1 + enter * dx, startY = y1 + enter * dy;
    const double endX = x1 + leave * dx, endY = y1 + leave * dy;
    x1 = static_cast<int>(startX < 0 ? startX - 0.5 : startX + 0.5);
    y1 = static_cast<int>(startY < 0 ? startY - 0.5 : startY + 0.5);
    x2 = static_cast<int>(endX < 0 ? endX - 0.5 : endX + 0.5);
    y2 = static_cast<int>(endY < 0 ? endY - 0.5 : endY + 0.5);
    return true;
}

}  // namespace detail

template <typename Plot>
void rasterLine(int x1, int y1, int x2, int y2, int width, int height, EndPoint endPoint, Plot plot)
{
    auto far = [](int value) { return value > kExactCoordinate || value < -kExactCoordinate; };
    if (far(x1) || far(y1) || far(x2) || far(y2)) {
        // Only the part near the rectangle is walked; a cut-off end point
        // lies outside, so whether it is drawn no longer matters.
        if (!detail::cutToNear(x1, y1, x2, y2, width, height)) {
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
    std::int64_t last = endPoint == EndPoint::Drawn ? length : length - 1;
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

}  // namespace orvex::screen
