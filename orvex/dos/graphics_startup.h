// The start-up layer of DOS-style programs (orn, orvdemo, the Pascal
// programs): graphics start, and the one place that ends the process. Only
// those programs and the Pascal library link it; hosts such as the IDE run
// scripts without it and answer stops themselves.
#pragma once

namespace orvex::dos {

/// The graphics start-up: makes printing and exiting the process's ending of
/// a stopped run, installs the exit hook (every way out closes graphics and
/// writes the offscreen picture), starts graphics on the adapter
/// ORVEX_SCREEN names at the speed ORVEX_SPEED sets, in a window titled
/// with the program's name, and fills maxX, maxY and maxColor of the process-wide
/// viewport. A bad ORVEX_SCREEN or ORVEX_SPEED, or graphics that cannot start, end the run
/// through the stop handler with exit code 1 and "Graphics error: " and the
/// reason. A picture that cannot be written at the end is reported last on
/// standard output, and a run that was ending with 0 ends with 1 instead.
void startGraphics();

/// The exit code of a drawing program that could not start graphics.
inline constexpr int kExitGraphicsError = 1;

}  // namespace orvex::dos
