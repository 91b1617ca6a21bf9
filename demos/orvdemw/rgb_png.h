// Writing a device context's image as an 8-bit RGB PNG.
#pragma once

#include "platform/gdi/device_context.h"

#include <string>

namespace orvex::demos {

/// Writes the image to path through a temporary file beside it and a rename,
/// so that an existing file is replaced whole or not at all. The file holds
/// no time or text chunks: the same image always gives the same bytes.
/// False with a message in error when the picture could not be written.
bool writeRgbPng(const std::string& path, const gdi::RgbImage& image, std::string& error);

}  // namespace orvex::demos
