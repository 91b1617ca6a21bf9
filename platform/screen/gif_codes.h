// The compressed pixels of a GIF frame, made without giflib's encoder so that
// the recording stays cheap on the screen's few colours, but bit for bit what
// giflib's line-by-line encoder makes of the same pixels: the same codes, the
// same growth of the code width, a clear code whenever the table fills and
// the same packing into sub-blocks. giflib still writes everything around
// them (descriptors, palettes, extensions), and the code size byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orvex::screen {

class GifCodeWriter {
public:
    /// The smallest code size a GIF allows, and the largest.
    static constexpr int kSmallestCodeSize = 2;
    static constexpr int kLargestCodeSize = 8;

    /// Appends the image data of pixels (one frame, row after row) to out as
    /// sub-blocks, each led by its length: what follows the code size byte,
    /// without the empty block that ends the data. codeSize is the palette's
    /// bits per pixel, raised to the smallest (as the code size byte says);
    /// a pixel keeps only that many low bits, as giflib keeps them. No pixels
    /// make a clear code and the end code alone.
    void encode(std::span<const std::uint8_t> pixels, int codeSize, std::vector<std::uint8_t>& out);

    /// The same a piece at a time, the rows of a frame whose rows lie apart:
    /// begin with the number of pixels to come, add them, finish.
    void begin(int codeSize, std::size_t pixels);
    void add(std::span<const std::uint8_t> pixels);
    void finish(std::vector<std::uint8_t>& out);

    GifCodeWriter();
    ~GifCodeWriter();
    GifCodeWriter(const GifCodeWriter&) = delete;
    GifCodeWriter& operator=(const GifCodeWriter&) = delete;

private:
    class Compressor;
    struct Chains;
    std::unique_ptr<Compressor> m_compressor;  // from begin to finish
    // The code of the string made of a code's string and one more pixel of
    // another colour than its last, at (code << codeSize) + pixel; 0 when
    // that string has no code yet (code 0 is a single pixel, never a longer
    // string). Rows of codes made since the last clear are cleared again
    // before the next use. The table has room for the largest code size but
    // is left untouched beyond what codes reach: a page of memory a program
    // touches for the first time costs more than compressing it.
    struct Release {
        void operator()(std::uint16_t* table) const;
    };
    std::unique_ptr<std::uint16_t[], Release> m_next;
    // A string that grows by its own last colour is found by length instead,
    // which is what the frames are mostly made of: runs, and strings that
    // end in one.
    std::unique_ptr<Chains> m_chains;
    // The codes packed before they are cut into sub-blocks; room for the
    // longest codes of every pixel, left unset, since only what the codes
    // fill is ever touched.
    std::unique_ptr<std::uint8_t[]> m_packed;
    std::size_t m_packedRoom = 0;
    std::size_t m_room = 0;  // pixels that may still come
};

}  // namespace orvex::screen
