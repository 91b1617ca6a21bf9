// Runs a program in a directory with its screen setting, capturing its
// standard output and exit code.
#pragma once

#include "support/child_process.h"

#include <functional>
#include <string>
#include <vector>

namespace orvex::test {

/// whileRunning gets the program's process id once it has started, for
/// tests that act on it (a signal) before it ends.
inline ChildRun runProgram(const std::string& program, const std::vector<std::string>& parameters,
                                const std::string& directory, const std::string& screenSetting,
                                const std::function<void(pid_t)>& whileRunning = {})
{
    std::vector<std::string> command{program};
    command.insert(command.end(), parameters.begin(), parameters.end());
    ChildProcess child(command, directory, {{"ORVEX_SCREEN", screenSetting}});
    if (whileRunning && child.pid() > 0) whileRunning(child.pid());
    return child.finish();
}

}  // namespace orvex::test
