// True-colour PNG output through libpng.
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orvex::pictures {
namespace {

// A plain buffer rather than std::string: errors leave through longjmp, which runs no destructors.
// snprintf cuts longer messages to 199 characters.
struct PngFailure {
    char message[200] = "";
};

void onPngError(png_structp png, png_const_charp message)
{
    // The error pointer is the PngFailure that writeRows passed to png_create_write_struct.
    // png_longjmp resumes at writeRows's setjmp, so this function never returns to libpng.
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are ignored. Only errors fail a write.
void onPngWarning(png_structp, png_const_charp) {}

// No C++ object with a destructor lives across the setjmp below: libpng
// leaves by longjmp on errors.
bool writeRows(std::FILE* file, png_bytepp rows, int width, int height, int colourType, PngFailure& failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp is taken once both structs exist, so a later libpng error lands here with a nonzero
    // result and both structs are destroyed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // 8 bits per channel, colour type RGB or RGBA as the caller chose, not interlaced.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<png_byte> packPixels(const gdi::RgbImage& image, std::optional<gdi::Rgb> transparentKey)
{
    std::vector<png_byte> bytes;
    // Three bytes per pixel, or four when an alpha byte follows each pixel.
    bytes.reserve(image.pixels().size() * (transparentKey ? 4 : 3));
    for (const gdi::Rgb& pixel : image.pixels()) {
        const bool clear = transparentKey && pixel == *transparentKey;
        // Transparent pixels carry black so that the bytes do not depend on the key.
        bytes.push_back(clear ? 0 : pixel.red);
        bytes.push_back(clear ? 0 : pixel.green);
        bytes.push_back(clear ? 0 : pixel.blue);
        // Alpha 0 for key pixels, 255 for all others, so transparency is all or nothing.
        if (transparentKey) bytes.push_back(clear ? 0 : 255);
    }
    return bytes;
}

}  // namespace

bool writePng(const std::string& path, const gdi::RgbImage& image, std::optional<gdi::Rgb> transparentKey,
              std::string& error)
{
    // A PNG needs a width and a height of at least one, so empty pictures are refused before any
    // file is opened.
    if (image.width() == 0 || image.height() == 0) {
        error = path + ": the picture is empty";
        return false;
    }
    std::vector<png_byte> bytes = packPixels(image, transparentKey);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * (transparentKey ? 4 : 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    // The row pointers point into bytes, which stays alive until writeRows has returned.
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = bytes.data() + row * rowBytes;

    // The picture is written under path plus ".part" and renamed only after a complete, closed
    // write.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    PngFailure failure;
    const bool written = writeRows(file, rows.data(), image.width(), image.height(),
                                   transparentKey ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, failure);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // When libpng succeeded, the failure was in fclose, so errno explains it. Otherwise
        // libpng's own message is used.
        error = "cannot write " + temporary + ": " + (written ? std::strerror(errno) : failure.message);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace orvex::pictures
