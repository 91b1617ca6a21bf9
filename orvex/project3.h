// Projection of world points onto the drawing surface, oblique or in
// perspective, and the viewports it reads.
#pragma once

#include "hdr3d.h"

#include <cstdint>

namespace orvex {

/// What projection and painting need to know about the surface drawn on: its
/// extents (the highest pixel numbers), whether the view is in perspective,
/// and its highest colour number (the colour new objects and "W" use).
/// A canvas carries one, so windows of different sizes can draw in one
/// process, each on its own thread if it likes.
struct Viewport {
    std::int16_t maxX = 0;
    std::int16_t maxY = 0;
    bool perspectiveOn = false;
    std::int16_t maxColor = 0;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

/// The toolkit's process-wide settings are the default viewport.
using ProjectionSettings = Viewport;

/// The process-wide viewport: the DOS graphics start-up fills its extents and
/// highest colour, Windows-flavour programs set the extents themselves, and
/// the Pascal units read maxX, maxY and perspectiveOn from it. Canvases made
/// without a viewport of their own draw with it. Not guarded: programs that
/// draw from several threads give each canvas its own viewport.
ProjectionSettings& projectionSettings();
/// Back to the start-up values (oblique view, extents and colour 0).
void resetProjectionSettings();

/// Switch the process-wide viewport's perspective.
void setPerspective();
void resetPerspective();

/// Maps the world square -500..+500 onto 0..maxX and 0..maxY (world y, or z in
/// the oblique view, grows upwards). Rounds halves away from zero; results
/// beyond 16 bits are clamped to -32768..32767 and NaN goes to -32768, so
/// degenerate points land off the surface instead of wrapping onto it.
screenPoint projectPoint(const point3d& point, const Viewport& viewport);
/// The same onto the process-wide viewport.
screenPoint projectPoint(const point3d& point);

/// Rounds to the nearest integer, halves away from zero, clamped to 16 bits.
std::int16_t roundToInt16(double value);

}  // namespace orvex
