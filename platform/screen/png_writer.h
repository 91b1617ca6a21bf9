// Writing the frame buffer as an 8-bit indexed PNG.
#pragma once

#include "frame_buffer.h"

#include <cstdio>
#include <string>

namespace orvex::screen {

/// Writes the frame to an open file; the palette index of each pixel is its
/// colour number and the palette is the screen's. The file stays open.
bool writePngToFile(std::FILE* file, const FrameBuffer& frame, std::string& error);

}  // namespace orvex::screen
