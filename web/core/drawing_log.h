// What a script run draws, kept as a flat log of 16-bit words: the worker
// that runs a script sends it to the page in pieces, and the page plays it
// at the screen's pace. Screen coordinates are 16-bit already, so a word
// holds any of them.
#pragma once

#include "platform/screen/screen_frame.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex::web {

/// The operations of the log; each is its code followed by its operands.
enum class LogOp : std::int16_t {
    Line = 1,      ///< x1 y1 x2 y2 colour: both end points drawn (DOS look)
    Clear = 2,     ///< every pixel to colour 0
    Present = 3,   ///< the screen would show a frame now, at the pace it keeps
    ScriptLine = 4,  ///< n: what follows was drawn by line n of the script
    PenLine = 5,   ///< x1 y1 x2 y2 colour: the end point left out (Windows look)
};

/// How many words an operation takes with its code, or 0 for a code that is none.
int logOpSize(std::int16_t code);

/// The log as text, one operation a line, for comparing runs of different builds.
std::string logText(std::span<const std::int16_t> log);

/// Applies whole operations to a frame buffer; returns how many words it took
/// (a piece may end inside an operation: the rest comes with the next piece).
std::size_t applyLog(screen::FrameBuffer& frame, std::span<const std::int16_t> log);

}  // namespace orvex::web
