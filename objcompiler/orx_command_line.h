// The options and file names of orx on the shared command-line convention.
#pragma once

#include "orx_settings.h"

#include "cli/command_line.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <string>

namespace orvex::objc {

/// The settings a command line gives, or the verdict that ends the run
/// (usage text, or the message and exit code of a bad output name).
struct OrxCommandLine {
    cli::Verdict verdict;
    OrxSettings settings;
    /// Lines for standard error that say what was wrong with a refused
    /// option or an option file that cannot be read; each line ended.
    std::string complaints;
};

/// Option-file lines cut at 255 characters are told to onCutLine when it is set.
OrxCommandLine parseOrxCommandLine(
    std::span<const std::string> parameters,
    const std::function<void(std::string_view fileName, std::size_t lineNumber)>& onCutLine = {});

/// The two banner lines that open the usage text and every run.
std::string orxBanner();
/// The usage text, line by line, each line ended.
std::string orxUsageText();

}  // namespace orvex::objc
