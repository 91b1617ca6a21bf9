// The catalogue of the programs' pictures and icons, each drawn from code.
#pragma once

#include "platform/gdi/device_context.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex::pictures {

/// One finished picture and whether its background is see-through.
struct Picture {
    std::string name;
    gdi::RgbImage image;
    /// Pixels of this colour are transparent in the written file.
    std::optional<gdi::Rgb> transparentKey;
};

/// The cursor's hot spot in its picture.
struct HotSpot {
    int x = 0;
    int y = 0;
};
inline constexpr HotSpot kCursorHotSpot{1, 1};

/// Draws every picture. modelFolder receives the object files the wireframes
/// are read from. Empty with error set when a model cannot be written or read.
std::vector<Picture> drawAllPictures(const std::string& modelFolder, std::string& error);

/// The IDE's icon (ORKICO) drawn at size x size pixels, for desktops that
/// want it larger or smaller; nothing with error set when a model fails.
std::optional<Picture> drawIdeIcon(const std::string& modelFolder, int size, std::string& error);

/// Writes one picture as a PNG file, replacing what was there.
bool writePicture(const std::string& path, const Picture& picture, std::string& error);

/// Draws every picture into folder as NAME.png, and the cursor's hot spot as
/// ORCUR.hotspot ("x y"). False with error set on the first failure.
bool writeAllPictures(const std::string& folder, std::string& error);

}  // namespace orvex::pictures
