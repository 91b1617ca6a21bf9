// The ork program: parameters, the script and output files, and the messages
// and exit codes that report a run.
#include "ork_program.h"

#include "animator/command_line.h"
#include "ork_exit_codes.h"
#include "orvex/hdr3d.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "script_translator.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace orvex::translator {
namespace {

constexpr std::string_view kBanner = "Ork V2.5  Orvex Toolworks, 12 Vector Lane, Polygon Bay PB3 9DX";
constexpr std::string_view kDefaultOutputName = "OrPas.pas";

struct ScriptFile {
    dos::IoResult result = dos::kIoOk;
    std::string text;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole script is read before the output is created, so that a read
// error is reported as the input's and never leaves a half-made program.
ScriptFile readScriptFile(const std::string& name)
{
    ScriptFile script;
    const dos::ResolvedPath resolved = dos::resolveExisting(name);
    if (resolved.result != dos::kIoOk) return {resolved.result, {}};
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(resolved.path.c_str(), "rb"));
    if (!file) return {dos::ioResultFromErrno(errno, dos::IoDirection::Read), {}};
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode))
        return {dos::ioResultFromErrno(EISDIR, dos::IoDirection::Read), {}};
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) script.text.append(buffer, got);
    if (std::ferror(file.get())) return {dos::ioResultFromErrno(errno, dos::IoDirection::Read), {}};
    return script;
}

cli::CommandLineRules orkRules(OrkSettings& settings)
{
    cli::CommandLineRules rules;
    rules.maxFileNames = 2;
    rules.options.push_back({'H', [](std::string_view) { return cli::Verdict::usage(); }});
    rules.options.push_back({'W', [&settings](std::string_view value) {
                                 if (value.starts_with('+'))
                                     settings.flavour = Flavour::Windows;
                                 else if (value.starts_with('-'))
                                     settings.flavour = Flavour::Dos;
                                 else
                                     return cli::Verdict::usage();
                                 return cli::Verdict::accept();
                             }});
    return rules;
}

int exitCodeFor(ScriptStatus status)
{
    switch (status) {
    case ScriptStatus::Complete:
        return kOrkExitOk;
    case ScriptStatus::UnrecognizedCommand:
        return kOrkExitUnrecognizedCommand;
    case ScriptStatus::MissingCharacter:
        return kOrkExitMissingCharacter;
    }
    return kOrkExitUnrecognizedCommand;
}

OrkRun translateFiles(OrkSettings settings, const CalendarDate& date)
{
    OrkRun run;
    defaultExtension(settings.inputName, "m3d");
    const ScriptFile script = readScriptFile(settings.inputName);
    if (script.result != dos::kIoOk) {
        run.console =
            "Ork error - Input file " + settings.inputName + " open error : " + std::to_string(script.result) + "\n";
        run.exitCode = kOrkExitInputOpenError;
        return run;
    }
    defaultExtension(settings.outputName, "pas");
    dos::DosFile output;
    if (output.create(settings.outputName) != dos::kIoOk) {
        run.console = "Ork error - Can not write " + settings.outputName + "\n";
        run.exitCode = kOrkExitCannotWrite;
        return run;
    }
    run.console = "\n" + std::string(kBanner) + "\n" +
                  (settings.flavour == Flavour::Windows ? "Generating source for Windows (TPW) environment\n"
                                                        : "Generating source for DOS (TP) environment\n");

    GeneratorState state = makeGeneratorState(settings.flavour, settings.inputName, settings.outputName, date);
    ScriptTextLines lines(script.text);
    std::ostringstream program;
    const ScriptOutcome outcome = generateProgram(state, lines, program);
    const std::string text = std::move(program).str();
    output.write(std::as_bytes(std::span(text.data(), text.size())));
    const dos::IoResult closed = output.close();
    if (!outcome.ok()) {
        run.console += outcome.message + "\n";
        run.exitCode = exitCodeFor(outcome.status);
        return run;
    }
    // A program that did not reach the disk whole is no success.
    if (closed != dos::kIoOk) {
        run.console += "Problems Writing Output File .. \n";
        run.exitCode = kOrkExitCannotWrite;
        return run;
    }
    run.console += "\nGeneration Complete - Output File is : " + settings.outputName + "\n";
    run.exitCode = kOrkExitOk;
    return run;
}

}  // namespace

std::string orkUsageText()
{
    std::string usage = "\n       ";
    usage += kBanner;
    usage += "\n"
             "       Wireframe 3D animation scripts turned into Pascal programs\n"
             "usage: Ork [e-options] input-file [e-options] [output-file] [e-options]\n"
             "e-options:   @optfile - file of options\n"
             "             options  - options displayed below\n"
             "options: /W-    /W+     - Generate for Dos/Windows\n"
             "\n"
             "Notice - in option files, place each option in a line by itself.\n"
             "\n";
    return usage;
}

OrkRun runOrk(std::span<const std::string> parameters, const CalendarDate& date)
{
    OrkSettings settings;
    const cli::CommandLine commandLine = cli::parseCommandLine(parameters, orkRules(settings));
    if (commandLine.verdict.kind != cli::Verdict::Kind::Accept)
        return {cli::outputFor(commandLine.verdict, orkUsageText()), commandLine.verdict.exitCode};
    settings.inputName = commandLine.fileNames[0];
    settings.outputName = commandLine.fileNames.size() > 1 ? commandLine.fileNames[1] : std::string(kDefaultOutputName);
    return translateFiles(std::move(settings), date);
}

}  // namespace orvex::translator
