// The 8 x 8 font of the graphics screen's text output.
#pragma once

#include <cstdint>

namespace orvex::raster {

inline constexpr int kCharWidth = 8;
inline constexpr int kCharHeight = 8;

/// The rows of a character's cell, top first; bit 7 is the leftmost pixel.
/// Characters outside printable ASCII show as a hollow box.
struct Glyph {
    std::uint8_t rows[kCharHeight];
};
Glyph glyphFor(char character);

}  // namespace orvex::raster
