// Script lines compiled once: each command a line holds, read from the text
// the first time the interpreter reaches it, with its operands parsed, its
// expressions compiled and the reading position it leaves behind. Later
// passes over the line run the commands without reading the text again.
#pragma once

#include "macro/compiled_expression.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::macro {

/// One command at one position of a line, as far as the text decides it.
/// What depends on the run (slots, open loops, the host's answers) is left
/// to the interpreter, which executes the command exactly as it reads it
/// from the text.
struct CompiledCommand {
    enum class Kind : std::uint8_t {
        ByText,       ///< its first operand is on a later line: the interpreter reads the text
        Colour,       ///< "#": values[0]
        OpenLoop,     ///< ">": values[0], the count
        CloseLoop,    ///< "<"
        Background,   ///< "B"
        Foreground,   ///< "W"
        Clear,        ///< "C"
        SelectSlot,   ///< "E": slot
        GoTo,         ///< "G": valueCount values, then the goto, or a missing comma at column
        Load,         ///< "l", "L": name (its extension added), its first character at column
        ChangeChild,  ///< "M", "R", "S": values[0] the child (at column), axis, values[1]
        Perspective,  ///< "O": the switch character in axis
        Paint,        ///< "P"
        Expression,   ///< "V": values[0]
        ToOrigin,     ///< "Z"
        Transform,    ///< "m", "r", "s": axis, values[0]
    };

    Kind kind = Kind::ByText;
    char letter = ' ';          ///< the command letter as written
    int end = 0;                ///< the reading position the command leaves, on this line
    int valueCount = 0;         ///< G: the values read before the goto or the missing comma
    bool commaMissing = false;  ///< G: a comma was not where it belongs
    int column = 0;             ///< G: the missing comma; l, L: the name; M, R, S: the child
    char axis = ' ';            ///< the axis character (O: the switch character), unchecked
    int axisColumn = 0;
    std::int16_t slot = 0;      ///< E
    std::string name;           ///< l, L
    std::array<CompiledExpression, 3> values{};
};

/// The characters the interpreter executes as commands, by their code.
inline constexpr std::array<bool, 256> kCommandLetters = [] {
    std::array<bool, 256> letters{};
    for (const char c : std::string_view("#<>BbCcEeGgLlMmOoPpRrSsVvWwZz")) letters[static_cast<unsigned char>(c)] = true;
    return letters;
}();

/// True for the characters the interpreter executes as commands.
inline bool isCommandLetter(char c) { return kCommandLetters[static_cast<unsigned char>(c)]; }

/// Compiles the command whose letter stands at the position of the line.
CompiledCommand compileCommand(const std::string& line, int position);

/// One line: its text, where its commands and line ends stand, and the
/// commands compiled so far.
class CompiledLine {
public:
    /// Takes a new text and forgets what was compiled from the old one.
    void reset(const std::string& text);
    const std::string& text() const { return m_text; }
    bool holds(const std::string& text) const { return m_valid && m_text == text; }

    /// The first position from the given one (1 to the line's length) on
    /// which a command letter or "\" stands; past the end when none does.
    int nextActive(int position) const { return m_nextActive[static_cast<std::size_t>(position)]; }

    /// The command at the position, compiled on first use.
    const CompiledCommand& command(int position)
    {
        const std::int16_t index = m_commandIndex[static_cast<std::size_t>(position)];
        return index >= 0 ? m_commands[static_cast<std::size_t>(index)] : compile(position);
    }

private:
    const CompiledCommand& compile(int position);

    std::string m_text;
    bool m_valid = false;
    std::vector<std::uint16_t> m_nextActive;  // indexed by position, 1 to length + 1
    std::vector<std::int16_t> m_commandIndex;  // indexed by position; -1 before the first use
    std::vector<CompiledCommand> m_commands;
};

/// The compiled lines of a script. A host that runs the same script again
/// and again keeps one and hands it to every run: a line is compiled again
/// only when its text is no longer the text it was compiled from.
class CompiledScript {
public:
    /// Makes room for a script of so many lines.
    void resize(int lineCount) { m_lines.resize(static_cast<std::size_t>(std::max(lineCount, 0))); }
    /// Line n (from 1) as compiled from this text.
    CompiledLine& line(int lineNumber, const std::string& text)
    {
        CompiledLine& line = m_lines[static_cast<std::size_t>(lineNumber - 1)];
        if (!line.holds(text)) line.reset(text);
        return line;
    }

private:
    std::vector<CompiledLine> m_lines;
};

}  // namespace orvex::macro
