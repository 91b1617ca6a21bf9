// The library's settings as graphics start-up leaves them on the 640 x 480,
// 16-colour screen, for one test's lifetime.
#pragma once

#include "orvex/project3.h"

namespace orvex::test {

class VgaProjection {
public:
    VgaProjection()
    {
        resetProjectionSettings();
        projectionSettings().maxX = 639;
        projectionSettings().maxY = 479;
        projectionSettings().maxColor = 15;
    }
    VgaProjection(const VgaProjection&) = delete;
    VgaProjection& operator=(const VgaProjection&) = delete;
    ~VgaProjection() { resetProjectionSettings(); }
};

}  // namespace orvex::test
