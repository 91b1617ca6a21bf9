// The one way the screen layer and the graphics start-up end a run: an
// installable handler. Programs keep the default, which prints and exits;
// tests install one that records.
#pragma once

#include <functional>
#include <string_view>

namespace orvex::screen {

/// Exit codes of a drawing program stopped from outside: Ctrl+C, or the
/// window closed while the program was not waiting for a key, give 130;
/// other signals 128 + their number.
inline constexpr int kExitInterrupted = 130;

/// Called with the exit code and the message (possibly empty) to write on
/// standard output, one line, before the run ends.
using StopHandler = std::function<void(int exitCode, std::string_view message)>;

/// Installs a handler; an empty one brings the default back.
void setStopHandler(StopHandler handler);

/// Ends the run through the installed handler. If the handler returns, so
/// does this call.
void stopProgram(int exitCode, std::string_view message);

/// Tells the default handler that the process is already ending with
/// exitCode (an exit hook calls this first): a stop from then on ends the
/// process at once with that code instead of calling exit a second time.
void noteExitInProgress(int exitCode);

/// The default handler: writes the message and a line end to standard
/// output if the message is not empty, then ends the process with the code,
/// running the exit hooks.
void printAndExit(int exitCode, std::string_view message);

}  // namespace orvex::screen
