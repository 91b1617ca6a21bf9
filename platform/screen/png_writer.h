// Writing the frame buffer as an 8-bit indexed PNG.
#pragma once

#include "frame_buffer.h"
#include "platform/dos/replacing_file.h"

#include <string>

namespace orvex::screen {

/// Writes the frame into a file being replaced; the palette index of each
/// pixel is its colour number and the palette is the screen's. A failed
/// write is kept by the file for its commit; false and a reason in error
/// when the picture could not be encoded.
bool writePng(dos::ReplacingFile& file, const FrameBuffer& frame, std::string& error);

}  // namespace orvex::screen
