// PNG encoding through libpng, into a file replaced whole.
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace orvex::raster {
namespace {

// The fastest level whose files stay within a fifth of the default's on the
// toolkit's pictures (mostly one colour with thin lines): the levels below
// it do not look for better matches and double such files.
constexpr int kCompressionLevel = 4;

// libpng hands over a few kilobytes at a time; the whole file is gathered in
// memory and written in one piece.
struct PngOutput {
    std::vector<std::uint8_t>* bytes = nullptr;
    char message[200] = "";
};

// No exception may cross libpng's C frames: running out of memory stops
// libpng through its own error path.
void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        output->bytes->insert(output->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void onPngFlush(png_structp) {}

void onPngError(png_structp png, png_const_charp message)
{
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::snprintf(output->message, sizeof output->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

int colourType(PngPicture::Form form)
{
    switch (form) {
    case PngPicture::Form::Indexed:
        return PNG_COLOR_TYPE_PALETTE;
    case PngPicture::Form::RgbAlpha:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    case PngPicture::Form::Rgb:
        break;
    }
    return PNG_COLOR_TYPE_RGB;
}

// No C++ object with a destructor lives across the setjmp below: libpng
// leaves by longjmp on errors.
bool writeRows(const PngPicture& picture, const png_color* palette, int paletteSize, png_bytepp rows,
               PngOutput& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(output.message, sizeof output.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, onPngWrite, onPngFlush);
    png_set_compression_level(png, kCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 colourType(picture.form), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletteSize > 0) {
        png_set_PLTE(png, info, palette, paletteSize);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::size_t bytesPerPixel(PngPicture::Form form)
{
    switch (form) {
    case PngPicture::Form::Indexed:
        return 1;
    case PngPicture::Form::RgbAlpha:
        return 4;
    case PngPicture::Form::Rgb:
        break;
    }
    return 3;
}

// Encodes the picture into the file. A failed write stays with the file,
// which says why at its commit; false with a reason when the encoder gave
// up on its own (the file must then not be committed).
bool encodePng(const PngPicture& picture, dos::ReplacingFile& file, std::string& error)
{
    if (picture.width <= 0 || picture.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * bytesPerPixel(picture.form);
    if (picture.bytes.size() < rowBytes * static_cast<std::size_t>(picture.height)) {
        error = "the picture's pixels are missing";
        return false;
    }
    const bool indexed = picture.form == PngPicture::Form::Indexed;
    if (indexed && (picture.palette.empty() || picture.palette.size() > 256)) {
        error = "the picture has no palette";
        return false;
    }
    std::vector<png_color> palette;
    for (const Rgb& colour : indexed ? picture.palette : std::span<const Rgb>()) {
        palette.push_back({colour.red, colour.green, colour.blue});
    }
    // libpng takes rows as writable pointers but only reads them.
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    auto* first = const_cast<png_bytep>(picture.bytes.data());
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = first + row * rowBytes;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rowBytes * rows.size() / 4 + 1024);
    PngOutput output;
    output.bytes = &bytes;
    if (!writeRows(picture, palette.data(), static_cast<int>(palette.size()), rows.data(), output)) {
        error = output.message;
        return false;
    }
    // A failed write stays with the file, which says why at its commit.
    file.write(std::as_bytes(std::span(bytes)));
    return true;
}

}  // namespace

bool finishPng(const std::string& path, const PngPicture& picture, dos::ReplacingFile& file, std::string& error)
{
    std::string reason;
    if (!encodePng(picture, file, reason) && !file.writeFailed()) {
        error = "cannot write " + path + ": " + reason;
        return false;  // the temporary file goes with the file
    }
    if (const dos::ReplaceResult committed = file.commit(); !committed.ok()) {
        error = "cannot write " + path + ": " + std::strerror(committed.systemError);
        return false;
    }
    return true;
}

bool replacePng(const std::string& path, const PngPicture& picture, std::string& error)
{
    dos::ReplacingFile file;
    if (const dos::ReplaceResult opened = file.openPath(path); !opened.ok()) {
        error = "cannot create " + path + ": " + std::strerror(opened.systemError);
        return false;
    }
    return finishPng(path, picture, file, error);
}

bool replacePng(const std::string& path, const RgbImage& image, std::string& error, std::optional<Rgb> transparentKey)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels().size() * (transparentKey ? 4 : 3));
    for (const Rgb& pixel : image.pixels()) {
        const bool clear = transparentKey && pixel == *transparentKey;
        bytes.push_back(clear ? 0 : pixel.red);
        bytes.push_back(clear ? 0 : pixel.green);
        bytes.push_back(clear ? 0 : pixel.blue);
        if (transparentKey) bytes.push_back(clear ? 0 : 255);
    }
    const PngPicture picture{transparentKey ? PngPicture::Form::RgbAlpha : PngPicture::Form::Rgb, image.width(),
                             image.height(), bytes, {}};
    return replacePng(path, picture, error);
}

}  // namespace orvex::raster
