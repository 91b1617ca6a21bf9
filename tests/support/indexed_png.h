// Reads the 8-bit indexed pictures the graphics screen writes, so that tests
// compare colour numbers rather than file bytes.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvex::test {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< row-major colour numbers

    bool valid() const { return width > 0 && height > 0; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int countNonZero() const
    {
        int count = 0;
        for (std::uint8_t pixel : pixels) count += pixel != 0 ? 1 : 0;
        return count;
    }
};

// libpng reports errors by longjmp; nothing here changes between setjmp and
// the jump but what picture refers to, which is reset on failure.
inline bool readPngInto(png_structp png, png_infop info, FILE* file, IndexedPicture& picture)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        picture = {};
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) return false;
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) picture.pixels.insert(picture.pixels.end(), rows[y], rows[y] + width);
    picture.width = width;
    picture.height = height;
    return true;
}

/// The picture in the file, or an invalid one when the file is missing or
/// not an 8-bit palette PNG.
inline IndexedPicture readIndexedPng(const std::string& path)
{
    IndexedPicture picture;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr && !readPngInto(png, info, file, picture)) picture = {};
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    std::fclose(file);
    return picture;
}

/// How many pixels differ; pictures of different sizes differ everywhere.
inline int differingPixels(const IndexedPicture& a, const IndexedPicture& b)
{
    if (a.width != b.width || a.height != b.height) return a.width * a.height + b.width * b.height;
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

}  // namespace orvex::test
