// Translates a script's commands, line by line and character by character,
// into the Pascal statements of the generated program's body.
#pragma once

#include "generator_state.h"
#include "line_source.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::translator {

/// How a translation ended.
enum class ScriptStatus {
    Complete,
    UnrecognizedCommand,  ///< a character no command starts with
    MissingCharacter,     ///< the "," of G or the "=" of V is missing
};

/// Where the program written differs from what orn plays: a warning when the
/// program will not compile or will compute otherwise, a note for what every
/// program of a kind does (a loop's count). The place is as for errors.
struct ScriptWarning {
    enum class Kind { Warning, Note };
    Kind kind = Kind::Warning;
    int line = 0;
    int column = 0;
    std::string lineText;
    std::string message;
};

/// The end of a translation. On an error the output holds every line written
/// before it; message is the text the user is shown, line and column (from
/// 1) say where in the script the reader stood when it stopped: on the
/// character no command starts with, or where the missing character belongs.
/// lineText is that line as read (at most 255 characters).
struct ScriptOutcome {
    ScriptStatus status = ScriptStatus::Complete;
    std::string message;
    int line = 0;
    int column = 0;
    std::string lineText;
    /// In script order, at most one for a place; the program is written the
    /// same with them or without.
    std::vector<ScriptWarning> warnings;

    bool ok() const { return status == ScriptStatus::Complete; }
};

/// Writes the body for every line of lines: resets indent, loopDepth and
/// currentElement, then translates command after command until the lines
/// end or a command cannot be translated.
ScriptOutcome translateScript(GeneratorState& state, LineSource& lines, std::ostream& out);

/// Head, body and tail of one program. After an error the tail is missing,
/// as the output then stops where the script could not be read.
ScriptOutcome generateProgram(GeneratorState& state, LineSource& lines, std::ostream& out);

/// The characters of line from the position up to, not including, the first
/// blank or backslash; the position is left on that character.
std::string readOperandWord(std::string_view line, int& position);

/// readOperandWord converted as a decimal real (optional sign, digits,
/// decimal point, exponent with optional sign); 0 when it does not convert.
double readOperandNumber(std::string_view line, int& position);

}  // namespace orvex::translator
