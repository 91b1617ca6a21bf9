// The RGB PNG writer, through libpng.
#include "rgb_png.h"

#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace orvex::demos {
namespace {

// The libpng callbacks fill this in while it runs. The message holds the text given to png_error,
// cut by snprintf to fit 200 bytes. writeError stays 0 unless a write or a flush failed.
struct PngFailure {
    char message[200] = "";
    int writeError = 0;  ///< errno of a failed write: says more than libpng's text
};

// This is handed to libpng as its io pointer, so the write and flush callbacks reach both the
// stream and the place where a failure is recorded.
struct PngOutput {
    std::FILE* file = nullptr;
    PngFailure* failure = nullptr;
};

// A short write records errno and then calls png_error. That call goes through onPngError and
// jumps back into writeRows, so it does not return here.
void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, output->file) != length) {
        output->failure->writeError = errno;
        png_error(png, "write failed");
    }
}

// A failed flush is treated the same way as a failed write.
void onPngFlush(png_structp png)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fflush(output->file) != 0) {
        output->failure->writeError = errno;
        png_error(png, "write failed");
    }
}

// The text is copied before png_longjmp leaves libpng, so writeToFile can still report it after
// writeRows has returned false.
void onPngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped. They neither stop the write nor reach the error text.
void onPngWarning(png_structp, png_const_charp) {}

// No C++ object with a destructor lives across the setjmp below: libpng
// leaves by longjmp on errors.
bool writeRows(PngOutput& output, png_bytepp rows, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, output.failure, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(output.failure->message, sizeof output.failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when onPngError jumps back. Every later libpng error lands here, so
    // both structs are destroyed once and false is returned.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, onPngWrite, onPngFlush);
    // Width and height are cast to unsigned. writeRgbPng has already refused zero sizes before
    // calling this.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The pixels are packed three bytes each, in the order of image.pixels(), and each row pointer is
// set width*3 bytes apart. For example, width 4 makes row 2 start at byte 24.
bool writeToFile(std::FILE* file, const gdi::RgbImage& image, std::string& error)
{
    const auto width = static_cast<std::size_t>(image.width());
    std::vector<png_byte> bytes;
    bytes.reserve(image.pixels().size() * 3);
    for (const gdi::Rgb& pixel : image.pixels()) {
        bytes.insert(bytes.end(), {pixel.red, pixel.green, pixel.blue});
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = bytes.data() + row * width * 3;
    PngFailure failure;
    PngOutput output{file, &failure};
    if (!writeRows(output, rows.data(), image.width(), image.height())) {
        // A recorded errno is preferred: a failed fwrite or fflush reports the system's reason
        // rather than "write failed".
        error = failure.writeError != 0 ? std::strerror(failure.writeError) : failure.message;
        return false;
    }
    return true;
}

// A device or pipe is written in place: a rename would put a plain file
// where it stood.
bool writeInPlace(const std::string& path, const gdi::RgbImage& image, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string reason;
    bool written = writeToFile(file, image, reason);
    // fclose flushes what is still buffered, so its failure can lose data. It replaces the reason
    // only when the write itself succeeded, which keeps the first cause.
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) error = "cannot write " + path + ": " + reason;
    return written;
}

}  // namespace

bool writeRgbPng(const std::string& requested, const gdi::RgbImage& image, std::string& error)
{
    // A picture with zero width or height is refused before any file is touched.
    if (image.width() == 0 || image.height() == 0) {
        error = "the picture is empty";
        return false;
    }
    // Through a symbolic link the file it names is replaced, not the link.
    std::error_code failure;
    std::string path = requested;
    // The target is swapped in only when the link resolves without error. Error messages still
    // name the path as requested.
    if (std::filesystem::is_symlink(requested, failure)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(requested, failure);
        if (!failure) path = target.string();
    }
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    // A missing path or a status error gives a status that does not exist, which takes the
    // temporary-file route. An existing path that is not a regular file is written in place.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return writeInPlace(path, image, error);
    }
    // mkstemp replaces the six X's. This keeps the temporary in the target's own folder, so the
    // rename below stays on one file system.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        error = "cannot create " + requested + ": " + std::strerror(errno);
        return false;
    }
    // A temporary file is private; the picture gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        error = "cannot create " + requested + ": " + std::strerror(errno);
        ::close(descriptor);
        // When fdopen fails, the descriptor is closed by hand and the temporary removed, so
        // nothing is left beside the target.
        std::remove(temporary.c_str());
        return false;
    }
    std::string reason;
    bool written = writeToFile(file, image, reason);
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    // The rename runs only after a clean write and close, so the target is replaced in one step,
    // or not at all.
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    // On any failure the temporary is removed and the existing target is left untouched.
    if (!written) {
        error = "cannot write " + requested + ": " + reason;
        std::remove(temporary.c_str());
    }
    return written;
}

}  // namespace orvex::demos
