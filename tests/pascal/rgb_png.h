// Reads the RGB pictures the offscreen windows of Windows-flavour programs
// write, so that tests compare colours rather than file bytes.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvex::test {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  ///< red, green, blue per pixel, row by row

    bool valid() const { return width > 0 && height > 0; }
    /// The pixel as 0xRRGGBB.
    std::uint32_t at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    }
    int countNotWhite() const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) count += at(x, y) != 0xFFFFFF ? 1 : 0;
        return count;
    }
};

// libpng reports errors by longjmp; nothing here changes between setjmp and
// the jump but what picture refers to, which is reset on failure.
inline bool readRgbInto(png_structp png, png_infop info, FILE* file, RgbPicture& picture)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        picture = {};
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) return false;
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < height; ++y) picture.bytes.insert(picture.bytes.end(), rows[y], rows[y] + width * 3);
    picture.width = width;
    picture.height = height;
    return true;
}

/// The picture in the file, or an invalid one when the file is missing or
/// not an 8-bit RGB PNG.
inline RgbPicture readRgbPng(const std::string& path)
{
    RgbPicture picture;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr && !readRgbInto(png, info, file, picture)) picture = {};
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    std::fclose(file);
    return picture;
}

/// How many pixels differ; pictures of different sizes differ everywhere.
inline int differingPixels(const RgbPicture& a, const RgbPicture& b)
{
    if (a.width != b.width || a.height != b.height) return a.width * a.height + b.width * b.height;
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) count += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return count;
}

}  // namespace orvex::test
