// Build and Run as a sequence of steps, without widgets: the program written
// from the script, orfpc run on it, the program started when it compiled.
// Processes are started and stopped through a runner the IDE gives (one
// process at a time); what a user is to see goes to a listener as lines for
// the messages pane and texts for the status line.
#pragma once

#include "ide/build/build_plan.h"
#include "ide/build/program_lines.h"
#include "translator/generator_state.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::ide::build {

/// One line of the messages pane.
struct PaneLine {
    enum class Kind {
        Note,     // what the build does and the files it writes
        Output,   // a line the compiler or the program wrote
        Warning,  // a place of the script the program may not do as orn does
        Error,    // why the build stopped
        Done,     // the end of a build that got as far as its program
    };
    Kind kind = Kind::Note;
    std::string text;
    /// The script place a click on the line goes to (from 1); line 0 for none.
    int scriptLine = 0;
    int scriptColumn = 0;
    friend bool operator==(const PaneLine&, const PaneLine&) = default;
};

enum class BuildStage { Idle, Compiling, Running };

/// How a process ended.
struct ProcessEnd {
    enum class Way { Exited, Crashed };
    Way way = Way::Exited;
    int exitCode = 0;
};

/// Starts and stops the processes of a build, one at a time. What a started
/// process writes and how it ends go back to the session.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    /// Starts command[0] with the rest as its arguments, in the folder.
    virtual void start(const std::vector<std::string>& command, const std::filesystem::path& folder) = 0;
    /// Ends the process started last, with the processes it started; nothing
    /// more about it reaches the session.
    virtual void stop() = 0;
};

/// Where the session's words go.
class BuildListener {
public:
    virtual ~BuildListener() = default;
    virtual void show(const PaneLine& line) = 0;
    virtual void status(const std::string& text) = 0;
    virtual void stageChanged(BuildStage stage) = 0;
};

/// What a build needs once its program is written.
struct BuildJob {
    BuildPlan plan;
    std::filesystem::path orfpc;
    ScriptLineMap lines;
};

/// What the IDE hands a build.
struct BuildRequest {
    /// The editor's script as it is now, in the bytes its file would hold.
    std::string scriptText;
    /// The editor's file as an absolute name; empty for an unnamed editor.
    std::filesystem::path scriptFile;
    /// Where object files are read and an unnamed script's program goes.
    std::filesystem::path ideFolder;
    /// Where orfpc is looked for first (the IDE's own program's folder), then
    /// the folders of searchPath.
    std::filesystem::path programFolder;
    std::string searchPath;
    translator::Flavour flavour = translator::Flavour::Dos;
    translator::CalendarDate date;
};

/// The first steps of a build, done at once: the plan, orfpc looked up, the
/// program generated and written. The lines tell each step, the generator's
/// warnings and any error with its script place.
struct PreparedBuild {
    std::vector<PaneLine> lines;
    /// Nothing when the build stopped before compiling.
    std::optional<BuildJob> job;
    /// The status line's text when the build stopped here.
    std::string status;
};

/// Writes the program through a temporary file renamed over it, so that a
/// failed build leaves an earlier program as it was. Nothing is written
/// when orfpc is missing or the generator refuses the script.
PreparedBuild prepareBuild(const BuildRequest& request);

/// Compiling and running, driven by the runner's reports.
class BuildSession {
public:
    /// Output beyond this many lines of one process is not shown.
    static constexpr int kMaxShownLines = 5000;
    /// A longer line is shown in pieces of this many bytes.
    static constexpr std::size_t kMaxLineLength = 4096;

    BuildSession(ProcessRunner& runner, BuildListener& listener);

    /// Compiles the job's program and runs it when it compiles; a build or
    /// program still going is stopped first.
    void start(BuildJob job);
    /// Stops what is going, saying so; nothing when all is still.
    void stop();

    /// The runner's reports about the process it runs.
    void output(std::string_view bytes);
    void finished(ProcessEnd end);
    void failedToStart(std::string_view reason);

    BuildStage stage() const { return m_stage; }
    /// The job of the build going or done last; null before the first.
    const BuildJob* job() const { return m_job ? &*m_job : nullptr; }

private:
    void setStage(BuildStage stage);
    void showProcessLine(std::string line);
    void flushPartialLine();
    void compileEnded(ProcessEnd end);
    void programEnded(ProcessEnd end);
    std::string processName() const;

    ProcessRunner& m_runner;
    BuildListener& m_listener;
    std::optional<BuildJob> m_job;
    BuildStage m_stage = BuildStage::Idle;
    std::string m_partialLine;
    int m_shownLines = 0;
    /// The first compile error traced to the script: its line and text.
    std::optional<PaneLine> m_firstScriptError;
};

}  // namespace orvex::ide::build
