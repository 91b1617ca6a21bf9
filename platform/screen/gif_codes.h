// The compressed pixels of a GIF frame, made without giflib's encoder so that
// the recording stays cheap on the screen's few colours, but bit for bit what
// giflib's line-by-line encoder makes of the same pixels: the same codes, the
// same growth of the code width, a clear code whenever the table fills and
// the same packing into sub-blocks. giflib still writes everything around
// them (descriptors, palettes, extensions), and the code size byte.
#pragma once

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

private:
    // The code of the string made of a code's string and one more pixel, at
    // code * colours + pixel; 0 when that string has no code yet (code 0 is
    // a single pixel, never a longer string). Rows of codes made since the
    // last clear are cleared again before the next use.
    std::vector<std::uint16_t> m_next;
    // The codes packed before they are cut into sub-blocks; room for the
    // longest codes of every pixel, left unset, since only what the codes
    // fill is ever touched.
    std::unique_ptr<std::uint8_t[]> m_packed;
    std::size_t m_packedRoom = 0;
};

}  // namespace orvex::screen
