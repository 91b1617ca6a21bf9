// The ork program: parameters, the script and output files, and the messages
// and exit codes that report a run.
#include "ork_program.h"

#include "cli/command_line.h"
#include "cli/place_report.h"
#include "ork_exit_codes.h"
#include "program_template.h"
#include "orvex/hdr3d.h"
#include "platform/dos/console_text.h"
#include "platform/dos/replacing_file.h"
#include "platform/dos/text_file.h"
#include "script_translator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <vector>

namespace orvex::translator {
namespace {

constexpr std::string_view kBanner = "Ork V2.5  Orvex Toolworks, 12 Vector Lane, Polygon Bay PB3 9DX";
constexpr std::string_view kDefaultOutputName = "OrPas.pas";
constexpr std::size_t kMaxNameLength = 255;

// Lets the generator write into the output file through a buffer of its own:
// the generator writes a few characters at a time, and handing each piece to
// the file separately costs more than generating it. The file keeps the first
// failure and reports it when it is closed.
class OutputStreamBuffer : public std::streambuf {
public:
    explicit OutputStreamBuffer(dos::ReplacingFile& file) : m_file(file), m_buffer(kBufferSize)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    OutputStreamBuffer(const OutputStreamBuffer&) = delete;
    OutputStreamBuffer& operator=(const OutputStreamBuffer&) = delete;
    ~OutputStreamBuffer() override { emptyBuffer(); }

protected:
    int_type overflow(int_type c) override
    {
        emptyBuffer();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    int sync() override
    {
        emptyBuffer();
        return 0;
    }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    void emptyBuffer()
    {
        const auto count = static_cast<std::size_t>(pptr() - pbase());
        if (count > 0) m_file.write(std::as_bytes(std::span(pbase(), count)));
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }

    dos::ReplacingFile& m_file;
    std::vector<char> m_buffer;
};

// Names are strings of at most 255 characters; a longer one, cut, would name
// another file. The extension a name without a dot gets counts too.
bool fitsWithExtension(const std::string& name, std::string_view extension)
{
    return cli::withDefaultExtension(name, extension).size() <= kMaxNameLength;
}

// The name with the extension it gets, uncut, for messages about names too long to use.
std::string withExtension(const std::string& name, std::string_view extension)
{
    return cli::withDefaultExtension(name, extension);
}

std::string inputErrorMessage(const std::string& name, dos::IoResult result)
{
    return "Ork error - Input file " + dos::printableText(name) + " open error : " + std::to_string(result) + "\n";
}

// Lines of scripts and option files are cut at 255 characters, as stored
// scripts expect; the user is told of each one cut.
void warnCutLine(std::string& warnings, std::string_view fileName, std::size_t lineNumber)
{
    warnings += dos::cutLineWarning(fileName, static_cast<long long>(lineNumber), kMaxStringLength);
}

// The script's lines, each cut one told to the warnings as it is read.
class WarnedScriptLines final : public LineSource {
public:
    WarnedScriptLines(std::FILE* script, const std::string& fileName, std::string& warnings)
        : m_lines(script), m_fileName(fileName), m_warnings(warnings)
    {
    }

    bool nextLine(std::string& line) override
    {
        if (!m_lines.nextLine(line)) return false;
        ++m_lineNumber;
        if (m_lines.lineWasCut()) warnCutLine(m_warnings, m_fileName, m_lineNumber);
        return true;
    }

    int readError() const { return m_lines.readError(); }

private:
    ScriptFileLines m_lines;
    const std::string& m_fileName;
    std::string& m_warnings;
    std::size_t m_lineNumber = 0;
};

cli::CommandLineRules orkRules(OrkSettings& settings, std::string& warnings)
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
    rules.onCutLine = [&warnings](std::string_view fileName, std::size_t lineNumber) {
        warnCutLine(warnings, fileName, lineNumber);
    };
    rules.onUnknownOption = [&warnings](std::string_view option) {
        warnings += cli::unknownOptionLine("ork", option, "is ignored");
    };
    // /H is refused only to show the usage text it asks for.
    rules.onRefusedOption = [&warnings](std::string_view option) {
        if (option.size() > 1 && (option[1] == 'W' || option[1] == 'w'))
            warnings += "ork: option " + dos::printableText(option) + " takes + or -\n";
    };
    rules.onUnreadableOptionFile = [&warnings](const std::string& fileName, int result) {
        warnings += cli::cannotOpenLine("ork", fileName, result);
    };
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

constexpr std::string_view kStrict = "--strict";

// The warnings and notes of a translation, each at its place.
std::string warningReports(const std::string& inputName, const ScriptOutcome& outcome)
{
    std::string reports;
    for (const ScriptWarning& warning : outcome.warnings) {
        const cli::FilePlace place{inputName, warning.line, warning.column, warning.lineText};
        reports += warning.kind == ScriptWarning::Kind::Note ? cli::noteReport(place, warning.message)
                                                             : cli::warningReport(place, warning.message);
    }
    return reports;
}

// The Windows flavour names its types after the script: <base>Application
// and <base>Window. A base of "t" makes them the framework's own
// TApplication and TWindow, and a base that is no identifier's start
// (a digit, a drive's colon) makes them no identifiers at all.
std::string scriptNameWarning(const std::string& inputName, Flavour flavour)
{
    if (flavour != Flavour::Windows) return {};
    const std::string base = baseName(inputName);
    std::string problem;
    if (base == "t" || base == "T")
        problem = "makes the program's tApplication and tWindow the framework's TApplication and TWindow";
    else if (!base.empty() && base.front() >= '0' && base.front() <= '9')
        problem = "begins with a digit, so " + base + "Application is no Pascal name";
    else if (base.find(':') != std::string::npos)
        problem = "holds a colon, so " + dos::printableText(base) + "Application is no Pascal name";
    if (problem.empty()) return {};
    return dos::printableText(inputName) + ": warning: the script's name " + problem +
           ": the program will not compile; rename the script\n";
}

OrkRun cannotWrite(const std::string& outputName)
{
    return {"Ork error - Can not write " + dos::printableText(outputName) + "\n", kOrkExitCannotWrite, {}, {}};
}

OrkRun translateFiles(OrkSettings settings, const CalendarDate& date, std::string& warnings)
{
    OrkRun run;
    if (!fitsWithExtension(settings.inputName, "m3d")) {
        return {inputErrorMessage(withExtension(settings.inputName, "m3d"),
                                  dos::ioResultFromErrno(ENAMETOOLONG, dos::IoDirection::Read)),
                kOrkExitInputOpenError,
                {},
                {}};
    }
    cli::addDefaultExtension(settings.inputName, "m3d");
    dos::IoResult opened = dos::kIoOk;
    // The script is read line by line while the program is written, so that a
    // script of any size, or a device that never ends, takes no more memory
    // than one line.
    const dos::FileHandle script = dos::openExistingFile(settings.inputName, opened);
    if (!script) {
        run.console = inputErrorMessage(settings.inputName, opened);
        run.exitCode = kOrkExitInputOpenError;
        run.places = cli::cannotOpenLine("ork", settings.inputName, opened);
        return run;
    }
    if (!fitsWithExtension(settings.outputName, "pas")) return cannotWrite(withExtension(settings.outputName, "pas"));
    cli::addDefaultExtension(settings.outputName, "pas");
    // The program takes the place of an older one only when it is whole: a
    // script error, a script that cannot be read to its end or a failed write
    // leaves the older file as it was.
    dos::ReplacingFile output;
    // The program would take the script's place: keep the script.
    if (dos::replacesOpenFile(settings.outputName, script.get()) || !output.open(settings.outputName).ok())
        return cannotWrite(settings.outputName);
    run.console = "\n" + std::string(kBanner) + "\n" +
                  (settings.flavour == Flavour::Windows ? "Generating source for Windows (TPW) environment\n"
                                                        : "Generating source for DOS (TP) environment\n");

    GeneratorState state = makeGeneratorState(settings.flavour, settings.inputName, settings.outputName, date);
    WarnedScriptLines lines(script.get(), settings.inputName, warnings);
    OutputStreamBuffer buffer(output);
    std::ostream program(&buffer);
    const ScriptOutcome outcome = generateProgram(state, lines, program);
    program.flush();
    if (!outcome.ok()) {
        run.console += dos::printableText(outcome.message) + "\n";
        run.exitCode = exitCodeFor(outcome.status);
        run.places += cli::placeReport({settings.inputName, outcome.line, outcome.column, outcome.lineText},
                                     outcome.message);
        return run;
    }
    const std::string nameWarning = scriptNameWarning(settings.inputName, settings.flavour);
    run.places += nameWarning + warningReports(settings.inputName, outcome);
    const bool warned = !nameWarning.empty() || std::ranges::any_of(outcome.warnings, [](const ScriptWarning& w) {
                            return w.kind == ScriptWarning::Kind::Warning;
                        });
    if (settings.strict && warned) {
        run.console += "Ork error - the program would not compile or would play unlike orn (--strict); " +
                       dos::printableText(settings.outputName) + " is not written\n";
        run.exitCode = kOrkExitStrictWarnings;
        return run;
    }
    if (lines.readError() != 0) {
        run.console +=
            inputErrorMessage(settings.inputName, dos::ioResultFromErrno(lines.readError(), dos::IoDirection::Read));
        run.exitCode = kOrkExitInputOpenError;
        return run;
    }
    if (!output.commit().ok()) {
        run.console += "Problems Writing Output File .. \n";
        run.exitCode = kOrkExitCannotWrite;
        return run;
    }
    run.console += "\nGeneration Complete - Output File is : " + dos::printableText(settings.outputName) + "\n";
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
    std::string warnings;
    // --strict is no option of the DOS convention (its letter would be "-"):
    // it is taken from the command line before the convention reads the rest.
    std::vector<std::string> conventional;
    for (const std::string& parameter : parameters) {
        if (parameter == kStrict)
            settings.strict = true;
        else
            conventional.push_back(parameter);
    }
    const cli::CommandLine commandLine = cli::parseCommandLine(conventional, orkRules(settings, warnings));
    if (commandLine.verdict.kind != cli::Verdict::Kind::Accept)
        return {cli::outputFor(commandLine.verdict, orkUsageText()), commandLine.verdict.exitCode, warnings, {}};
    settings.inputName = commandLine.fileNames[0];
    settings.outputName = commandLine.fileNames.size() > 1 ? commandLine.fileNames[1] : std::string(kDefaultOutputName);
    OrkRun run = translateFiles(std::move(settings), date, warnings);
    run.warnings = std::move(warnings);
    return run;
}

int printRun(const OrkRun& run, std::ostream& console, std::ostream& errors)
{
    errors << run.warnings << std::flush;
    // The places of errors follow the report they belong to.
    console << run.console << std::flush;
    errors << run.places << std::flush;
    return cli::finishConsole(console, errors, run.exitCode,
                              {"Ork error - Can not write standard output\n", kOrkExitCannotWrite});
}

}  // namespace orvex::translator
