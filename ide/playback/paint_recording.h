// A run of a script kept paint by paint, so that a window can show the
// picture after any paint: the lines each paint drew, in one of the two
// looks a window can show (its own, or the graphics screen's), and the calls
// that make the graphics screen show a frame.
#pragma once

#include "ide/ide_script_host.h"
#include "macro/script_host.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::ide::playback {

/// How a run is drawn. Windows: the window's own picture, the colour table's
/// pens on white, the window's recorded size as the projection's extents, and
/// errors that let the run go on where they may. Dos: the 640 x 480 graphics
/// screen in its 16 colours on black, as the animator plays it, errors
/// ending the run and only the lines the animator reads.
enum class Look { Windows, Dos };

/// One drawing call. A pen is a colour number 0..15: on the graphics screen
/// its palette entry, in the window the colour table's pen (the script's
/// white and the show ink are the black pen, its black and the hide ink the
/// white one, colours 0 and 15 of the table).
struct PaintOp {
    enum class Kind : std::uint8_t {
        Pen,        ///< the pen of the lines that follow
        Line,       ///< one line with the current pen
        Clear,      ///< "C": the screen to colour 0 (nothing in the window)
        PaintDone,  ///< the end of one object paint
    };
    Kind kind = Kind::Line;
    std::uint8_t pen = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// Why a recording ends where it does.
enum class RecordingEnd {
    Completed,   ///< the script ran to its end
    Error,       ///< an error ended the run (the outcome says which)
    Cancelled,   ///< the text changed or the window went
    TimeBound,   ///< the run took longer than the bound
    Capped,      ///< the run made more drawing calls than a recording keeps
};

/// What a recording may take: its memory is bounded by the drawing calls it
/// keeps (twelve bytes each), whatever the script does.
struct RecordingLimits {
    std::size_t maxOps = 2'000'000;
    std::chrono::milliseconds bound{5000};
};

struct PaintRecording {
    Look look = Look::Windows;
    /// The extents the projection used: the window's recorded outer size for
    /// the Windows look, 640 x 480 for the screen.
    int extentWidth = 0;
    int extentHeight = 0;
    std::vector<PaintOp> ops;
    /// stepEnds[k] is the number of ops that make up the picture after step
    /// k + 1; a step is one object paint, or what follows the last one.
    std::vector<std::size_t> stepEnds;
    std::size_t lineCount = 0;
    RecordingEnd end = RecordingEnd::Completed;
    macro::RunOutcome outcome;

    /// Steps recorded; the picture before the first is step 0.
    int stepCount() const { return static_cast<int>(stepEnds.size()); }
    /// The ops of the picture after step k (0 = none).
    std::size_t opsUpTo(int step) const { return step <= 0 ? 0 : stepEnds[static_cast<std::size_t>(step - 1)]; }
};

/// Runs the script of `source` once, off any window, and keeps what it draws.
/// The Windows look projects onto `extentWidth` x `extentHeight` (the
/// window's recorded outer size); the Dos look ignores them. `stop` turning
/// true ends the run promptly (Cancelled).
PaintRecording recordRun(const ScriptSource& source, Look look, int extentWidth, int extentHeight,
                         const std::atomic<bool>* stop, const RecordingLimits& limits = {});

}  // namespace orvex::ide::playback
