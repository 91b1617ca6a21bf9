// Reads a command line and an option file made from the input. The input is
// the parameters, one per line, then after a NUL the text of the option file
// "a.opt", which "@a.opt" names. Both a tool-like table and orx's own reader
// take the same parameters.
#include "fuzz_support.h"

#include "cli/command_line.h"
#include "objcompiler/orx_command_line.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using orvex::fuzz::require;

// A code of its own, so the Stop case can tell this verdict's code from the usage and help codes.
constexpr int kStopCode = 7;

// Each verdict kind is reachable from this table. H always asks for usage. Q with any value stops.
// W needs a value starting with + or -. Unknown letters get usage with a message. Names holding
// '*' get usage.
cli::CommandLineRules toolRules()
{
    cli::CommandLineRules rules;
    // This caps accepted lines at two file names, which checkToolRules relies on.
    rules.maxFileNames = 2;
    rules.options.push_back({'H', [](std::string_view) { return cli::Verdict::usage(); }});
    rules.options.push_back({'Q', [](std::string_view value) {
                                 return value.empty() ? cli::Verdict::accept() : cli::Verdict::stop("quit\n", kStopCode);
                             }});
    rules.options.push_back({'W', [](std::string_view value) {
                                 return value.starts_with('+') || value.starts_with('-') ? cli::Verdict::accept()
                                                                                         : cli::Verdict::usage();
                             }});
    rules.unknownOption = [](char letter, std::string_view) {
        return cli::Verdict::usage(std::string("Unknown option ") + letter + "\n");
    };
    rules.fileName = [](std::string_view name, int) {
        return name.find('*') == std::string_view::npos ? cli::Verdict::accept() : cli::Verdict::usage();
    };
    return rules;
}

/// File names come only from the command line itself, in order: neither
/// options nor option files.
std::vector<std::string> namesOnTheLine(const std::vector<std::string>& parameters)
{
    std::vector<std::string> names;
    for (const std::string& parameter : parameters) {
        // A parameter is an option when it starts with '-', or with a '/' and has no other '/'. So
        // "/x" is an option and "/tmp/a" is a name.
        const bool option = !parameter.empty() && (parameter.front() == '-' || (parameter.front() == '/' &&
                                                                                parameter.find('/', 1) == std::string::npos));
        // "@name" refers to an option file. Names inside that file are not counted here.
        const bool optionFile = !parameter.empty() && parameter.front() == '@';
        if (!option && !optionFile) names.push_back(parameter);
    }
    return names;
}

void checkToolRules(const std::vector<std::string>& parameters)
{
    const cli::CommandLine line = cli::parseCommandLine(parameters, toolRules());
    // outputFor gives the text the user would see for this verdict, with "usage\n" as the usage
    // text.
    const std::string shown = cli::outputFor(line.verdict, "usage\n");
    switch (line.verdict.kind) {
    case cli::Verdict::Kind::Accept:
        // An accepted line must carry one or two names: the rules allow at most two.
        require(!line.fileNames.empty() && line.fileNames.size() <= 2, "an accepted line without one or two names");
        // The accepted names must match the plain parameters in order, so nothing read from a.opt
        // may add a name.
        require(line.fileNames == namesOnTheLine(parameters), "the names accepted are not the names given");
        break;
    case cli::Verdict::Kind::ShowUsage: {
        // --help and --version ask for the usage text, which is then no error.
        const bool helpAsked = std::ranges::any_of(parameters, cli::isHelpRequest);
        // The usage exit code always fits. The help code fits only when help was asked for and the
        // verdict carries no message.
        const bool codeFits = line.verdict.exitCode == cli::kUsageExitCode ||
                              (line.verdict.exitCode == cli::kHelpExitCode && helpAsked && line.verdict.message.empty());
        require(codeFits && shown.ends_with("usage\n"), "a usage verdict without the usage text or its exit code");
        break;
    }
    case cli::Verdict::Kind::Stop:
        // Only Q with a value stops, so the code and text must be the ones its handler gave.
        require(line.verdict.exitCode == kStopCode && shown == "quit\n", "a stop lost its message or code");
        break;
    }
}

void checkOrx(const std::vector<std::string>& parameters)
{
    const objc::OrxCommandLine line = objc::parseOrxCommandLine(parameters);
    // Only accepted lines are checked. Refusing a line is always allowed.
    if (line.verdict.kind != cli::Verdict::Kind::Accept) return;
    require(!line.settings.inputName.empty(), "orx accepted a line without an input name");
    // An accepted orx line must have an input name and an output name without a dot.
    require(line.settings.outputName.find('.') == std::string::npos, "orx accepted an output name with a dot");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchFolder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Everything before the first NUL is the parameters. With no NUL, substr(0, npos) takes the
    // whole input.
    const std::size_t split = text.find('\0');
    const std::string_view optionFile = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
    fuzz::writeScratchFile("a.opt", reinterpret_cast<const std::uint8_t*>(optionFile.data()), optionFile.size());
    const std::vector<std::string> parameters = fuzz::splitAt(text.substr(0, split), '\n');
    checkToolRules(parameters);
    checkOrx(parameters);
    return 0;
}
