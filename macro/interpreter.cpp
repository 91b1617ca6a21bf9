// The script interpreter: the run loop, operand search, slots and loops, and
// one handler per command letter. It runs a script two ways: reading the
// text character by character, the reference, or executing each line's
// commands as compiled the first time the line is reached; the compiled way
// falls back on the text reader where a command's operand is on a later line.
#include "macro/interpreter.h"

#include "macro/compiled_script.h"
#include "macro/scanner.h"
#include "orvex/hdr3d.h"
#include "orvex/project3.h"
#include "orvex/real6_stream.h"
#include "orvex/rt_obj.h"
#include "orvex/whole_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex::macro {

namespace {

constexpr int kSlotCount = 9;
constexpr std::size_t kMaxOpenLoops = 10;
// How often the host is asked whether to stop; polling can cost a system call.
constexpr unsigned kStopPollInterval = 1024;

const char* const kInvalidObjectReference = "Invalid object reference";

enum class SlotKind { Simple, Complex };

struct Slot {
    std::unique_ptr<baseObject> object;  // the slot owns what the script loaded
    SlotKind kind = SlotKind::Simple;
    bool loaded = false;
};

struct Loop {
    int resumePosition;  // the last character of the loop's count expression
    int resumeLine;
    std::int16_t remaining;
};

// Rounds to the nearest integer, halves away from zero.
std::int32_t roundToInt32(double value) { return truncateToInt32(std::round(value)); }

class Interpreter {
public:
    /// Without compiled lines the run reads the text.
    Interpreter(ScriptHost& host, CompiledScript* compiled) : m_host(host), m_compiled(compiled) {}

    RunOutcome run();

private:
    using Handler = void (Interpreter::*)();

    // One handler per command letter; letters without one are passed over.
    static const std::array<Handler, 256>& commandTable();

    char current() const { return charAt(m_line, m_readPos); }
    // A reading position as a place in the line: past the end is just behind it.
    int column(int position) const { return std::min(position, static_cast<int>(m_line.size()) + 1); }
    bool running() const { return !m_outcome.has_value(); }
    void readText();
    void runCompiled();
    bool pollStop(unsigned& untilPoll);
    void execute(const CompiledCommand& command);
    void executeGoTo(const CompiledCommand& command);
    void executeChange(const CompiledCommand& command);
    void fetchLine();
    void nextLine();
    bool findOperand();
    bool readAxis();
    bool takeAxis(char c, int column);
    std::string readWord();
    double evaluateHere() { return evaluate(m_line, m_readPos, m_variables); }
    void fail(ScriptErrorKind kind, std::string message) { fail(kind, std::move(message), m_readPos); }
    void fail(ScriptErrorKind kind, std::string message, int column);
    Slot* checkedSlot(SlotKind required);

    void setColour();
    void openLoop();
    void closeLoop();
    void background() { m_host.setBackground(); }
    void foreground() { m_host.setForeground(); }
    void clear() { m_host.clearScreen(); }
    void selectSlot();
    void goToPosition();
    void loadSimple() { load(SlotKind::Simple); }
    void loadComplex() { load(SlotKind::Complex); }
    void load(SlotKind kind);
    void loadNamed(SlotKind kind, const std::string& name, int nameColumn);
    dos::IoResult loadThroughHost(baseObject& object);
    void moveChild() { changeChild(&complexObj::moveChild); }
    void rotateChild() { changeChild(&complexObj::rotateChild); }
    void scaleChild() { changeChild(&complexObj::scaleChild); }
    void changeChild(bool (complexObj::*operation)(int, axis3d, double));
    void perspective();
    void paint();
    void expression();
    void toOrigin();
    void move() { transform(&baseObject::move); }
    void rotate() { transform(&baseObject::rotate); }
    void scale() { transform(&baseObject::scale); }
    void transform(void (baseObject::*operation)(axis3d, double));

    ScriptHost& m_host;
    CompiledScript* m_compiled;          // null when the run reads the text
    CompiledLine* m_compiledLine = nullptr;  // the compiled form of m_line
    std::array<Slot, kSlotCount + 1> m_slots{};  // index 0 unused: slots are numbered from 1
    std::int16_t m_currentSlot = 0;
    axis3d m_currentAxis = axis3d::x;
    std::vector<Loop> m_loops;
    Variables m_variables{};
    int m_numLines = 0;
    int m_lineNumber = 1;
    std::string m_line;
    int m_readPos = 1;
    char m_operandChar = ' ';
    std::optional<RunOutcome> m_outcome;  // set when the run ends early
};

const std::array<Interpreter::Handler, 256>& Interpreter::commandTable()
{
    static const std::array<Handler, 256> table = [] {
        std::array<Handler, 256> t{};
        const auto both = [&t](char letter, Handler handler) {
            t[static_cast<unsigned char>(letter)] = handler;
            t[static_cast<unsigned char>(letter) ^ 0x20u] = handler;
        };
        t['#'] = &Interpreter::setColour;
        t['>'] = &Interpreter::openLoop;
        t['<'] = &Interpreter::closeLoop;
        both('B', &Interpreter::background);
        both('W', &Interpreter::foreground);
        both('C', &Interpreter::clear);
        both('E', &Interpreter::selectSlot);
        both('G', &Interpreter::goToPosition);
        both('O', &Interpreter::perspective);
        both('P', &Interpreter::paint);
        both('V', &Interpreter::expression);
        both('Z', &Interpreter::toOrigin);
        t['l'] = &Interpreter::loadSimple;
        t['L'] = &Interpreter::loadComplex;
        t['M'] = &Interpreter::moveChild;
        t['R'] = &Interpreter::rotateChild;
        t['S'] = &Interpreter::scaleChild;
        t['m'] = &Interpreter::move;
        t['r'] = &Interpreter::rotate;
        t['s'] = &Interpreter::scale;
        return t;
    }();
    return table;
}

RunOutcome Interpreter::run()
{
    m_numLines = m_host.numLines();
    if (m_compiled) m_compiled->resize(m_numLines);
    if (m_numLines > 0) fetchLine();
    if (m_compiled)
        runCompiled();
    else
        readText();
    const RunOutcome outcome = m_outcome.value_or(RunOutcome{});
    m_host.endOfRun(outcome);
    return outcome;
}

// True when the host asks to stop; asked every kStopPollInterval characters.
bool Interpreter::pollStop(unsigned& untilPoll)
{
    if (--untilPoll != 0) return false;
    untilPoll = kStopPollInterval;
    if (!m_host.stopRequested()) return false;
    m_outcome = RunOutcome{RunEnd::Stopped, std::nullopt};
    return true;
}

// The reference: every character of the text is read at a command position.
void Interpreter::readText()
{
    unsigned untilPoll = kStopPollInterval;
    while (running() && m_lineNumber <= m_numLines) {
        if (pollStop(untilPoll)) break;
        const char c = current();
        if (const Handler handler = commandTable()[static_cast<unsigned char>(c)]) (this->*handler)();
        if (!running()) break;
        ++m_readPos;
        if (c == '\\' || m_readPos > static_cast<int>(m_line.size())) nextLine();
    }
}

// The same steps over compiled lines. A stretch of characters that are no
// command is passed over at once, counted as the characters it holds, so
// that the host is asked to stop exactly when the text reader would ask it.
void Interpreter::runCompiled()
{
    unsigned untilPoll = kStopPollInterval;
    while (running() && m_lineNumber <= m_numLines) {
        CompiledLine& line = *m_compiledLine;
        const int length = static_cast<int>(m_line.size());
        if (m_readPos <= length) {
            const int next = line.nextActive(m_readPos);
            const int passed = next - m_readPos;
            if (passed > 0 && static_cast<unsigned>(passed) < untilPoll) {
                untilPoll -= static_cast<unsigned>(passed);
                m_readPos = next;
                if (next > length) {
                    nextLine();
                    continue;
                }
            }
        }
        if (pollStop(untilPoll)) break;
        const char c = current();
        if (isCommandLetter(c)) execute(line.command(m_readPos));
        if (!running()) break;
        ++m_readPos;
        if (c == '\\' || m_readPos > static_cast<int>(m_line.size())) nextLine();
    }
}

void Interpreter::execute(const CompiledCommand& command)
{
    using Kind = CompiledCommand::Kind;
    switch (command.kind) {
    case Kind::ByText:
        (this->*commandTable()[static_cast<unsigned char>(command.letter)])();
        return;
    case Kind::Colour: {
        const double value = command.values[0].evaluate(m_variables);
        m_readPos = command.end;
        m_host.setColor(static_cast<int>(lowBits(std::trunc(value), 8)));
        return;
    }
    case Kind::OpenLoop: {
        if (m_loops.size() >= kMaxOpenLoops) return;
        const double count = command.values[0].evaluate(m_variables);
        m_readPos = command.end;
        m_loops.push_back({m_readPos, m_lineNumber, low16(std::trunc(count))});
        return;
    }
    case Kind::CloseLoop:
        return closeLoop();
    case Kind::Background:
        return background();
    case Kind::Foreground:
        return foreground();
    case Kind::Clear:
        return clear();
    case Kind::SelectSlot:
        m_currentSlot = command.slot;
        m_readPos = command.end;
        return;
    case Kind::GoTo:
        return executeGoTo(command);
    case Kind::Load:
        if (m_currentSlot < 1 || m_currentSlot > kSlotCount) return fail(ScriptErrorKind::InvalidObjectReference, kInvalidObjectReference);
        m_readPos = command.end;
        return loadNamed(command.letter == 'l' ? SlotKind::Simple : SlotKind::Complex, command.name, command.column);
    case Kind::ChangeChild:
    case Kind::Transform:
        return executeChange(command);
    case Kind::Perspective:
        if (command.axis == '1')
            m_host.viewport().perspectiveOn = true;
        else if (command.axis == '0')
            m_host.viewport().perspectiveOn = false;
        m_readPos = command.end;
        return;
    case Kind::Paint:
        return paint();
    case Kind::Expression:
        command.values[0].evaluate(m_variables);
        m_readPos = command.end;
        return;
    case Kind::ToOrigin:
        return toOrigin();
    }
}

void Interpreter::executeGoTo(const CompiledCommand& command)
{
    Slot* slot = checkedSlot(SlotKind::Simple);
    if (!slot) return;
    double coordinates[3] = {};
    for (int index = 0; index < command.valueCount; ++index)
        coordinates[index] = command.values[static_cast<std::size_t>(index)].evaluate(m_variables);
    if (command.commaMissing) return fail(ScriptErrorKind::ExpectedCharacter, expectedCharMessage(','), command.column);
    m_readPos = command.end;
    slot->object->goto3DPos(coordinates[0], coordinates[1], coordinates[2]);
}

// "M", "R", "S" on a child, "m", "r", "s" on the whole object.
void Interpreter::executeChange(const CompiledCommand& command)
{
    const bool child = command.kind == CompiledCommand::Kind::ChangeChild;
    Slot* slot = checkedSlot(child ? SlotKind::Complex : SlotKind::Simple);
    if (!slot) return;
    const std::int32_t childNumber = child ? roundToInt32(command.values[0].evaluate(m_variables)) : 0;
    if (!takeAxis(command.axis, command.axisColumn)) return;
    const double value = command.values[child ? 1 : 0].evaluate(m_variables);
    m_readPos = command.end;
    if (!child) {
        const auto operation = command.letter == 'm' ? &baseObject::move
                               : command.letter == 'r' ? &baseObject::rotate
                                                       : &baseObject::scale;
        return ((*slot->object).*operation)(m_currentAxis, value);
    }
    const auto operation = command.letter == 'M' ? &complexObj::moveChild
                           : command.letter == 'R' ? &complexObj::rotateChild
                                                   : &complexObj::scaleChild;
    auto& object = static_cast<complexObj&>(*slot->object);
    if (!(object.*operation)(childNumber, m_currentAxis, value))
        fail(ScriptErrorKind::InvalidObjectReference, kInvalidObjectReference, command.column);
}

// Line m_lineNumber from the host, or nothing past the last line.
void Interpreter::fetchLine()
{
    m_line = m_lineNumber <= m_numLines ? m_host.getLine(m_lineNumber) : std::string();
    if (m_line.size() > kMaxLineLength) m_line.resize(kMaxLineLength);
    if (m_compiled && m_lineNumber <= m_numLines) m_compiledLine = &m_compiled->line(m_lineNumber, m_line);
}

void Interpreter::nextLine()
{
    ++m_lineNumber;
    fetchLine();
    m_readPos = 1;
}

// The first operand may stand on a later line; "\" ends a line here too.
bool Interpreter::findOperand()
{
    ++m_readPos;
    while (m_lineNumber <= m_numLines) {
        if (m_readPos > static_cast<int>(m_line.size())) {
            nextLine();
            continue;
        }
        const char c = current();
        m_operandChar = c;
        if (c == '\\')
            m_readPos = static_cast<int>(m_line.size()) + 1;
        else if (c != ' ')
            return true;
        else
            ++m_readPos;
    }
    return false;
}

// axis -> X | Y | Z, either case, exactly at the reading position
bool Interpreter::readAxis()
{
    const int column = m_readPos;
    const char c = current();
    ++m_readPos;
    return takeAxis(c, column);
}

// The axis character found at the column becomes the current axis.
bool Interpreter::takeAxis(char c, int column)
{
    switch (c) {
    case 'X':
    case 'x':
        m_currentAxis = axis3d::x;
        return true;
    case 'Y':
    case 'y':
        m_currentAxis = axis3d::y;
        return true;
    case 'Z':
    case 'z':
        m_currentAxis = axis3d::z;
        return true;
    default:
        break;
    }
    ScriptError error{ScriptErrorKind::BadAxis, m_lineNumber, std::string("Bad Axis found - ") + c,
                      this->column(column)};
    if (m_host.reportError(error) == ErrorResponse::EndRun) m_outcome = RunOutcome{RunEnd::Error, std::move(error)};
    return running();
}

// word -> characters up to a blank, "\" or the end of the line
std::string Interpreter::readWord()
{
    const int start = m_readPos;
    while (m_readPos <= static_cast<int>(m_line.size()) && current() != ' ' && current() != '\\') ++m_readPos;
    std::string word = m_line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(m_readPos - start));
    if (current() == '\\') m_readPos = static_cast<int>(m_line.size()) + 1;
    return word;
}

// Errors that end the run whatever the host answers.
void Interpreter::fail(ScriptErrorKind kind, std::string message, int column)
{
    ScriptError error{kind, m_lineNumber, std::move(message), this->column(column)};
    m_host.reportError(error);
    m_outcome = RunOutcome{RunEnd::Error, std::move(error)};
}

Slot* Interpreter::checkedSlot(SlotKind required)
{
    if (m_currentSlot >= 1 && m_currentSlot <= kSlotCount) {
        Slot& slot = m_slots[static_cast<std::size_t>(m_currentSlot)];
        if (slot.loaded && (required == SlotKind::Simple || slot.kind == SlotKind::Complex)) return &slot;
    }
    fail(ScriptErrorKind::InvalidObjectReference, kInvalidObjectReference);
    return nullptr;
}

// "#" expression
void Interpreter::setColour()
{
    if (!findOperand()) return;
    const double value = evaluateHere();
    m_host.setColor(static_cast<int>(lowBits(std::trunc(value), 8)));
}

// ">" expression; an eleventh open loop is not opened and ">" is passed over
void Interpreter::openLoop()
{
    if (m_loops.size() >= kMaxOpenLoops) return;
    ++m_readPos;
    const double count = evaluateHere();
    m_loops.push_back({m_readPos, m_lineNumber, low16(std::trunc(count))});
}

// "<"
void Interpreter::closeLoop()
{
    if (m_loops.empty()) {
        const ScriptError error{ScriptErrorKind::UnmatchedLoop, m_lineNumber, "Unmarched loop encountered",
                                column(m_readPos)};
        if (m_host.reportError(error) == ErrorResponse::EndRun) m_outcome = RunOutcome{RunEnd::Error, error};
        return;
    }
    Loop& loop = m_loops.back();
    if (loop.remaining <= 0) {
        m_loops.pop_back();
        return;
    }
    --loop.remaining;
    m_readPos = loop.resumePosition;
    if (m_lineNumber != loop.resumeLine) {
        m_lineNumber = loop.resumeLine;
        fetchLine();
    }
}

// "E" word: a decimal number, rounded
void Interpreter::selectSlot()
{
    if (!findOperand()) return;
    m_currentSlot = low16(std::round(decimalWordValue(readWord())));
}

// "G" expression "," expression "," expression
void Interpreter::goToPosition()
{
    Slot* slot = checkedSlot(SlotKind::Simple);
    if (!slot || !findOperand()) return;
    double coordinates[3] = {};
    for (int index = 0; index < 3; ++index) {
        if (index > 0) {
            // The expression left the reader on its last character or on a
            // blank behind it; the comma belongs on the first non-blank behind.
            const int last = m_readPos;
            skipBlanks(m_line, m_readPos);
            if (!expectChar(m_line, m_readPos, ',')) {
                fail(ScriptErrorKind::ExpectedCharacter, expectedCharMessage(','),
                     m_readPos == last ? last + 1 : m_readPos);
                return;
            }
            skipBlanks(m_line, m_readPos);
        }
        coordinates[index] = evaluateHere();
    }
    slot->object->goto3DPos(coordinates[0], coordinates[1], coordinates[2]);
}

// "l" / "L" word: the object file
void Interpreter::load(SlotKind kind)
{
    if (m_currentSlot < 1 || m_currentSlot > kSlotCount) {
        fail(ScriptErrorKind::InvalidObjectReference, kInvalidObjectReference);
        return;
    }
    if (!findOperand()) return;
    const int nameColumn = m_readPos;
    std::string name = readWord();
    defaultExtension(name, kind == SlotKind::Simple ? "3d2" : "3ds");
    loadNamed(kind, name, nameColumn);
}

// Loads the named file into the current slot, which lies within 1 to 9.
void Interpreter::loadNamed(SlotKind kind, const std::string& name, int nameColumn)
{
    const std::int16_t colour = m_host.viewport().maxColor;
    Slot& slot = m_slots[static_cast<std::size_t>(m_currentSlot)];
    if (kind == SlotKind::Simple)
        slot.object = std::make_unique<obj3d>(name, point3d{}, colour);
    else
        slot.object = std::make_unique<complexObj>(name, colour);
    slot.kind = kind;
    slot.loaded = false;
    if (loadThroughHost(*slot.object) != dos::kIoOk) {
        fail(ScriptErrorKind::CanNotLoad, "Can not load " + name, nameColumn);
        return;
    }
    slot.loaded = true;
}

// The object's own load, reading the file the host opened.
dos::IoResult Interpreter::loadThroughHost(baseObject& object)
{
    dos::DosFile file;
    if (const dos::IoResult opened = m_host.openObjectFile(object.fileName(), file); opened != dos::kIoOk)
        return opened;
    Real6Reader reader(file);
    object.readData(reader);
    file.close();
    if (reader.result() == dos::kIoOk) object.findCenter();
    return reader.result();
}

// "M" / "R" / "S" expression axis expression: one child of a complex object
void Interpreter::changeChild(bool (complexObj::*operation)(int, axis3d, double))
{
    Slot* slot = checkedSlot(SlotKind::Complex);
    if (!slot || !findOperand()) return;
    const int childColumn = m_readPos;
    const std::int32_t child = roundToInt32(evaluateHere());
    skipBlanks(m_line, m_readPos);
    if (!readAxis()) return;
    const double value = evaluateHere();
    auto& object = static_cast<complexObj&>(*slot->object);
    // The child number stands on this line: later operands may not leave it.
    if (!(object.*operation)(child, m_currentAxis, value))
        fail(ScriptErrorKind::InvalidObjectReference, kInvalidObjectReference, childColumn);
}

// "O" switch character
void Interpreter::perspective()
{
    if (!findOperand()) return;
    if (m_operandChar == '1')
        m_host.viewport().perspectiveOn = true;
    else if (m_operandChar == '0')
        m_host.viewport().perspectiveOn = false;
}

// "P"
void Interpreter::paint()
{
    if (Slot* slot = checkedSlot(SlotKind::Simple)) m_host.paintObject(*slot->object);
}

// "V": an expression that begins with this V; its value is dropped
void Interpreter::expression() { evaluateHere(); }

// "Z"
void Interpreter::toOrigin()
{
    if (Slot* slot = checkedSlot(SlotKind::Simple)) slot->object->goto3DPos(0, 0, 0);
}

// "m" / "r" / "s" axis expression
void Interpreter::transform(void (baseObject::*operation)(axis3d, double))
{
    Slot* slot = checkedSlot(SlotKind::Simple);
    if (!slot || !findOperand()) return;
    if (!readAxis()) return;
    const double value = evaluateHere();
    ((*slot->object).*operation)(m_currentAxis, value);
}

}  // namespace

RunOutcome runScript(ScriptHost& host)
{
    CompiledScript compiled;
    return runScript(host, compiled);
}

RunOutcome runScript(ScriptHost& host, CompiledScript& compiled)
{
    Interpreter interpreter(host, &compiled);
    return interpreter.run();
}

RunOutcome runScriptByText(ScriptHost& host)
{
    Interpreter interpreter(host, nullptr);
    return interpreter.run();
}

}  // namespace orvex::macro
