// A recording played again on a graphics screen of its own, through the
// screen's own pacing: the times at which the animator's window shows each
// step, and the GIF and PNG files the animator writes for the same run.
#pragma once

#include "ide/playback/paint_recording.h"

#include <chrono>
#include <string>
#include <vector>

namespace orvex::ide::playback {

/// When the animator's window, playing at `speed` paints a frame, shows the
/// picture after each step, from the start of graphics: element k for step
/// k, element 0 (the blank screen) 0. A step whose paint the window folds
/// into a later frame gets that frame's time. Drawing is taken to cost no time.
std::vector<std::chrono::microseconds> stepTimes(const PaintRecording& recording, double speed);

enum class RunFile { Gif, Png };

struct SaveOutcome {
    bool written = false;
    /// Why not, in the screen's words ("cannot create NAME: reason").
    std::string message;
};

/// Writes the run of a Dos-look recording to `path` as the animator does
/// with ORVEX_SCREEN=gif:PATH or png:PATH and ORVEX_SPEED=`speed`: the same
/// frames at the same times, the file replaced only once it is complete.
SaveOutcome saveRun(const PaintRecording& recording, RunFile kind, const std::string& path, double speed);

}  // namespace orvex::ide::playback
