// One frame written into a whole GIF in memory twice: by giflib's own
// encoder, a line at a time as the recording once wrote its frames, and with
// the codes of our code writer handed to giflib. The recording's files stay
// what they were only while the two agree byte for byte.
#pragma once

#include "platform/screen/gif_codes.h"

#include <gif_lib.h>

#include <cstdint>
#include <span>
#include <vector>

namespace orvex::test {

enum class GifPixelsBy {
    LibraryLines,    ///< giflib's encoder, a line at a time
    CodeWriter,      ///< the code writer, the frame at once
    CodeWriterRows,  ///< the code writer, a row at a time
};

struct GifFrame {
    int width = 1;
    int height = 1;
    int bitsPerPixel = 4;  ///< of the palette; the code size is at least 2
    std::vector<std::uint8_t> pixels;
};

inline int gatherGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

/// The whole file, or nothing when giflib refused a step.
inline std::vector<std::uint8_t> gifOf(const GifFrame& frame, GifPixelsBy by, screen::GifCodeWriter& writer)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, gatherGifBytes, &error);
    if (gif == nullptr) return {};
    ColorMapObject* palette = GifMakeMapObject(1 << frame.bitsPerPixel, nullptr);
    bool written = palette != nullptr && EGifPutScreenDesc(gif, frame.width, frame.height, 8, 0, palette) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, nullptr) == GIF_OK;
    GifFreeMapObject(palette);
    if (by == GifPixelsBy::LibraryLines) {
        // giflib masks the pixels of a line in place.
        std::vector<GifPixelType> line;
        for (int y = 0; written && y < frame.height; ++y) {
            const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
            line.assign(row, row + frame.width);
            written = EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
        }
    } else if (written) {
        std::vector<std::uint8_t> codes;
        if (by == GifPixelsBy::CodeWriter) {
            writer.encode(frame.pixels, gif->SColorMap->BitsPerPixel, codes);
        } else {
            writer.begin(gif->SColorMap->BitsPerPixel, frame.pixels.size());
            for (int y = 0; y < frame.height; ++y) {
                writer.add(std::span(frame.pixels).subspan(static_cast<std::size_t>(y) * frame.width, frame.width));
            }
            writer.finish(codes);
        }
        const GifByteType* block = codes.data();
        const GifByteType* const end = block + codes.size();
        written = EGifPutCode(gif, 0, block) == GIF_OK;
        for (block += *block + 1; written && block < end; block += *block + 1) {
            written = EGifPutCodeNext(gif, block) == GIF_OK;
        }
        written = written && block == end && EGifPutCodeNext(gif, nullptr) == GIF_OK;
    }
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return written && closed ? bytes : std::vector<std::uint8_t>{};
}

}  // namespace orvex::test
