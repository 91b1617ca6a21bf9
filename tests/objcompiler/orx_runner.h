// Runs the built orx in a directory of the test's choosing and captures
// what it writes, as a user would run it from a shell.
#pragma once

#include "support/child_process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::objc::test {

struct OrxRun {
    int exitCode = -1;
    std::string output;
};

inline OrxRun runOrxIn(const std::filesystem::path& directory, const std::vector<std::string>& parameters)
{
    std::vector<std::string> command{ORX_PROGRAM};
    command.insert(command.end(), parameters.begin(), parameters.end());
    const orvex::test::ChildRun run = orvex::test::runChild(command, directory.string());
    return {run.exitCode, run.output};
}

}  // namespace orvex::objc::test
