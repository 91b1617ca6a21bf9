// What the interpreter needs from the program that runs a script: the lines,
// the colour and pen operations, clearing, painting, error reports and the end
// of the run. The animator and the IDE are hosts; tests record.
#pragma once

#include "orvex/project3.h"
#include "platform/dos/dos_file.h"

#include <optional>
#include <string>

namespace orvex {
class baseObject;
}

namespace orvex::macro {

/// The errors a script can run into.
enum class ScriptErrorKind {
    InvalidObjectReference,  ///< no usable object in the current slot
    CanNotLoad,              ///< an object file could not be read
    BadAxis,                 ///< an axis operand other than X, Y, Z
    UnmatchedLoop,           ///< "<" with no open loop
    ExpectedCharacter,       ///< a comma of G missing
};

/// An error and the place where the reader stood when it found it: the
/// command letter for a slot check or an unmatched "<", the axis character,
/// the first character of the file name that could not be loaded, the child
/// number of a child that is not there, and the place where a comma should
/// have stood. The column may lie just behind the end of the line, where an
/// operand was missing.
struct ScriptError {
    ScriptErrorKind kind;
    int lineNumber;       ///< the line in which the error was found, from 1
    std::string message;  ///< the message text users see
    int column = 0;       ///< the reading position in that line, from 1

    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

/// What the host wants after an error it may tolerate (a bad axis, an
/// unmatched "<"). The other errors end the run whatever the host answers.
enum class ErrorResponse { EndRun, Continue };

enum class RunEnd {
    Completed,  ///< reading passed the end of the last line
    Error,      ///< an error ended the run
    Stopped,    ///< the host asked to stop
};

struct RunOutcome {
    RunEnd end = RunEnd::Completed;
    std::optional<ScriptError> error;  ///< the error that ended the run
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    virtual int numLines() = 0;
    /// Line n, from 1 to numLines(). Lines beyond 255 characters are cut.
    virtual std::string getLine(int lineNumber) = 0;

    /// "#": a colour number 0 to 255.
    virtual void setColor(int colour) = 0;
    /// "W": the foreground (highest colour, or the black pen).
    virtual void setForeground() = 0;
    /// "B": the background (colour 0, or the white pen).
    virtual void setBackground() = 0;
    /// "C": clears the drawing surface, where the host has one to clear.
    virtual void clearScreen() = 0;
    /// "P": paints a loaded object in the current colour.
    virtual void paintObject(baseObject& object) = 0;
    /// "l" / "L": opens the object file the script names (its default
    /// extension added) for reading; 0 or the I/O result code. The host says
    /// where a script's objects are, as it says where its lines are; the
    /// default looks the name up in the current folder, where the animator's
    /// scripts find theirs.
    virtual dos::IoResult openObjectFile(const std::string& name, dos::DosFile& file) { return file.openRead(name); }

    /// Hears about every error; never ends the program itself.
    virtual ErrorResponse reportError(const ScriptError& error) = 0;
    /// Called once when the run has ended, however it ended.
    virtual void endOfRun(const RunOutcome& outcome) = 0;

    /// The viewport of the surface the host paints on: "O" switches its
    /// perspective and loaded objects take its highest colour. The default is
    /// the process-wide viewport; a host that paints on a canvas with a
    /// viewport of its own returns the canvas's, so that its runs leave other
    /// windows alone.
    virtual Viewport& viewport() { return projectionSettings(); }

    /// Polled while the script runs; true ends the run promptly (a closed
    /// window, an interrupt). Hosts keep it cheap.
    virtual bool stopRequested() { return false; }
};

}  // namespace orvex::macro
