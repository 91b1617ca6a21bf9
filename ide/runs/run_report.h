// What a run of a script, or a generation from it, tells its author: the
// first error with its place in the script, or that the run was stopped
// where it stood; the text the status line shows for it, and the part of a
// line the editor underlines.
#pragma once

#include "ide/ide_script_host.h"

#include <chrono>
#include <string>

namespace orvex::ide {

struct RunReport {
    enum class Kind {
        Clean,    ///< nothing to say: the run went to its end without an error
        Error,    ///< the first error of the run
        Stopped,  ///< the time bound ended a run that would have gone on
    };
    /// Who made the report: a generation's clean report does not take back
    /// what an animation's run found, which reads the script otherwise.
    enum class Origin { Run, Generation };

    Kind kind = Kind::Clean;
    Origin origin = Origin::Run;
    int line = 0;    ///< from 1; 0 when the report has no place
    int column = 0;  ///< from 1; 0 for the line as a whole
    /// The interpreter's or the translator's own message, or the reason a
    /// run stopped.
    std::string message;

    friend bool operator==(const RunReport&, const RunReport&) = default;
};

/// The report of a window's run, which had `bound` to go on.
RunReport reportOfRun(const ScriptRun& run, std::chrono::milliseconds bound);
/// The report of a generation that stopped at a place (line 0: a fault not
/// of the script, such as a file that could not be written, and then a
/// clean report as far as the script goes).
RunReport reportOfGeneration(int line, int column, const std::string& message);

/// Whether `next` takes the place of the report an editor shows: always,
/// but for a generation's clean report over a run's, whose reader found what
/// the generator does not look at (a missing object file).
bool replaces(const RunReport& shown, const RunReport& next);

/// "line 3, column 5: Can not load ocat.3d2", "line 2: stopped after
/// 2000 ms: the program would go on"; empty for a clean report.
std::string statusText(const RunReport& report);

/// The characters of a line to underline at a reported column (from 1):
/// the word that starts there (up to a blank or a comma), one character at
/// least; a column behind the end of the line, where an operand or a comma
/// was missing, marks the line's last character. Nothing for column 0 or
/// an empty line.
struct TextSpan {
    int start = 0;  ///< from 0
    int length = 0;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};
TextSpan markedSpan(const std::string& lineText, int column);

}  // namespace orvex::ide
