// The picture of the graphics screen every DOS program draws on: a raster
// frame buffer of 640 x 480 colour numbers 0..15.
#pragma once

#include "platform/raster/frame_buffer.h"

namespace orvex::screen {

using raster::FrameBuffer;

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kHighestColour = 15;

}  // namespace orvex::screen
