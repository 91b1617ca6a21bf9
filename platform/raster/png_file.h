// Pictures as PNG files through libpng, with no time or text chunks so that
// the same picture always gives the same bytes. Every picture the toolkit
// writes goes through here: the offscreen screen, the Windows demo, the
// windows of Pascal programs and the pictures drawn at build time.
#pragma once

#include "platform/dos/replacing_file.h"
#include "platform/raster/rgb_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvex::raster {

/// Rows of pixels, packed without gaps, in one of three forms.
struct PngPicture {
    enum class Form {
        Indexed,   ///< a byte per pixel, an index into palette
        Rgb,       ///< red, green, blue
        RgbAlpha,  ///< red, green, blue, opacity
    };
    Form form = Form::Rgb;
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> bytes;
    std::span<const Rgb> palette;  ///< Indexed only
};

/// Encodes the picture into `file`, opened to replace `path`, and puts it in
/// place; false with "cannot write PATH: reason" in error, the old file
/// then left as it was.
bool finishPng(const std::string& path, const PngPicture& picture, dos::ReplacingFile& file, std::string& error);

/// Replaces the file at path (taken as spelled) with the picture, whole or
/// not at all. False with "cannot create PATH: reason" or "cannot write
/// PATH: reason" in error.
bool replacePng(const std::string& path, const PngPicture& picture, std::string& error);

/// The same for an image: RGB, or RGBA when a key colour is given, whose
/// pixels become fully transparent (and black, so that the bytes do not
/// depend on the key).
bool replacePng(const std::string& path, const RgbImage& image, std::string& error,
                std::optional<Rgb> transparentKey = std::nullopt);

}  // namespace orvex::raster
