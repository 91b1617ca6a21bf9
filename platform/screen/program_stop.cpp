// The stop handler: the only place a drawing program's run is ended from
// inside the libraries.
#include "program_stop.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orvex::screen {
namespace {

StopHandler& installedHandler()
{
    static StopHandler handler;
    return handler;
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

void printAndExit(int exitCode, std::string_view message)
{
    if (!message.empty()) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    std::exit(exitCode);
}

}  // namespace orvex::screen
