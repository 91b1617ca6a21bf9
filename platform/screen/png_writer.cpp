// The frame buffer as an 8-bit indexed PNG through libpng. The file holds no
// time or text chunks, so the same picture always gives the same bytes.
#include "png_writer.h"

#include "palette.h"
#include "screen_adapter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <span>
#include <vector>

namespace orvex::screen {
namespace {

struct PngFailure {
    char message[200] = "";
    dos::ReplacingFile* file = nullptr;
};

// The file keeps the first failed write and its cause for the commit;
// libpng is stopped at once.
void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* failure = static_cast<PngFailure*>(png_get_io_ptr(png));
    if (!failure->file->write(std::as_bytes(std::span(data, length)))) {
        png_error(png, "write failed");
    }
}

void onPngFlush(png_structp) {}

void onPngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// No C++ object with a destructor lives across the setjmp below: libpng
// leaves by longjmp on errors.
bool writeRows(dos::ReplacingFile& file, png_bytepp rows, int width, int height, PngFailure& failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {kScreenPalette[static_cast<std::size_t>(i)].red,
                      kScreenPalette[static_cast<std::size_t>(i)].green,
                      kScreenPalette[static_cast<std::size_t>(i)].blue};
    }
    failure.file = &file;
    png_set_write_fn(png, &failure, onPngWrite, onPngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(dos::ReplacingFile& file, const FrameBuffer& frame, std::string& error)
{
    if (frame.width() == 0 || frame.height() == 0) {
        error = "the picture is empty";
        return false;
    }
    // Colour numbers above 15 would index past the palette; keep the low bits.
    std::vector<png_byte> pixels(frame.pixels().begin(), frame.pixels().end());
    for (auto& pixel : pixels) {
        pixel &= 0x0F;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = pixels.data() + row * static_cast<std::size_t>(frame.width());
    }
    PngFailure failure;
    if (!writeRows(file, rows.data(), frame.width(), frame.height(), failure)) {
        error = failure.message;
        return false;
    }
    return true;
}

}  // namespace orvex::screen
