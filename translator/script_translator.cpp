// Body translation. Unlike the interpreter, the translator reads a command's
// letter and word operands (axis, element, file name, perspective switch,
// variable digit) directly behind the command letter, with no blanks between;
// the IDE's insertion dialogs write commands in this compact form.
#include "script_translator.h"
#include "orvex/whole_numbers.h"

#include "expression_check.h"
#include "expression_translator.h"
#include "macro/scanner.h"
#include "program_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvex::translator {
namespace {

// Lines are cut to the scanner's line limit, so characters beyond it are never read and every
// reported line text stays within it.
constexpr auto kMaxLineLength = static_cast<std::size_t>(macro::kMaxLineLength);
// The indent grows by one tab for each open loop but stops at this length; closeLoop still shrinks
// it by the loop depth.
constexpr std::size_t kMaxIndent = 255;


// The inside of a Pascal string literal for text. An apostrophe is written as
// two. "}" and "*" leave the literal as character codes (#125, #42) joined to
// it: an axis letter or variable character "{" or "*" copied from the script
// may have opened a comment before the literal, and a closing "}" or "*)"
// inside the name would end that comment and make the rest of the name code.
std::string pascalQuoted(std::string_view text)
{
    // Each character is appended first and an apostrophe is then doubled, so "it's" becomes
    // "it''s". A "}" in "a}b" becomes 'a'#125'b' once the caller wraps the result in apostrophes:
    // the literal closes, the character code joins it, and the literal reopens.
    std::string quoted;
    for (char c : text) {
        if (c == '}')
            quoted += "'#125'";
        else if (c == '*')
            quoted += "'#42'";
        else
            quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted;
}

// All handlers share one cursor: m_line and the 1-based m_position. Each handler advances
// m_position past its operands and returns false only after fail has recorded the error. Program
// text goes to m_out through emit, and warnings collect in m_outcome.
class ScriptTranslation {
public:
    ScriptTranslation(GeneratorState& state, std::ostream& out) : m_state(state), m_out(out) {}

    // Resets the body state before the first line, so a GeneratorState left over from an earlier
    // translation does not carry its indent, loop depth or element into this one.
    ScriptOutcome run(LineSource& lines)
    {
        m_state.indent = "\t";
        m_state.loopDepth = 0;
        m_state.currentElement = 0;
        std::string text;
        int lineNumber = 0;
        while (lines.nextLine(text)) {
            // A script has no line limit; the count stops rather than overflows.
            if (lineNumber < std::numeric_limits<int>::max()) ++lineNumber;
            // The blank and backslash appended here give readOperandWord a stopping character
            // behind an operand at the line end. Both dispatch to skip. A line that already fills
            // the limit loses them again in the resize below.
            m_line = text.substr(0, kMaxLineLength) + " \\";
            if (m_line.size() > kMaxLineLength) m_line.resize(kMaxLineLength);
            m_position = 1;
            m_lineNumber = lineNumber;
            // The line as read, without the appended characters; warning places are built from it.
            m_text = text.substr(0, kMaxLineLength);
            m_commentColumn = 0;
            m_commentWarned = false;
            // Columns run from 1 and include the appended characters. Each pass reads one command
            // letter and hands the rest of the command to its handler.
            while (m_position <= static_cast<int>(m_line.size())) {
                const char command = m_line[static_cast<std::size_t>(m_position - 1)];
                m_commandColumn = m_position;
                // The position is advanced before noteComment and dispatch run, so each handler
                // starts on the character directly behind its command letter.
                ++m_position;
                noteComment(command);
                if (!dispatch(command)) {
                    m_outcome.line = lineNumber;
                    m_outcome.lineText = text.substr(0, kMaxLineLength);
                    // The blank and "\\" put behind the line are no place of the script.
                    m_outcome.column = std::min(m_outcome.column, static_cast<int>(m_outcome.lineText.size()) + 1);
                    return m_outcome;
                }
            }
        }
        // Each loop left open leaves a "begin" without its "end".
        for (const Place& open : m_openLoops)
            warnAt(open, "this loop is never closed: the program will not compile (orn ends it with the script)");
        return m_outcome;
    }

private:
    // A place in the script for a warning: line number, 1-based column and the line text shown
    // with it.
    struct Place {
        int line;
        int column;
        std::string lineText;
    };

    Place here(int column) const
    {
        // Clamps the column to one past the text. With the text "m" and column 3, which lies in
        // the appended characters, the column becomes 2.
        return {m_lineNumber, std::min(column, static_cast<int>(m_text.size()) + 1), m_text};
    }

    void warnAt(const Place& place, std::string message, ScriptWarning::Kind kind = ScriptWarning::Kind::Warning)
    {
        // Skips a second warning of the same kind at the same line and column, which keeps the
        // header's rule of at most one warning for each place. A note and a warning at one place
        // are both kept.
        for (const ScriptWarning& given : m_outcome.warnings) {
            if (given.line == place.line && given.column == place.column && given.kind == kind) return;
        }
        m_outcome.warnings.push_back({kind, place.line, place.column, place.lineText, std::move(message)});
    }

    void warn(int column, std::string message) { warnAt(here(column), std::move(message)); }

    // Text behind a "\\" of the script is translated, where orn reads none of
    // it; the first command translated there is told, once a line.
    void noteComment(char command)
    {
        // Only a backslash inside the text as read counts as a comment start. The appended one
        // sits at column size + 2, so it is excluded. Only the first backslash on a line is
        // recorded.
        if (command == '\\' && m_commandColumn <= static_cast<int>(m_text.size())) {
            if (m_commentColumn == 0) m_commentColumn = m_commandColumn;
            return;
        }
        // After a backslash, blanks, dots and backslashes are passed over, as are characters that
        // start no command, since those stop translation with their own error.
        if (m_commentColumn == 0 || m_commentWarned || command == ' ' || command == '.' || command == '\\') return;
        if (commandTable()[static_cast<unsigned char>(command)] == nullptr) return;
        m_commentWarned = true;
        warn(m_commandColumn, std::string("text behind the \\ in column ") + std::to_string(m_commentColumn) +
                                  " is translated, but orn does not read it");
    }

    // Object commands write obj[n]: a constant index outside 1 to 9 does not
    // compile. Told at the first use after each E (or before any E).
    void checkObject()
    {
        // Object numbers 1 to 9 pass silently. selectElement clears m_objectWarned, so each E
        // allows one new warning.
        if (m_objectWarned || (m_state.currentElement >= 1 && m_state.currentElement <= 9)) return;
        m_objectWarned = true;
        if (!m_objectSelected)
            warn(m_commandColumn, "no object is selected yet (E1 to E9 comes first): the program will not compile");
        else
            warn(m_commandColumn, "object number " + element() + " is outside 1 to 9: the program will not compile");
    }

    // The axis letter is copied into the program as a name.
    void checkAxis(char axis, int column)
    {
        switch (axis) {
        case 'x': case 'X': case 'y': case 'Y': case 'z': case 'Z':
            return;
        default:
            warn(column, std::string("the axis must be x, y or z, directly behind the command letter: the program will "
                                     "not compile"));
        }
    }

    // The expression at the position, as the compiler will see it; its
    // findings are told at their places.
    ExpressionCheck checked()
    {
        // checkExpression works on a copy of the position, so the cursor does not move;
        // expression() afterwards translates the same text.
        int position = m_position;
        ExpressionCheck check = checkExpression(m_line, position);
        for (const ExpressionFinding& finding : check.findings) warn(finding.position, finding.message);
        return check;
    }

    // The column where the expression starts after blanks, used as the place for warnings about
    // its value.
    int expressionColumn() const
    {
        int position = m_position;
        macro::skipBlanks(m_line, position);
        return position;
    }

    // trunc() of a constant beyond 64 bits does not compile.
    void checkTruncated(const ExpressionCheck& check, int column)
    {
        // The limit is the largest signed 64-bit value. Only constants that the check could
        // evaluate are compared with it.
        constexpr long double kLimit = 9223372036854775807.0L;
        if (check.constant && std::isfinite(check.value) && std::fabs(check.value) > kLimit)
            warn(column, "this value is too large for a whole number in Pascal: the program will not compile");
    }

    // A constant for a Pascal integer (-32768 to 32767).
    void checkInteger(const ExpressionCheck& check, int column, const char* what)
    {
        // The value is truncated before the range test: 32767.9 passes as 32767, while 32768
        // warns.
        if (check.constant && std::isfinite(check.value) &&
            (std::trunc(check.value) < -32768 || std::trunc(check.value) > 32767))
            warn(column, std::string(what) + " is outside -32768 to 32767: the program will not compile");
    }

    using Command = bool (ScriptTranslation::*)();
    struct CommandEntry {
        std::string_view letters;
        Command command;
    };

    // The table is built once, on first use. Bytes that no entry lists stay null, and dispatch
    // reports those as unrecognized. Characters are cast to unsigned char so that bytes above 127
    // index 128 to 255.
    static const std::array<Command, 256>& commandTable()
    {
        // clang-format off
        static constexpr CommandEntry kCommands[] = {
            {" .\\", &ScriptTranslation::skip},
            {"Ee", &ScriptTranslation::selectElement},
            {"l", &ScriptTranslation::loadSimple},
            {"L", &ScriptTranslation::loadComplex},
            {"m", &ScriptTranslation::move},
            {"r", &ScriptTranslation::rotate},
            {"s", &ScriptTranslation::scale},
            {"M", &ScriptTranslation::moveChild},
            {"R", &ScriptTranslation::rotateChild},
            {"S", &ScriptTranslation::scaleChild},
            {"Gg", &ScriptTranslation::gotoPosition},
            {"Zz", &ScriptTranslation::gotoOrigin},
            {"Pp", &ScriptTranslation::paint},
            {"Oo", &ScriptTranslation::perspective},
            {"Ww", &ScriptTranslation::foreground},
            {"Bb", &ScriptTranslation::background},
            {"#", &ScriptTranslation::colour},
            {"Vv", &ScriptTranslation::assign},
            {">", &ScriptTranslation::openLoop},
            {"<", &ScriptTranslation::closeLoop},
        };
        // clang-format on
        static const std::array<Command, 256> table = [] {
            // Value-initialization fills every slot with a null member pointer before the entries
            // are laid over it.
            std::array<Command, 256> byCharacter{};
            for (const CommandEntry& entry : kCommands) {
                for (char letter : entry.letters) byCharacter[static_cast<unsigned char>(letter)] = entry.command;
            }
            return byCharacter;
        }();
        return table;
    }

    bool dispatch(char command)
    {
        const Command handler = commandTable()[static_cast<unsigned char>(command)];
        if (handler == nullptr)
            return fail(ScriptStatus::UnrecognizedCommand,
                        std::string("unrecognized command ") + command + " .. Aborting", m_position - 1);
        return (this->*handler)();
    }

    // Records the status, message and column, and returns false so that a handler can end with
    // return fail(...).
    bool fail(ScriptStatus status, std::string message, int column)
    {
        m_outcome.status = status;
        m_outcome.message = std::move(message);
        m_outcome.column = column;
        return false;
    }

    bool expect(char c)
    {
        if (macro::expectChar(m_line, m_position, c)) return true;
        // The reported column is m_position as left by expectChar, the place where the character
        // was looked for.
        return fail(ScriptStatus::MissingCharacter, macro::expectedCharMessage(c), m_position);
    }

    // Each statement gets the current indent in front of it, and writeLine adds the CRLF line end.
    void emit(std::string_view text) { writeLine(m_out, m_state.indent + std::string(text)); }

    // Uses currentElement as it stands, so obj[0] or obj[12] can be written; checkObject only
    // warns about them.
    std::string element() const { return std::to_string(m_state.currentElement); }
    std::string object() const { return "obj[" + element() + "]"; }
    std::string complexObject() const { return "complexObjPtr(obj[" + element() + "])"; }
    std::string expression() { return translateExpression(m_line, m_position); }
    char takeCharacter() { return macro::charAt(m_line, m_position++); }
    bool windows() const { return m_state.flavour == Flavour::Windows; }

    // Blank, dot and backslash emit nothing and consume no operand.
    bool skip() { return true; }

    bool selectElement()
    {
        // The operand is the word directly behind E: "E2.7" reads "2.7", which is truncated to 2
        // and passed through low16 before it is stored.
        m_state.currentElement = low16(std::trunc(readOperandNumber(m_line, m_position)));
        m_objectSelected = true;
        m_objectWarned = false;
        return true;
    }

    // The extension is appended even to a name that already has one.
    void emitLoad(std::string_view opening)
    {
        // Writes the constructor line, then a call to load whose nonzero result is passed to error
        // with code 1.
        emit(std::string(opening));
        emit("ee := " + object() + "^.load;");
        emit("if (ee <> 0) then");
        emit("\terror(1, ee);");
    }

    bool loadSimple()
    {
        checkObject();
        const std::string name = pascalQuoted(readOperandWord(m_line, m_position));
        // With element 1, "lcube" gives obj[1] := new(obj3dPtr, open('cube.3D2', zeroPoint,
        // maxColor)); followed by the load check.
        emitLoad(object() + " := new(obj3dPtr, open('" + name + ".3D2', zeroPoint, maxColor));");
        return true;
    }

    bool loadComplex()
    {
        checkObject();
        const std::string name = pascalQuoted(readOperandWord(m_line, m_position));
        emitLoad(object() + " := new(complexObjPtr, open('" + name + ".3DS', maxColor));");
        return true;
    }

    // The axis is copied as written; only x, y and z make valid Pascal.
    bool move()
    {
        checkObject();
        // The axis is peeked before takeCharacter, so the warning points at the axis character
        // itself.
        checkAxis(macro::charAt(m_line, m_position), m_position);
        const char axis = takeCharacter();
        checked();
        emit(object() + "^.move(" + axis + ", " + expression() + ");");
        return true;
    }

    bool rotate()
    {
        checkObject();
        checkAxis(macro::charAt(m_line, m_position), m_position);
        const char axis = takeCharacter();
        // rotate wraps its amount in trunc, which is why it alone of m, r and s checks the 64-bit
        // limit.
        checkTruncated(checked(), expressionColumn());
        emit(object() + "^.rotate(" + axis + ", trunc(" + expression() + "));");
        return true;
    }

    bool scale()
    {
        checkObject();
        checkAxis(macro::charAt(m_line, m_position), m_position);
        const char axis = takeCharacter();
        checked();
        emit(object() + "^.scale(" + axis + ", " + expression() + ");");
        return true;
    }

    // Reads operands in the order child number, axis letter, amount, and checks each before
    // translating it. The child number must be a whole constant within the Pascal integer range.
    bool childCommand(std::string_view operation)
    {
        checkObject();
        const int childColumn = expressionColumn();
        const ExpressionCheck childCheck = checked();
        if (!childCheck.whole)
            warn(childColumn, "the child number is no whole number in Pascal: the program will not compile (orn "
                              "rounds it)");
        else
            checkInteger(childCheck, childColumn, "the child number");
        const std::string child = expression();
        checkAxis(macro::charAt(m_line, m_position), m_position);
        const char axis = takeCharacter();
        checked();
        const std::string amount = expression();
        emit(complexObject() + "^." + std::string(operation) + "(" + child + ", " + axis + ", " + amount + ");");
        return true;
    }

    bool moveChild() { return childCommand("moveChild"); }
    bool rotateChild() { return childCommand("rotateChild"); }
    bool scaleChild() { return childCommand("scaleChild"); }

    bool gotoPosition()
    {
        checkObject();
        checkTruncated(checked(), expressionColumn());
        const std::string x = expression();
        // A missing comma is the only error G can report. The statements for x and y are not
        // written yet, so nothing of this command reaches the output.
        if (!expect(',')) return false;
        checkTruncated(checked(), expressionColumn());
        const std::string y = expression();
        if (!expect(',')) return false;
        checkTruncated(checked(), expressionColumn());
        const std::string z = expression();
        emit(object() + "^.goto3DPos(trunc(" + x + "), trunc(" + y + "), trunc(" + z + "));");
        return true;
    }

    bool gotoOrigin()
    {
        checkObject();
        emit(object() + "^.goto3DPos(0, 0, 0);");
        return true;
    }

    bool paint()
    {
        checkObject();
        // The Windows flavour paints into paintDC, the DOS flavour paints without an argument.
        emit(object() + (windows() ? "^.paint(paintDC);" : "^.paint;"));
        return true;
    }

    bool perspective()
    {
        // Any operand converting to 0 resets the perspective, and so does a word that does not
        // convert: "Ox" gives resetPerspective, "O1" gives setPerspective.
        emit(readOperandNumber(m_line, m_position) == 0 ? "resetPerspective;" : "setPerspective;");
        return true;
    }

    // The old pen is selected back before myPen is deleted, since a pen still selected into the
    // device context is not to be deleted, and only then is the stock pen selected.
    void emitStockPen(std::string_view pen)
    {
        emit("selectObject(paintDC, oldPen);");
        emit("deleteObject(myPen);");
        emit("myPen := getStockObject(" + std::string(pen) + ");");
        emit("selectObject(paintDC, myPen);");
    }

    bool foreground()
    {
        if (windows())
            emitStockPen("black_pen");
        else
            emit("setColor(maxColor);");
        return true;
    }

    bool background()
    {
        if (windows())
            emitStockPen("white_pen");
        else
            emit("setColor(0);");
        return true;
    }

    bool colour()
    {
        checkTruncated(checked(), expressionColumn());
        const std::string number = expression();
        // DOS sets the colour number directly. Windows looks up row colorR of colorTemplate and
        // builds a solid pen of width 1 from it.
        if (!windows()) {
            emit("setColor(byte(trunc(" + number + ")));");
            return true;
        }
        emit("selectObject(paintDC, oldPen);");
        emit("deleteObject(myPen);");
        emit("colorR := byte(trunc(" + number + "));");
        emit("colorL := rgb(colorTemplate[colorR, red],");
        emit("              colorTemplate[colorR, green],");
        emit("              colorTemplate[colorR, blue]);");
        emit("myPen := createPen(ps_solid, 1, colorL);");
        emit("selectObject(paintDC, myPen);");
        return true;
    }

    bool assign()
    {
        // The digit must stand directly behind V; blanks are allowed before "=". "V3 = 2" gives v3
        // := 2;. A missing "=" is reported before a bad digit is warned about.
        const int digitColumn = m_position;
        const char digit = takeCharacter();
        macro::skipBlanks(m_line, m_position);
        if (!expect('=')) return false;
        if (digit < '0' || digit > '9')
            warn(digitColumn, "V must be followed directly by a digit: the program will not compile");
        checked();
        emit(std::string("v") + digit + " := " + expression() + ";");
        return true;
    }

    // The counter is picked by depth: i0 for the outermost loop. Depths
    // outside 0 to 9 give characters that are no declared counter.
    bool openLoop()
    {
        // The note about loop counts is given once for each translation, at the first ">".
        if (!m_loopNoted) {
            m_loopNoted = true;
            warnAt(here(m_commandColumn),
                   "a loop runs its body n times in the program, n + 1 times in orn and the IDE (and once for a count "
                   "below 0, where the program runs it never)",
                   ScriptWarning::Kind::Note);
        }
        // At depth 10 the counter character would be '0' + 10, which is ':', so the program would
        // use i: where a counter belongs.
        if (m_state.loopDepth < 0 || m_state.loopDepth >= 10)
            warn(m_commandColumn, "more than 10 loops are open here: the program will not compile (orn passes the "
                                  "eleventh > over)");
        const int countColumn = expressionColumn();
        const ExpressionCheck count = checked();
        checkTruncated(count, countColumn);
        checkInteger(count, countColumn, "the loop count");
        // The loop's place is kept until its "<" arrives, for the unclosed-loop warning at the
        // end.
        m_openLoops.push_back(here(m_commandColumn));
        const char counter = static_cast<char>('0' + m_state.loopDepth);
        emit(std::string("for i") + counter + " := 1 to trunc(" + expression() + ") do begin");
        // The depth grows after the statement is written, so the outermost loop uses i0.
        m_state.loopDepth = static_cast<std::int16_t>(m_state.loopDepth + 1);
        if (m_state.indent.size() < kMaxIndent) m_state.indent += '\t';
        return true;
    }

    bool closeLoop()
    {
        if (m_openLoops.empty())
            warn(m_commandColumn, "this < closes no loop: the program will not compile (orn stops with Unmarched loop "
                                  "encountered)");
        else
            m_openLoops.pop_back();
        // The depth drops even when no loop is open, and can go below 0; openLoop then warns on
        // its negative-depth check.
        m_state.loopDepth = static_cast<std::int16_t>(m_state.loopDepth - 1);
        const int keep = m_state.loopDepth + 1;
        // Cuts the indent to one base tab plus one for each loop still open, never lengthening it.
        // With depth 1 after the decrement it keeps "\t\t". A depth below 0 leaves the indent
        // empty.
        m_state.indent.resize(keep > 0 ? std::min(static_cast<std::size_t>(keep), m_state.indent.size()) : 0);
        // The "end" is written even for a "<" that closes no loop.
        emit("end; { loop }");
        return true;
    }

    // Shared with the head and the tail: indent, loopDepth and currentElement are left here for
    // writeProgramTail.
    GeneratorState& m_state;
    std::ostream& m_out;
    // The line with the appended blank and backslash; m_position indexes it from 1.
    std::string m_line;
    int m_position = 1;
    ScriptOutcome m_outcome;
    // For warnings: the line as read, where the command began, the first
    // "\\" of the line, the loops open and what was told already.
    std::string m_text;
    int m_lineNumber = 0;
    int m_commandColumn = 1;
    int m_commentColumn = 0;
    bool m_commentWarned = false;
    bool m_objectSelected = false;
    bool m_objectWarned = false;
    bool m_loopNoted = false;
    std::vector<Place> m_openLoops;
};

}  // namespace

std::string readOperandWord(std::string_view line, int& position)
{
    std::string word;
    // The loop ends only on a blank or a backslash, leaving the position on that character.
    for (char c = macro::charAt(line, position); c != ' ' && c != '\\'; c = macro::charAt(line, position)) {
        word += c;
        ++position;
    }
    return word;
}

double readOperandNumber(std::string_view line, int& position)
{
    // "2.7" gives 2.7. A word that does not convert gives 0, as does the empty word when a blank
    // follows the letter directly.
    return macro::decimalWordValue(readOperandWord(line, position));
}

ScriptOutcome translateScript(GeneratorState& state, LineSource& lines, std::ostream& out)
{
    // A fresh ScriptTranslation per call, so the once-only notes and the list of open loops start
    // empty each time.
    return ScriptTranslation(state, out).run(lines);
}

ScriptOutcome generateProgram(GeneratorState& state, LineSource& lines, std::ostream& out)
{
    writeProgramHead(state, out);
    ScriptOutcome outcome = translateScript(state, lines, out);
    // The tail is written only after a complete body. It reads the indent and loop depth the body
    // left in state.
    if (outcome.ok()) writeProgramTail(state, out);
    return outcome;
}

}  // namespace orvex::translator
