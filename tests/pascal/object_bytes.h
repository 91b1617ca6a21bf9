// A small object file the tests of the C interface load.
#pragma once

#include <vector>

namespace orvex::test {

// Two points (0, 0, 0) and (100, 0, 0) joined by one line.
// clang-format off
inline const std::vector<unsigned char> kOneLine = {
    0x82, 0, 0, 0, 0, 0,                                           // 2 points
    0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,        // (0, 0, 0)
    0x87, 0, 0, 0, 0, 0x48,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  // (100, 0, 0)
    0x81, 0, 0, 0, 0, 0,                                           // 1 line
    0x81, 0, 0, 0, 0, 0,  0x82, 0, 0, 0, 0, 0,                     // 1 - 2
};
// clang-format on

}  // namespace orvex::test
