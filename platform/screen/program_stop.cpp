// The stop handler: the only place a drawing program's run is ended from
// inside the libraries.
#include "program_stop.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace orvex::screen {
namespace {

StopHandler& installedHandler()
{
    static StopHandler handler;
    return handler;
}

std::optional<int>& exitInProgress()
{
    static std::optional<int> exitCode;
    return exitCode;
}

}  // namespace

void setStopHandler(StopHandler handler) { installedHandler() = std::move(handler); }

void stopProgram(int exitCode, std::string_view message)
{
    if (installedHandler()) {
        installedHandler()(exitCode, message);
    } else {
        printAndExit(exitCode, message);
    }
}

void noteExitInProgress(int exitCode)
{
    if (!exitInProgress()) {
        exitInProgress() = exitCode;
    }
}

void printAndExit(int exitCode, std::string_view message)
{
    if (!message.empty()) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    // Calling exit again from inside the exit hooks (the display lost while
    // the window closes, say) is undefined; the run ends now, with the code
    // it was already ending with.
    if (const auto ending = exitInProgress()) {
        std::fflush(nullptr);
        std::_Exit(*ending);
    }
    exitInProgress() = exitCode;
    std::exit(exitCode);
}

}  // namespace orvex::screen
