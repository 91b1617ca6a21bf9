// The stop handlers: where a request to end a drawing program's run goes.
#include "program_stop.h"

#include <utility>

namespace orvex::screen {
namespace {

// A function-local static is built on first use, so a handler can be set before other static
// objects are initialised.
StopHandler& installedHandler()
{
    static StopHandler handler;
    return handler;
}

StopHandler& processEnd()
{
    static StopHandler end;
    return end;
}

}  // namespace

void setStopHandler(StopHandler handler) { installedHandler() = std::move(handler); }

StopHandler stopHandler() { return installedHandler(); }

void setProcessEnd(StopHandler end) { processEnd() = std::move(end); }

// The installed handler takes the stop in place of the process end; with neither set, the call
// just returns.
void stopProgram(int exitCode, std::string_view message)
{
    if (installedHandler()) {
        installedHandler()(exitCode, message);
    } else if (processEnd()) {
        processEnd()(exitCode, message);
    }
}

// Both run here, the process end first, so the installed handler is reached only if the process
// end returns.
void abandonProgram(int exitCode, std::string_view message)
{
    if (processEnd()) processEnd()(exitCode, message);
    if (installedHandler()) installedHandler()(exitCode, message);
}

}  // namespace orvex::screen
