// The animator orn: its command line, its messages, and the DOS host that
// plays a script on the graphics screen.
#pragma once

#include "cli/command_line.h"
#include "macro/script_host.h"
#include "platform/screen/program_stop.h"

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::screen {
class GraphicsScreen;
}

namespace orvex::animator {

/// The animator reads at most this many lines of a script.
inline constexpr std::size_t kMaxScriptLines = 100;

/// The usage text, ten lines.
const std::string& usageText();

/// orn's command line: H shows the usage text, any other letter is a
/// parameter error, one script name. Option-file lines cut at 255 characters
/// are told to onCutLine, options of other letters to onUnknownOption and
/// option files that cannot be read to onUnreadableOptionFile, when they
/// are set.
cli::CommandLine
parseArguments(std::span<const std::string> parameters,
               const std::function<void(std::string_view fileName, std::size_t lineNumber)>& onCutLine = {},
               const std::function<void(std::string_view option)>& onUnknownOption = {},
               const std::function<void(const std::string& fileName, int result)>& onUnreadableOptionFile = {});

/// The report of a script error as the console shows it.
std::string errorReport(const macro::ScriptError& error);

/// Plays a script on the process's graphics screen: numbered colours, the
/// highest colour for W, 0 for B, and each paint shown. Errors end the run;
/// a run that completes waits for a key. While it lives, the screen's
/// requests to stop (Ctrl+C, a closed window) come to the host, which ends
/// the run through stopRequested and keeps the exit code for the program.
class DosHost : public macro::ScriptHost {
public:
    /// A stop the screen asked for.
    struct Stop {
        int exitCode;
        std::string message;
    };

    DosHost(std::vector<std::string> lines, screen::GraphicsScreen& screen);
    DosHost(const DosHost&) = delete;
    DosHost& operator=(const DosHost&) = delete;
    ~DosHost() override;

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override;
    void setColor(int colour) override;
    void setForeground() override;
    void setBackground() override;
    void clearScreen() override;
    void paintObject(baseObject& object) override;
    macro::ErrorResponse reportError(const macro::ScriptError& error) override;
    void endOfRun(const macro::RunOutcome& outcome) override;
    bool stopRequested() override;

    /// The stop that ended the run, if one did.
    const std::optional<Stop>& stop() const { return m_stop; }

private:
    void answerStops();
    void passStopsOn();

    std::vector<std::string> m_lines;
    screen::GraphicsScreen& m_screen;
    std::optional<Stop> m_stop;
    screen::StopHandler m_previousHandler;
    bool m_answering = false;
};

/// When the parameters ask for the usage text with --help or --version (and
/// nothing before that ends orn otherwise), writes it to out and returns the
/// exit code; otherwise writes nothing and returns -1. Needs no graphics.
int answerHelpRequest(std::span<const std::string> parameters, std::ostream& out);

/// Everything orn does once graphics have started: the command line, the
/// script file, the run, the key wait, and the messages written to out after
/// graphics mode has been left. A warning for each line of the script or an
/// option file cut at 255 characters goes to warnings as the line is read;
/// a script error's place (file, line, column, the line and a caret), an
/// unknown option's name and the system's reason why the script cannot be
/// opened follow their reports there.
/// Returns the exit code.
int runAnimator(std::span<const std::string> parameters, std::ostream& out, std::ostream& warnings);

}  // namespace orvex::animator
