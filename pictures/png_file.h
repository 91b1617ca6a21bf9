// Pictures as true-colour PNG files through libpng, with no time or text
// chunks so that the same picture always gives the same bytes.
#pragma once

#include "platform/gdi/device_context.h"

#include <optional>
#include <string>

namespace orvex::pictures {

/// Writes RGB, or RGBA when a key colour is given: pixels of that colour
/// become fully transparent. The file is written beside its final name and
/// renamed into place, so a failed run leaves no half picture behind.
bool writePng(const std::string& path, const gdi::RgbImage& image, std::optional<gdi::Rgb> transparentKey,
              std::string& error);

}  // namespace orvex::pictures
