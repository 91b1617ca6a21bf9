// The line rasteriser the screen and the device context share: which pixels
// a line from one point to another covers, clipped to a rectangle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace orvex::raster {

enum class EndPoint { Drawn, LeftOut };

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

/// A step index no line reaches.
inline constexpr std::int64_t kNoStep = INT64_MAX;

/// The first step i >= 0 at which a coordinate has moved at least k pixels
/// from its origin along the line: the major coordinate moves one pixel per
/// step, the minor one by floor((2 i dMinor + length) / (2 length)), which
/// reaches k from i = ceil((2 k - 1) length / (2 dMinor)) on. kNoStep when
/// the line ends first.
inline std::int64_t firstStepReaching(std::int64_t k, bool major, std::int64_t length, std::int64_t dMinor)
{
    if (k <= 0) return 0;
    if (major) return k <= length ? k : kNoStep;
    if (k > dMinor) return kNoStep;  // also keeps the product below in range
    return ((2 * k - 1) * length + 2 * dMinor - 1) / (2 * dMinor);
}

/// Narrows first..end to the steps where a coordinate that starts at origin
/// and moves by sign stays in 0..limit-1.
inline void keepInside(std::int64_t& first, std::int64_t& end, std::int64_t origin, int sign, std::int64_t limit,
                       bool major, std::int64_t length, std::int64_t dMinor)
{
    const std::int64_t enter = sign > 0 ? -origin : origin - limit + 1;
    const std::int64_t leave = sign > 0 ? limit - origin : origin + 1;
    first = std::max(first, firstStepReaching(enter, major, length, dMinor));
    const std::int64_t gone = firstStepReaching(leave, major, length, dMinor);
    if (gone != kNoStep) end = std::min(end, gone - 1);
}

/// Plots steps first..end of the line with an error term instead of a
/// division per step; the minor coordinate moves when the doubled remainder
/// of the rounding formula wraps. Int must hold 2 * length + 2 * dMinor.
template <bool XMajor, typename Int, typename Plot>
inline void walkSteps(Int major, Int minor, int majorSign, int minorSign, Int length, Int dMinor, Int first, Int end,
                      Plot& plot)
{
    // A line of one point stops before its error term matters, and first > 0
    // implies length > 0, so twoLength is never a divisor of 0.
    const Int twoLength = 2 * length;
    const Int twoMinor = 2 * dMinor;
    // The remainder of the rounding formula at the next step, less twoLength:
    // when it is not negative the minor coordinate moves.
    Int error = twoMinor - length;
    if (first > 0) {
        const Int numerator = first * twoMinor + length;
        minor += minorSign * (numerator / twoLength);
        major += majorSign * first;
        error = numerator % twoLength - twoLength + twoMinor;
    }
    int x = static_cast<int>(XMajor ? major : minor);
    int y = static_cast<int>(XMajor ? minor : major);
    for (Int steps = end - first; steps >= 0; --steps) {
        plot(x, y);
        if (error >= 0) {
            error -= twoLength;
            (XMajor ? y : x) += minorSign;
        }
        error += twoMinor;
        (XMajor ? x : y) += majorSign;
    }
}

/// A line with both end points inside a rectangle of at most
/// kExactCoordinate a side: nothing to clip, and int arithmetic suffices.
template <typename Plot> inline void walkOnScreen(int x1, int y1, int x2, int y2, EndPoint endPoint, Plot& plot)
{
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const int skipEnd = endPoint == EndPoint::Drawn ? 0 : 1;
    if (dx >= dy) {
        walkSteps<true, int>(x1, y1, sx, sy, dx, dy, 0, dx - skipEnd, plot);
    } else {
        walkSteps<false, int>(y1, x1, sy, sx, dy, dx, 0, dy - skipEnd, plot);
    }
}

}  // namespace detail

/// Calls plot(x, y) for each pixel of the line from (x1, y1) to (x2, y2)
/// that lies in 0..width-1 x 0..height-1, in order from the start. Along the
/// major axis step i (0..length) the minor coordinate is the start's plus
/// floor((2 i dMinor + length) / (2 length)), the rounded exact position.
/// Lines with both end points inside, the common case, are walked as they
/// are; for the others the visible steps are computed directly, so far-away
/// end points cost nothing extra.
template <typename Plot>
void rasterLine(int x1, int y1, int x2, int y2, int width, int height, EndPoint endPoint, Plot plot)
{
    // One test for all four coordinates: a negative one wraps to a large unsigned value.
    const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    const bool onScreen = (static_cast<unsigned>(x1) < w) & (static_cast<unsigned>(x2) < w) &
                          (static_cast<unsigned>(y1) < h) & (static_cast<unsigned>(y2) < h);
    if (onScreen && width <= kExactCoordinate && height <= kExactCoordinate) {
        detail::walkOnScreen(x1, y1, x2, y2, endPoint, plot);
        return;
    }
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
    const std::int64_t majorOrigin = xMajor ? x1 : y1;
    const std::int64_t minorOrigin = xMajor ? y1 : x1;
    const int majorSign = xMajor ? sx : sy;
    const int minorSign = xMajor ? sy : sx;
    std::int64_t first = 0;
    std::int64_t end = endPoint == EndPoint::Drawn ? length : length - 1;
    detail::keepInside(first, end, majorOrigin, majorSign, xMajor ? width : height, true, length, dMinor);
    detail::keepInside(first, end, minorOrigin, minorSign, xMajor ? height : width, false, length, dMinor);
    if (first > end) {
        return;
    }
    if (xMajor) {
        detail::walkSteps<true, std::int64_t>(majorOrigin, minorOrigin, majorSign, minorSign, length, dMinor, first,
                                              end, plot);
    } else {
        detail::walkSteps<false, std::int64_t>(majorOrigin, minorOrigin, majorSign, minorSign, length, dMinor, first,
                                               end, plot);
    }
}

}  // namespace orvex::raster
