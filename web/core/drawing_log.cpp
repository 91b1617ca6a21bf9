// Reading the drawing log: its text form and its effect on a frame buffer.
#include "web/core/drawing_log.h"

#include "platform/raster/line_raster.h"

namespace orvex::web {

// Counts the code word with its operands: Line and PenLine take the code plus x1 y1 x2 y2 colour,
// so 6; Clear and Present are the code alone, 1; ScriptLine is the code plus a line number, 2. Any
// other value gives 0, which both readers below treat as the end of what they can read.
int logOpSize(std::int16_t code)
{
    switch (static_cast<LogOp>(code)) {
    case LogOp::Line:
    case LogOp::PenLine:
        return 6;
    case LogOp::Clear:
    case LogOp::Present:
        return 1;
    case LogOp::ScriptLine:
        return 2;
    }
    return 0;
}

std::string logText(std::span<const std::int16_t> log)
{
    std::string text;
    for (std::size_t at = 0; at < log.size();) {
        const int size = logOpSize(log[at]);
        // An unknown code, or an operation cut off by the end of the span, ends the text with one
        // "bad word" line; for example, a log of 1, 10, 20 (a Line missing its last three words)
        // prints "bad word 1".
        if (size == 0 || at + static_cast<std::size_t>(size) > log.size()) {
            text += "bad word " + std::to_string(log[at]) + "\n";
            break;
        }
        switch (static_cast<LogOp>(log[at])) {
        case LogOp::Line:
        case LogOp::PenLine:
            text += log[at] == static_cast<std::int16_t>(LogOp::Line) ? "line" : "penline";
            // Words 1 to 5 of the operation, the two end points and the colour, printed as
            // numbers.
            for (std::size_t i = 1; i < 6; ++i) text += " " + std::to_string(log[at + i]);
            text += "\n";
            break;
        case LogOp::Clear:
            text += "clear\n";
            break;
        case LogOp::Present:
            text += "present\n";
            break;
        case LogOp::ScriptLine:
            text += "script line " + std::to_string(log[at + 1]) + "\n";
            break;
        }
        at += static_cast<std::size_t>(size);
    }
    return text;
}

std::size_t applyLog(screen::FrameBuffer& frame, std::span<const std::int16_t> log)
{
    std::size_t at = 0;
    while (at < log.size()) {
        const int size = logOpSize(log[at]);
        if (size == 0) return log.size();  // not a log of ours: nothing more is drawn
        // A cut operation is left for the next piece, and the return value points at its code; for
        // example, a 9-word piece holding one Line and the first 3 words of another returns 6.
        if (at + static_cast<std::size_t>(size) > log.size()) break;
        const auto word = [&](std::size_t i) { return log[at + i]; };
        // Only the low four bits count, so a colour word of 17 draws in colour 1.
        const auto colour = static_cast<std::uint8_t>(word(5) & 15);
        switch (static_cast<LogOp>(log[at])) {
        case LogOp::Line:
            frame.line(word(1), word(2), word(3), word(4), colour);
            break;
        case LogOp::PenLine:
            // A pen leaves the end point out, as the device context draws.
            raster::rasterLine(word(1), word(2), word(3), word(4), frame.width(), frame.height(),
                               raster::EndPoint::LeftOut, [&](int x, int y) { frame.setPixel(x, y, colour); });
            break;
        case LogOp::Clear:
            frame.clear();
            break;
        case LogOp::Present:
        // These mark pace and origin only, so the frame is left as it is.
        case LogOp::ScriptLine:
            break;
        }
        at += static_cast<std::size_t>(size);
    }
    return at;
}

}  // namespace orvex::web
