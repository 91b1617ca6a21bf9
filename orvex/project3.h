// Projection of world points onto the drawing surface, oblique or in
// perspective, and the process-wide settings it reads.
#pragma once

#include "hdr3d.h"

#include <cstdint>

namespace orvex {

/// The library's process-wide settings. The DOS graphics start-up fills the
/// extents and the highest colour; Windows programs set the extents themselves.
struct ProjectionSettings {
    bool perspectiveOn = false;
    std::int16_t maxX = 0;
    std::int16_t maxY = 0;
    std::int16_t maxColor = 0;
};

/// The one instance every object projects with.
ProjectionSettings& projectionSettings();
/// Back to the start-up values (oblique view, extents and colour 0).
void resetProjectionSettings();

void setPerspective();
void resetPerspective();

/// Maps the world square -500..+500 onto 0..maxX and 0..maxY (world y, or z in
/// the oblique view, grows upwards). Rounds halves away from zero; results
/// beyond 16 bits are clamped to -32768..32767 and NaN goes to -32768, so
/// degenerate points land off the surface instead of wrapping onto it.
screenPoint projectPoint(const point3d& point);

/// Rounds to the nearest integer, halves away from zero, clamped to 16 bits.
std::int16_t roundToInt16(double value);

}  // namespace orvex
