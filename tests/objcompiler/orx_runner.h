// Runs the built orx in a directory of the test's choosing and captures
// what it writes, as a user would run it from a shell.
#pragma once

#include "support/child_process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::objc::test {

inline orvex::test::ChildRun runOrxIn(const std::filesystem::path& directory, const std::vector<std::string>& parameters)
{
    std::vector<std::string> command{ORX_PROGRAM};
    command.insert(command.end(), parameters.begin(), parameters.end());
    return orvex::test::runChild(command, directory.string());
}

}  // namespace orvex::objc::test
