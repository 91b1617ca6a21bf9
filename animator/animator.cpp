// The animator: command line, script reading, the DOS host and the messages,
// in the order the program runs them.
#include "animator/animator.h"

#include "animator/orn_exit_codes.h"
#include "cli/place_report.h"
#include "macro/interpreter.h"
#include "orvex/dos/dos_canvas.h"
#include "orvex/hdr3d.h"
#include "orvex/project3.h"
#include "platform/dos/console_text.h"
#include "platform/dos/text_file.h"
#include "platform/screen/graphics_screen.h"

#include <algorithm>
#include <string_view>

namespace orvex::animator {

namespace {

const char* const kParameterError = "Orn .M3D Animator Program parameter error\n\n";

// Leaves graphics so that what is written next stays readable on the console;
// the exit hook closes graphics and writes any offscreen picture.
void leaveGraphics(std::ostream& out)
{
    screen::processScreen().restoreCrtMode();
    out.flush();
}

// Lines are cut at 255 characters, as stored scripts expect; the user is told
// of each one cut.
void warnCutLine(std::ostream& warnings, std::string_view fileName, std::size_t lineNumber)
{
    warnings << dos::cutLineWarning(fileName, static_cast<long long>(lineNumber), kMaxStringLength) << std::flush;
}

}  // namespace

const std::string& usageText()
{
    static const std::string text = "\n"
                                    "       Orn V2.5 - Orvex .M3D Animator Program, part of the Orvex toolkit\n"
                                    "       Plays wireframe animation scripts on the graphics screen\n"
                                    "usage: Orn [e-options] input-file [e-options]\n"
                                    "e-options:   @optfile - file of options\n"
                                    "             options  - options displayed below\n"
                                    "options: /      /       - Non defined for this version\n"
                                    "\n"
                                    "Notice - in option files, place each option in a line by itself.\n"
                                    "\n";
    return text;
}

cli::CommandLine parseArguments(std::span<const std::string> parameters,
                                const std::function<void(std::string_view, std::size_t)>& onCutLine,
                                const std::function<void(std::string_view)>& onUnknownOption,
                                const std::function<void(const std::string&, int)>& onUnreadableOptionFile)
{
    cli::CommandLineRules rules;
    rules.options = {{'H', [](std::string_view) { return cli::Verdict::usage(); }}};
    rules.unknownOption = [](char, std::string_view) { return cli::Verdict::usage(kParameterError); };
    rules.maxFileNames = 1;
    rules.onCutLine = onCutLine;
    rules.onUnknownOption = onUnknownOption;
    rules.onUnreadableOptionFile = onUnreadableOptionFile;
    return cli::parseCommandLine(parameters, rules);
}

std::string errorReport(const macro::ScriptError& error)
{
    // A missing comma is the scanner's own error and is reported without a line.
    // Messages quote the script (the name of an object to load): its control
    // characters are shown, not sent to the console.
    const std::string message = dos::printableText(error.message);
    if (error.kind == macro::ScriptErrorKind::ExpectedCharacter) return message + "\n";
    return "\nOrn error detected in line " + std::to_string(error.lineNumber) + "\n Message Received - " + message +
           "\n";
}

DosHost::DosHost(std::vector<std::string> lines, screen::GraphicsScreen& screen)
    : m_lines(std::move(lines)), m_screen(screen)
{
    answerStops();
}

DosHost::~DosHost() { passStopsOn(); }

void DosHost::answerStops()
{
    m_previousHandler = screen::stopHandler();
    m_answering = true;
    screen::setStopHandler([this](int exitCode, std::string_view message) {
        if (!m_stop) m_stop = Stop{exitCode, std::string(message)};
    });
}

void DosHost::passStopsOn()
{
    if (!m_answering) return;
    screen::setStopHandler(m_previousHandler);
    m_answering = false;
}

std::string DosHost::getLine(int lineNumber)
{
    if (lineNumber < 1 || lineNumber > numLines()) return {};
    return m_lines[static_cast<std::size_t>(lineNumber - 1)];
}

void DosHost::setColor(int colour) { m_screen.setColor(colour); }
void DosHost::setForeground() { m_screen.setColor(viewport().maxColor); }
void DosHost::setBackground() { m_screen.setColor(0); }
void DosHost::clearScreen() { m_screen.clearDevice(); }
void DosHost::paintObject(baseObject& object)
{
    // Nothing is shown once a stop came: the window may be gone.
    if (!m_stop) dos::paint(object);
}

macro::ErrorResponse DosHost::reportError(const macro::ScriptError&)
{
    // Every error ends the animator; the report is written once graphics are left.
    return macro::ErrorResponse::EndRun;
}

void DosHost::endOfRun(const macro::RunOutcome& outcome)
{
    // The key is only waited for: it stays for whatever reads the keyboard
    // next. Ctrl+C during the wait ends the program as the program decides.
    passStopsOn();
    if (outcome.end == macro::RunEnd::Completed) m_screen.waitForKey();
}

bool DosHost::stopRequested()
{
    // Asking for a key takes in the window's events and looks for Ctrl+C; the
    // screen reports either as a stop.
    if (!m_stop) m_screen.keyPressed();
    return m_stop.has_value();
}

int answerHelpRequest(std::span<const std::string> parameters, std::ostream& out)
{
    if (std::ranges::none_of(parameters, [](const std::string& p) { return cli::isHelpRequest(p); })) return -1;
    const cli::CommandLine commandLine = parseArguments(parameters);
    if (commandLine.verdict.kind != cli::Verdict::Kind::ShowUsage ||
        commandLine.verdict.exitCode != cli::kHelpExitCode)
        return -1;
    out << cli::outputFor(commandLine.verdict, usageText()) << std::flush;
    return commandLine.verdict.exitCode;
}

int runAnimator(std::span<const std::string> parameters, std::ostream& out, std::ostream& warnings)
{
    // Named once the parameter error is out, below the text users know.
    std::string optionComplaints;
    const cli::CommandLine commandLine =
        parseArguments(
            parameters,
            [&](std::string_view fileName, std::size_t lineNumber) { warnCutLine(warnings, fileName, lineNumber); },
            [&](std::string_view option) { optionComplaints += cli::unknownOptionLine("orn", option); },
            [&](const std::string& fileName, int result) {
                optionComplaints += cli::cannotOpenLine("orn", fileName, result);
            });
    if (commandLine.verdict.kind != cli::Verdict::Kind::Accept) {
        leaveGraphics(out);
        out << cli::outputFor(commandLine.verdict, usageText()) << std::flush;
        warnings << optionComplaints << std::flush;
        return commandLine.verdict.exitCode;
    }

    const std::string scriptName = cli::withDefaultExtension(commandLine.fileNames.front(), "m3d");
    // The first lines of the script, at most kMaxScriptLines; the rest is not read.
    dos::TextLines script = dos::readTextLines(scriptName, kMaxScriptLines, kMaxStringLength, [&](std::size_t lineNumber) {
        warnCutLine(warnings, scriptName, lineNumber);
    });
    if (script.result != dos::kIoOk) {
        leaveGraphics(out);
        out << "Orn error - Input file " << dos::printableText(scriptName) << " open error : " << script.result << "\n"
            << std::flush;
        warnings << cli::cannotOpenLine("orn", scriptName, script.result) << std::flush;
        return kExitInputOpen;
    }

    screen::GraphicsScreen& screen = screen::processScreen();
    screen.setTitle("orn - " + scriptName);
    if (const int result = screen.initGraph(); result != screen::grOk) {
        leaveGraphics(out);
        out << "Graphics error: " << screen::graphErrorMsg(result) << "\n";
        return kExitUsage;
    }
    DosHost host(std::move(script.lines), screen);
    const macro::RunOutcome outcome = macro::runScript(host);
    if (const auto& stop = host.stop()) {
        if (!stop->message.empty()) out << stop->message << "\n";
        return stop->exitCode;
    }
    leaveGraphics(out);
    if (outcome.error) {
        out << errorReport(*outcome.error) << std::flush;
        const macro::ScriptError& error = *outcome.error;
        const std::string line = host.getLine(error.lineNumber);
        warnings << cli::placeReport({scriptName, error.lineNumber, error.column, line}, error.message) << std::flush;
        return kExitScriptError;
    }
    return kExitOk;
}

}  // namespace orvex::animator
