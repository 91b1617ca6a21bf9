// Runs a program as a user would: in a directory, with ORVEX_SCREEN set or
// unset, no keyboard on standard input, standard output captured.
#pragma once

#include "support/child_process.h"

#include <optional>
#include <string>

namespace orvex::test {

inline ChildRun runProgram(const std::string& program, const std::string& directory, const char* screenSetting)
{
    const std::optional<std::string> screen = screenSetting ? std::optional<std::string>(screenSetting) : std::nullopt;
    return runChild({program}, directory, {{"ORVEX_SCREEN", screen}});
}

}  // namespace orvex::test
