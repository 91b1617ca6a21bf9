// How the screen layer and the graphics start-up end a run: they ask, and
// whoever runs the program answers. A host that runs scripts installs a
// handler that notes the request and ends the run itself; the start-up layer
// of DOS-style programs installs the process's ending (print and exit);
// tests install handlers that record. Nothing here ends the process itself.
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

/// Installs a handler; an empty one leaves stops to the process's ending.
void setStopHandler(StopHandler handler);
/// The handler installed now (empty if none), for a scope to put back.
StopHandler stopHandler();

/// Installs how the process ends when no handler answers a stop. Only the
/// start-up layer of DOS-style programs does; without one a stop returns
/// and the caller carries on.
void setProcessEnd(StopHandler end);

/// Asks the installed handler, or else the process's ending, to end the run.
/// If it returns, so does this call.
void stopProgram(int exitCode, std::string_view message);

/// For a run that cannot go on whatever a handler answers (the display has
/// gone): the process's ending goes first, then the handler. If both
/// return, so does this call.
void abandonProgram(int exitCode, std::string_view message);

}  // namespace orvex::screen
