// Compiling the commands of a script line: the interpreter's operand rules
// (operand search, axis letters, words, the commas of G) applied to one line
// of text. A command whose first operand is not on its own line is left to
// the interpreter's text reader, which crosses lines.
#include "macro/compiled_script.h"

#include "macro/scanner.h"
#include "orvex/hdr3d.h"
#include "orvex/whole_numbers.h"

#include <cmath>

namespace orvex::macro {

namespace {

using Kind = CompiledCommand::Kind;

int lengthOf(const std::string& line) { return static_cast<int>(line.size()); }

// The operand search within the line: the first non-blank character behind
// the command letter, or 0 when the line ends, or a "\" ends it, first.
int operandOnLine(const std::string& line, int position)
{
    // Positions are 1-based, so character p is line[p - 1]: for "G  1,2" with G at 1, the search
    // passes the two blanks and answers 4.
    for (int p = position + 1; p <= lengthOf(line); ++p) {
        const char c = line[static_cast<std::size_t>(p - 1)];
        if (c == '\\') return 0;
        if (c != ' ') return p;
    }
    return 0;
}

// word -> characters up to a blank, "\" or the end of the line; a "\" moves
// the position past the end, so that reading goes on with the next line.
std::string wordAt(const std::string& line, int& position)
{
    // The word starts at the current position; in "L cube.3d2 P" from position 3 it is "cube.3d2",
    // and the position stops on the blank at 11.
    const int start = position;
    while (position <= lengthOf(line) && charAt(line, position) != ' ' && charAt(line, position) != '\\') ++position;
    std::string word = line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
    if (charAt(line, position) == '\\') position = lengthOf(line) + 1;
    return word;
}

Kind kindOf(char c)
{
    // Letters handled case by case are matched exactly first; M changes a child while m
    // transforms.
    switch (c) {
    case '#':
        return Kind::Colour;
    case '>':
        return Kind::OpenLoop;
    case '<':
        return Kind::CloseLoop;
    case 'l':
    case 'L':
        return Kind::Load;
    case 'M':
    case 'R':
    case 'S':
        return Kind::ChangeChild;
    case 'm':
    case 'r':
    case 's':
        return Kind::Transform;
    default:
        break;
    }
    // Clearing bit 0x20 folds ASCII lower case onto upper case, so b and B are both Background;
    // anything unmatched is left to the interpreter's text reading.
    switch (c & ~0x20) {
    case 'B':
        return Kind::Background;
    case 'W':
        return Kind::Foreground;
    case 'C':
        return Kind::Clear;
    case 'E':
        return Kind::SelectSlot;
    case 'G':
        return Kind::GoTo;
    case 'O':
        return Kind::Perspective;
    case 'P':
        return Kind::Paint;
    case 'V':
        return Kind::Expression;
    case 'Z':
        return Kind::ToOrigin;
    default:
        return Kind::ByText;
    }
}

// "G" expression "," expression "," expression, from the first operand on.
void compileGoTo(CompiledCommand& command, const std::string& line, int position)
{
    // compile() leaves the position on a comma that directly follows its expression, so the comma
    // check below finds it there.
    for (int index = 0; index < 3; ++index) {
        if (index > 0) {
            const int last = position;
            skipBlanks(line, position);
            if (charAt(line, position) != ',') {
                command.commaMissing = true;
                // The missing comma's column is where skipping blanks stopped, or one past the
                // value's last position when no blank was skipped.
                command.column = position == last ? last + 1 : position;
                return;
            }
            ++position;
            skipBlanks(line, position);
        }
        command.values[static_cast<std::size_t>(index)] = CompiledExpression::compile(line, position);
        // valueCount counts only completed values, so a missing comma reports how many came before
        // it; end then keeps the letter's position.
        command.valueCount = index + 1;
    }
    command.end = position;
}

}  // namespace



CompiledCommand compileCommand(const std::string& line, int position)
{
    CompiledCommand command;
    command.letter = charAt(line, position);
    command.kind = kindOf(command.letter);
    command.end = position;
    // These kinds look for their first operand behind the letter within the line only; when none
    // is there, the command becomes ByText so the interpreter's text reader can cross lines.
    const bool searchesOperand = command.kind == Kind::Colour || command.kind == Kind::SelectSlot ||
                                 command.kind == Kind::GoTo || command.kind == Kind::Load ||
                                 command.kind == Kind::ChangeChild || command.kind == Kind::Perspective ||
                                 command.kind == Kind::Transform;
    const int operand = searchesOperand ? operandOnLine(line, position) : 0;
    if (searchesOperand && operand == 0) {
        command.kind = Kind::ByText;
        return command;
    }
    int p = operand;
    switch (command.kind) {
    case Kind::Colour:
        command.values[0] = CompiledExpression::compile(line, p);
        command.end = p;
        break;
    case Kind::OpenLoop:
        // The loop count is read straight after the letter, without the operand search.
        p = position + 1;
        command.values[0] = CompiledExpression::compile(line, p);
        command.end = p;
        break;
    case Kind::Expression:
        // V starts compiling on the letter itself, so expression() sees V1=... as an assignment.
        p = position;
        command.values[0] = CompiledExpression::compile(line, p);
        command.end = p;
        break;
    case Kind::SelectSlot:
        command.slot = low16(std::round(decimalWordValue(wordAt(line, p))));
        command.end = p;
        break;
    case Kind::GoTo:
        compileGoTo(command, line, p);
        break;
    case Kind::Load:
        command.column = p;
        command.name = wordAt(line, p);
        // The letter's case picks the default extension: "3d2" for l, "3ds" for L.
        defaultExtension(command.name, command.letter == 'l' ? "3d2" : "3ds");
        command.end = p;
        break;
    case Kind::ChangeChild:
        command.column = p;
        command.values[0] = CompiledExpression::compile(line, p);
        skipBlanks(line, p);
        // The axis is whatever character follows the child's expression and blanks, unchecked; the
        // second expression starts right after it.
        command.axis = charAt(line, p);
        command.axisColumn = p++;
        command.values[1] = CompiledExpression::compile(line, p);
        command.end = p;
        break;
    case Kind::Transform:
        command.axis = charAt(line, p);
        command.axisColumn = p++;
        command.values[0] = CompiledExpression::compile(line, p);
        command.end = p;
        break;
    case Kind::Perspective:
        command.axis = charAt(line, p);
        command.end = p;
        break;
    default:
        break;
    }
    return command;
}

void CompiledLine::reset(const std::string& text)
{
    m_text = text;
    m_valid = true;
    const int length = lengthOf(text);
    // Built backwards, each position holds itself when active and otherwise the entry of the next
    // position; position length + 1 holds itself as the end marker. For "a B\" this gives 3, 3, 3,
    // 4, 5 at positions 1 to 5.
    m_nextActive.assign(static_cast<std::size_t>(length) + 2, 0);
    m_nextActive[static_cast<std::size_t>(length) + 1] = static_cast<std::uint16_t>(length + 1);
    for (int p = length; p >= 1; --p) {
        const char c = text[static_cast<std::size_t>(p - 1)];
        const bool active = c == '\\' || isCommandLetter(c);
        m_nextActive[static_cast<std::size_t>(p)] = active ? static_cast<std::uint16_t>(p) : m_nextActive[static_cast<std::size_t>(p) + 1];
    }
    // Every index is cleared because the old commands refer to positions of the old text.
    m_commandIndex.assign(static_cast<std::size_t>(length) + 1, -1);
    m_commands.clear();
}

const CompiledCommand& CompiledLine::compile(int position)
{
    // The index is taken before push_back, so it is the new command's slot; push_back may move the
    // vector, so a reference returned earlier lasts only until the next compile on this line.
    m_commandIndex[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(m_commands.size());
    m_commands.push_back(compileCommand(m_text, position));
    return m_commands.back();
}

}  // namespace orvex::macro
