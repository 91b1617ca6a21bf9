// Frame buffers as pictures: one string per row, '.' for colour 0 and a hex
// digit for any other colour.
#pragma once

#include "platform/raster/frame_buffer.h"

#include <string>
#include <vector>

namespace orvex::test {

inline std::vector<std::string> pictureOf(const raster::FrameBuffer& frame)
{
    std::vector<std::string> rows;
    for (int y = 0; y < frame.height(); ++y) {
        std::string row;
        for (int x = 0; x < frame.width(); ++x) {
            const int colour = frame.pixel(x, y);
            row += colour == 0 ? '.' : "0123456789ABCDEF"[colour & 15];
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace orvex::test
