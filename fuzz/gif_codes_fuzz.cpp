// Compresses a frame with the recording's code writer, at once and a row at
// a time, and requires the file giflib writes around the codes to be the
// file giflib's own encoder writes. The first byte chooses the palette's
// bits per pixel and, with its bit of value 8, pixels given as runs; the
// next two the width; the rest are the pixels, or pairs of a colour and a
// run's length less one, in as many whole rows as there are.
#include "fuzz_support.h"

#include <algorithm>

#include "tests/screen/gif_codes_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvex::test;
    if (size < 4) return 0;
    GifFrame frame;
    frame.bitsPerPixel = 1 + (data[0] & 7);
    frame.width = 1 + ((data[1] << 8 | data[2]) % 640);
    if (data[0] & 8) {
        // Runs make the long strings that grow by their own colour, which
        // random bytes seldom do; no more than the screen's pixels.
        constexpr std::size_t kScreen = 640 * 480;
        for (std::size_t at = 3; at + 1 < size && frame.pixels.size() < kScreen; at += 2) {
            frame.pixels.insert(frame.pixels.end(),
                                std::min<std::size_t>(data[at + 1] + 1u, kScreen - frame.pixels.size()), data[at]);
        }
    } else {
        frame.pixels.assign(data + 3, data + size);
    }
    frame.height = static_cast<int>(frame.pixels.size() / static_cast<std::size_t>(frame.width));
    if (frame.height == 0) return 0;
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);

    static orvex::screen::GifCodeWriter writer;  // one for every frame, as the recording keeps one
    const std::vector<std::uint8_t> library = gifOf(frame, GifPixelsBy::LibraryLines, writer);
    orvex::fuzz::require(!library.empty(), "giflib refused the frame");
    orvex::fuzz::require(gifOf(frame, GifPixelsBy::CodeWriter, writer) == library,
                         "the frame compressed at once is not what giflib writes");
    orvex::fuzz::require(gifOf(frame, GifPixelsBy::CodeWriterRows, writer) == library,
                         "the frame compressed by rows is not what giflib writes");
    return 0;
}
