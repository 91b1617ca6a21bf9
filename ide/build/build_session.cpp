// The steps of Build and Run.
#include "ide/build/build_session.h"

#include "ide/build/compiler_messages.h"
#include "ide/build/orfpc_lookup.h"
#include "platform/dos/console_text.h"
#include "platform/dos/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <span>

namespace orvex::ide::build {
namespace {

using Kind = PaneLine::Kind;
using translator::Flavour;

// Every flavour other than Windows is named Dos.
std::string flavourName(Flavour flavour) { return flavour == Flavour::Windows ? "Windows" : "Dos"; }

// Writes all of text in place of target, whole or not at all; answers 0 or
// the errno of the step that failed.
int replaceFile(const std::filesystem::path& target, const std::string& text)
{
    // The text's characters are handed over as raw bytes, without conversion.
    const dos::ReplaceResult replaced =
        dos::replaceWholePath(target.string(), std::as_bytes(std::span(text.data(), text.size())));
    if (replaced.ok()) return 0;
    // A failure that reports no errno becomes EIO, so a failure never answers 0; the check in
    // prepareBuild relies on that.
    return replaced.systemError != 0 ? replaced.systemError : EIO;
}

// The generator's word about a place, in the form ork gives it.
PaneLine placeLine(Kind kind, const std::string& scriptName, int line, int column, const std::string& text)
{
    // Gives "name:line:column: text", for example "spin.m3d:3:7: warning: ...", and keeps line and
    // column so the pane line can lead back to the script.
    return {kind, scriptName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + text, line, column};
}

}  // namespace

// The steps run in order: plan, find orfpc, generate, write the source. The first to fail adds an
// error line, sets the status and returns with no job, so nothing later runs.
PreparedBuild prepareBuild(const BuildRequest& request)
{
    PreparedBuild prepared;
    // Returns a copy of prepared, so each failing step can end with "return stop(...)".
    auto stop = [&prepared](std::string text, std::string status, int line = 0, int column = 0) {
        prepared.lines.push_back({Kind::Error, std::move(text), line, column});
        prepared.status = std::move(status);
        return prepared;
    };
    const bool unnamed = request.scriptFile.empty();
    // Place lines name the script by its file name alone; the first note and the generator get its
    // full path.
    const std::string scriptName = unnamed ? "Untitled" : request.scriptFile.filename().string();
    prepared.lines.push_back({Kind::Note, "Build and Run " + flavourName(request.flavour) + ": " +
                                              (unnamed ? scriptName : request.scriptFile.string())});

    PlanOutcome planned = planBuild(request.scriptFile, request.ideFolder);
    if (!planned.plan) return stop(planned.refusal, "Build failed: " + planned.refusal);
    const BuildPlan& plan = *planned.plan;

    const std::optional<std::filesystem::path> orfpc = findOrfpc(request.programFolder, request.searchPath);
    if (!orfpc) return stop(orfpcMissingText(request.programFolder), "Build failed: orfpc was not found");

    translator::GeneratorState state = translator::makeGeneratorState(
        request.flavour, unnamed ? scriptName : request.scriptFile.string(), plan.outputName, request.date);
    // Warnings and notes are added before the outcome is checked, so they are shown even when
    // generation fails.
    MappedProgram generated = generateMappedProgram(request.scriptText, state);
    for (const translator::ScriptWarning& warning : generated.outcome.warnings) {
        const bool note = warning.kind == translator::ScriptWarning::Kind::Note;
        prepared.lines.push_back(placeLine(note ? Kind::Note : Kind::Warning, scriptName, warning.line, warning.column,
                                           (note ? "note: " : "warning: ") + dos::printableText(warning.message)));
    }
    const translator::ScriptOutcome& outcome = generated.outcome;
    // On a failed generation the source is not written, so an older program with that name stays
    // as it was. The pane gets the placed message and a summary; the status carries line and
    // column.
    if (!outcome.ok()) {
        const std::string message = dos::printableText(outcome.message);
        prepared.lines.push_back(placeLine(Kind::Error, scriptName, outcome.line, outcome.column, message));
        return stop(plan.source.filename().string() + " was not written; nothing was compiled.",
                    "Build failed: line " + std::to_string(outcome.line) + ", column " +
                        std::to_string(outcome.column) + ": " + message,
                    outcome.line, outcome.column);
    }
    // replaceFile writes the whole text or nothing, so a failed write leaves no half-written
    // program behind.
    if (const int error = replaceFile(plan.source, generated.text)) {
        return stop("Can not write " + plan.source.string() + " (" + std::strerror(error) + ")",
                    "Build failed: can not write " + plan.source.string());
    }
    prepared.lines.push_back({Kind::Note, "Wrote " + plan.source.string()});
    // The generated line map travels with the job, so that compiler messages can later be traced
    // to script lines.
    prepared.job = BuildJob{plan, *orfpc, std::move(generated.lines)};
    return prepared;
}

BuildSession::BuildSession(ProcessRunner& runner, BuildListener& listener) : m_runner(runner), m_listener(listener) {}

// Any build under way is ended first, with its "Stopped" message; the compiler runs in the
// source's folder.
void BuildSession::start(BuildJob job)
{
    stop();
    m_job = std::move(job);
    // The first traced error belongs to this build only; a previous build's error must not reach
    // this build's status.
    m_firstScriptError.reset();
    m_listener.show(
        {Kind::Note, "Compiling " + m_job->plan.source.filename().string() + " with " + m_job->orfpc.string()});
    m_listener.status("Building " + m_job->plan.source.filename().string() + "...");
    setStage(BuildStage::Compiling);
    m_runner.start(compileCommand(m_job->orfpc, m_job->plan), m_job->plan.source.parent_path());
}

void BuildSession::stop()
{
    // Stopping an idle session does nothing and shows nothing.
    if (m_stage == BuildStage::Idle) return;
    m_runner.stop();
    // The unterminated tail is shown before setStage clears it.
    flushPartialLine();
    // Read before setStage, while the stage still names the process that was ended.
    const std::string text = "Stopped: " + processName() + " was ended.";
    m_listener.show({Kind::Error, text});
    m_listener.status(text);
    setStage(BuildStage::Idle);
}

// Bytes are split into lines at '\n'. A line that reaches kMaxLineLength is shown as it stands and
// the rest starts a new line. Bytes arriving while idle, such as late output of a stopped process,
// are dropped.
void BuildSession::output(std::string_view bytes)
{
    if (m_stage == BuildStage::Idle) return;
    for (char c : bytes) {
        if (c == '\n') {
            showProcessLine(std::move(m_partialLine));
            m_partialLine.clear();
        } else {
            m_partialLine += c;
            if (m_partialLine.size() >= kMaxLineLength) {
                showProcessLine(std::move(m_partialLine));
                m_partialLine.clear();
            }
        }
    }
}

void BuildSession::finished(ProcessEnd end)
{
    // Flushed first, so the last unterminated line is shown under the stage it came from; in the
    // idle stage nothing else happens.
    flushPartialLine();
    if (m_stage == BuildStage::Compiling)
        compileEnded(end);
    else if (m_stage == BuildStage::Running)
        programEnded(end);
}

void BuildSession::failedToStart(std::string_view reason)
{
    // A late report after the session stopped is ignored.
    if (m_stage == BuildStage::Idle) return;
    const std::string text = processName() + " could not be started: " + std::string(reason);
    m_listener.show({Kind::Error, text});
    m_listener.status("Build failed: " + text);
    setStage(BuildStage::Idle);
}

void BuildSession::setStage(BuildStage stage)
{
    // Each process starts with no partial line and a zero line count.
    m_partialLine.clear();
    m_shownLines = 0;
    m_stage = stage;
    m_listener.stageChanged(stage);
}

void BuildSession::flushPartialLine()
{
    if (m_partialLine.empty()) return;
    showProcessLine(std::move(m_partialLine));
    m_partialLine.clear();
}

void BuildSession::showProcessLine(std::string line)
{
    // Drops the carriage return of CRLF output.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // With kMaxShownLines at 3, lines one to three are shown, the fourth is replaced by the note
    // and the count then passes the limit, so every later line is dropped.
    if (m_shownLines > kMaxShownLines) return;
    if (m_shownLines++ == kMaxShownLines) {
        m_listener.show({Kind::Note, "Further output of " + processName() + " is not shown."});
        return;
    }
    // The pane shows escaped text, while the parser below reads the raw line.
    PaneLine shown{Kind::Output, dos::printableText(line)};
    if (m_stage == BuildStage::Compiling) {
        // Only messages about the program written are traced; a unit's own
        // lines have nothing to do with the script.
        const std::optional<CompilerMessage> message = parseCompilerMessage(line);
        // Files are compared by file name only, since the compiler runs in the source's folder.
        if (message && message->file == m_job->plan.source.filename().string()) {
            shown.scriptLine = m_job->lines.scriptLineOf(message->line);
            if (isCompileError(*message)) shown.kind = Kind::Error;
            // A script line of 0 means the program line maps to no script line; such a message is
            // shown without a script place.
            if (shown.scriptLine > 0) {
                shown.scriptColumn = 1;
                shown.text += "  [script line " + std::to_string(shown.scriptLine) + "]";
                // Only the first traced error is kept; the status shows it if the compile fails.
                if (shown.kind == Kind::Error && !m_firstScriptError)
                    m_firstScriptError = PaneLine{Kind::Error, message->text, shown.scriptLine, 1};
            }
        }
    }
    m_listener.show(shown);
}

void BuildSession::compileEnded(ProcessEnd end)
{
    const std::string source = m_job->plan.source.filename().string();
    // Anything other than a normal exit with code 0 ends the build before the program is started.
    if (end.way != ProcessEnd::Way::Exited || end.exitCode != 0) {
        const std::string how = end.way == ProcessEnd::Way::Crashed
                                    ? "orfpc was ended by a signal"
                                    : "orfpc ended with exit code " + std::to_string(end.exitCode);
        m_listener.show({Kind::Error, how + ": " + source + " was not compiled; no program was started."});
        // A traced script error makes a more useful status than the bare exit code.
        m_listener.status(m_firstScriptError
                              ? "Build failed: script line " + std::to_string(m_firstScriptError->scriptLine) + ": " +
                                    m_firstScriptError->text
                              : "Build failed: " + how + " for " + source);
        setStage(BuildStage::Idle);
        return;
    }
    const BuildPlan& plan = m_job->plan;
    m_listener.show({Kind::Note, "Wrote " + plan.program.string()});
    m_listener.show({Kind::Note, "Running " + plan.program.string() + " in " + plan.runFolder.string()});
    m_listener.status(plan.program.filename().string() + " built and running");
    // The stage changes before the start, so processName names the program and its output is
    // counted afresh.
    setStage(BuildStage::Running);
    m_runner.start(runCommand(plan), plan.runFolder);
}

void BuildSession::programEnded(ProcessEnd end)
{
    const std::string name = processName();
    const bool crashed = end.way == ProcessEnd::Way::Crashed;
    const std::string text =
        crashed ? name + " was ended by a signal" : name + " ended with exit code " + std::to_string(end.exitCode);
    // Done is used only for a normal exit with code 0.
    m_listener.show({crashed || end.exitCode != 0 ? Kind::Error : Kind::Done, text});
    m_listener.status(text);
    setStage(BuildStage::Idle);
}

std::string BuildSession::processName() const
{
    // Empty before any job; every stage other than Running, Idle included, names orfpc.
    if (!m_job) return {};
    return m_stage == BuildStage::Running ? m_job->plan.program.filename().string() : std::string("orfpc");
}

}  // namespace orvex::ide::build
