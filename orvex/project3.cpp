// Oblique and perspective projection onto the drawing surface.
#include "project3.h"

#include <cmath>
#include <limits>

namespace orvex {

// Until start-up or the program fills it, the extents are 0, so every finite point projects to
// (0,0).
ProjectionSettings& projectionSettings()
{
    static ProjectionSettings settings;
    return settings;
}

void resetProjectionSettings() { projectionSettings() = ProjectionSettings{}; }

void setPerspective() { projectionSettings().perspectiveOn = true; }
void resetPerspective() { projectionSettings().perspectiveOn = false; }

std::int16_t roundToInt16(double value)
{
    constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
    if (std::isnan(value)) return std::numeric_limits<std::int16_t>::min();
    const double rounded = std::round(value);  // halves away from zero
    if (rounded < kLowest) return std::numeric_limits<std::int16_t>::min();
    if (rounded > kHighest) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(rounded);
}

screenPoint projectPoint(const point3d& point) { return projectPoint(point, projectionSettings()); }

screenPoint projectPoint(const point3d& point, const Viewport& settings)
{
    const double scaleX = settings.maxX / 1000.0;
    const double scaleY = settings.maxY / 1000.0;
    // Perspective scales x and y by (z+500)/500, and depth stops at 0, so any point below z=-500
    // falls to the centre; with maxX 639, (100,0,0) gives (100+500)*0.639=383.4, rounded to 383.
    if (settings.perspectiveOn) {
        double depth = point.z + 500.0;
        if (depth < 0.0) depth = 0.0;
        return {roundToInt16(((point.x * depth) / 500.0 + 500.0) * scaleX),
                roundToInt16((500.0 - (point.y * depth) / 500.0) * scaleY)};
    }
    // In the oblique view x moves right and down by cos and sin 45, y moves left and down, and z
    // rises; with maxX 1000, (100,0,0) gives 100*0.7071+500=570.7, rounded to 571.
    const ObliqueConstants& oblique = obliqueConstants();
    return {roundToInt16(((point.x * oblique.cosX + 500.0) - point.y * oblique.cosY) * scaleX),
            roundToInt16((((500.0 - point.z) + point.x * oblique.sinX) + point.y * oblique.sinY) * scaleY)};
}

}  // namespace orvex
