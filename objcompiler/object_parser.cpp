// The two passes over an object source and the statements of the object language.
#include "object_parser.h"
#include "orvex/whole_numbers.h"
#include "platform/dos/console_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orx_exit_codes.h"

namespace orvex::objc {
namespace {

// Reported when the input ends a second time while a statement is still reading words; see
// readWord.
constexpr const char* kEofInContinuation = "EOF reached - probably some parameter missing";

// A blank line and a line whose first word starts with * or ; are both skipped.
bool isCommentOrEmpty(const std::string& firstWord)
{
    return firstWord.empty() || firstWord[0] == '*' || firstWord[0] == ';';
}

// Longer names are cut without a message, so two names that share their first kMaxNameLength
// characters become the same symbol.
std::string cutName(std::string name)
{
    if (name.size() > kMaxNameLength) {
        name.resize(kMaxNameLength);
    }
    return name;
}

std::size_t skipDigits(std::string_view text, std::size_t index)
{
    while (index < text.size() && isDigit(text[index])) {
        ++index;
    }
    return index;
}

}  // namespace

// Accepts an optional sign followed by one or more digits and nothing else; from_chars then
// refuses anything outside the int16 range. "+12" gives 12, while "40000", "1e2" and a lone "-"
// give nothing.
std::optional<std::int16_t> parseInteger16(std::string_view word)
{
    std::size_t start = (!word.empty() && (word[0] == '+' || word[0] == '-')) ? 1 : 0;
    // start == size catches both an empty word and a sign with no digits after it.
    if (start == word.size() || skipDigits(word, start) != word.size()) {
        return std::nullopt;
    }
    std::int16_t value = 0;
    // from_chars takes a minus sign but no plus sign.
    std::string_view digits = word[0] == '+' ? word.substr(1) : word;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// real -> [sign] digits ["." digits] [("E" | "e") [sign] digits]
std::optional<double> parseReal(std::string_view word)
{
    // The grammar is checked by hand first: a decimal point needs digits on both sides and an
    // exponent needs digits, so words such as ".5", "5." or "inf", which from_chars would read,
    // are refused.
    std::size_t index = (!word.empty() && (word[0] == '+' || word[0] == '-')) ? 1 : 0;
    std::size_t digitsEnd = skipDigits(word, index);
    if (digitsEnd == index) {
        return std::nullopt;
    }
    index = digitsEnd;
    if (index < word.size() && word[index] == '.') {
        digitsEnd = skipDigits(word, index + 1);
        if (digitsEnd == index + 1) {
            return std::nullopt;
        }
        index = digitsEnd;
    }
    if (index < word.size() && (word[index] == 'E' || word[index] == 'e')) {
        ++index;
        if (index < word.size() && (word[index] == '+' || word[index] == '-')) {
            ++index;
        }
        digitsEnd = skipDigits(word, index);
        if (digitsEnd == index) {
            return std::nullopt;
        }
        index = digitsEnd;
    }
    if (index != word.size()) {
        return std::nullopt;
    }
    std::string_view number = word[0] == '+' ? word.substr(1) : word;
    double value = 0.0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // strtod gives a magnitude below 1 only for underflow, so "1e-400" becomes 0.0 while "1e400"
    // is refused.
    if (error == std::errc::result_out_of_range) {
        // Too small for a double is zero for a six-byte real too; too large stays refused.
        return std::fabs(std::strtod(std::string(number).c_str(), nullptr)) < 1.0 ? std::optional<double>(0.0)
                                                                                  : std::nullopt;
    }
    // Values whose six-byte encoding reports an error are refused here, at parse time, with the
    // caller's message.
    if (error != std::errc() || encodeReal6(value).error) {
        return std::nullopt;
    }
    // -0.0 compares equal to 0.0, so "-0" gives the same +0.0 as "0".
    return value == 0.0 ? 0.0 : value;
}

std::string formatFixed2(double value)
{
    // Rounded in decimal, on the digits the value was written with, halves
    // away from zero: 1.005 gives 1.01, where its nearest double (1.00499...)
    // would give 1.00. Fifteen significant digits give a double's decimal
    // form back unchanged.
    constexpr int kSignificant = 15;
    char text[64];
    // The text reads: one digit, '.', 14 digits, 'e', a sign, the exponent. text + 2 skips the
    // first digit and the point, and text + 17 is the signed exponent that atoi reads.
    std::snprintf(text, sizeof text, "%.*e", kSignificant - 1, std::fabs(value));
    std::string digits = std::string(1, text[0]) + std::string(text + 2, kSignificant - 1);
    const int exponent = std::atoi(text + kSignificant + 2);
    // digits * 10^(exponent + 1 - kSignificant) is the value; keep those down to the hundredths.
    const int kept = exponent + 3;
    // With kept 0 (values from 0.001 up to 0.01) only the rounding digit matters: 0.005 becomes
    // "1", which prints as "0.01". With a negative kept, nothing rounds and the result is "0.00".
    std::string hundredths = kept <= 0 ? "0" : digits.substr(0, static_cast<std::size_t>(std::min(kept, kSignificant)));
    // From 1e12 upward all 15 digits are kept and zeros pad any places below them; roundUp then
    // stays false because no digit is left to round on.
    hundredths.append(static_cast<std::size_t>(std::max(kept - kSignificant, 0)), '0');
    const bool roundUp = kept >= 0 && kept < kSignificant && digits[static_cast<std::size_t>(kept)] >= '5';
    if (roundUp) {
        std::size_t index = hundredths.size();
        // Trailing 9s carry into the next digit; if every digit is a 9, a 1 is put in front, so
        // 9.995 gives "999", then "1000", which prints as "10.00".
        while (index > 0 && hundredths[index - 1] == '9') {
            hundredths[--index] = '0';
        }
        if (index == 0) {
            hundredths.insert(hundredths.begin(), '1');
        } else {
            ++hundredths[index - 1];
        }
    }
    // Pads to three digits so that a ones digit always stands before the point: "1" becomes "001",
    // which prints as "0.01".
    if (hundredths.size() < 3) {
        hundredths.insert(0, 3 - hundredths.size(), '0');
    }
    // A negative value that rounds to all zeros prints as "0.00" without a minus sign.
    const bool negative = value < 0 && hundredths.find_first_not_of('0') != std::string::npos;
    hundredths.insert(hundredths.size() - 2, 1, '.');
    return negative ? "-" + hundredths : hundredths;
}

std::string formatExponent(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10E", value);
    // Positive values get a leading blank where negatives carry their sign, so both line up: 3
    // gives " 3.0000000000E+00".
    return value < 0 ? std::string(text) : std::string(" ") + text;
}

std::string formatErrorReport(const ParseError& error)
{
    // Control characters from the source are shown escaped; the caret moves
    // with the wider text so that it stays under the same character.
    const std::size_t before = std::min(error.position > 0 ? error.position - 1 : 0, error.sourceLine.size());
    const std::size_t caretColumn = dos::printableText(std::string_view(error.sourceLine).substr(0, before)).size() +
                                    (error.position > 0 ? error.position - 1 - before : 0);
    std::string report = "\nORX ERROR detected at line - " + std::to_string(error.lineCounter) + "\n";
    report += "Message received - " + dos::printableText(error.message) + "\n";
    report += dos::printableText(error.sourceLine) + "\n";
    report += std::string(caretColumn, ' ') + "^\n";
    return report;
}

// Only references are kept, so the source, the console and the sink must outlive the parser.
ObjectParser::ObjectParser(SourceLines& source, std::ostream& console, Echo echo, InStreamSink& inStream)
    : m_source(source), m_console(console), m_echo(echo), m_inStream(inStream)
{
}

// The first failure in either pass throws Abort, which is caught here and returned, so the second
// pass never runs after a first-pass failure; nullopt means both passes finished.
std::optional<ParseError> ObjectParser::run()
{
    try {
        if (m_echo == Echo::On) {
            m_console << "Starting first pass to build symbol table\n";
        }
        runPass(Pass::First);
        if (m_echo == Echo::On) {
            m_console << "Starting second pass to parse input program\n";
        }
        runPass(Pass::Second);
    } catch (const Abort& abort) {
        return abort.error;
    }
    return std::nullopt;
}

void ObjectParser::runPass(Pass pass)
{
    // The first pass reads every statement but MODULE to the end of its
    // logical line; a module's form is checked early because its in-stream
    // lines are no statements and must not be read as such.
    static constexpr StatementRule kStatements[] = {
        {"PROCEDURE", &ObjectParser::skipLogicalLine, &ObjectParser::procedureStatement},
        {"SIMPLEOBJECT", &ObjectParser::skipLogicalLine, &ObjectParser::simpleObjectStatement},
        {"COMPLEXOBJECT", &ObjectParser::skipLogicalLine, &ObjectParser::complexObjectStatement},
        {"MODULE", &ObjectParser::moduleStatement, &ObjectParser::moduleStatement},
    };
    // m_pass is read by readObjectName and moduleStatement, so that only the second pass echoes
    // names and writes in-stream lines.
    m_pass = pass;
    m_source.restart();
    // Each pass reads the rewound source through a fresh reader.
    m_reader.emplace(m_source);
    // Stays "EOF" when the lines run out; otherwise it holds the first word that is not a
    // statement keyword, at which the pass stops.
    std::string endWord = "EOF";
    while (m_reader->nextStatementLine()) {
        std::string word = m_reader->readLineWord(WordCase::Upper);
        if (isCommentOrEmpty(word)) {
            continue;
        }
        auto rule = std::ranges::find(kStatements, word, &StatementRule::keyword);
        if (rule == std::end(kStatements)) {
            endWord = word;
            break;
        }
        if (pass == Pass::Second) {
            if (m_echo == Echo::On) {
                // No newline is printed here; readObjectName appends " name" and the statement's
                // echo ends the line.
                m_console << "Processing ORX command : " << word;
            }
            (this->*rule->secondPass)();
        } else {
            if (m_echo == Echo::On) {
                m_console << "Analyzing ORX Command : " << word << "\n";
            }
            (this->*rule->firstPass)();
        }
    }
    // Only the second pass reports the unknown word; the first pass just stops at it.
    if (pass == Pass::Second && endWord != "EOF") {
        fail(kExitParseStructure, endWord + " is not a valid command");
    }
}

// Reads and drops words until readWord returns an empty one.
void ObjectParser::skipLogicalLine()
{
    while (!readWord(WordCase::Upper).empty()) {
    }
}

std::string ObjectParser::readObjectName()
{
    std::string name = cutName(readWord(WordCase::Upper));
    if (m_pass == Pass::Second && m_echo == Echo::On) {
        m_console << " " << name;
    }
    return name;
}

std::string ObjectParser::readFileStem()
{
    std::string name = readObjectName();
    // The name becomes a file name in the current directory and may lead
    // nowhere else; a NUL would end the file name early and name another file.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos || name == "." || name == "..") {
        fail(kExitParseValue, "Object name " + name + " may not hold / or \\ nor be . or .., Aborting");
    }
    return name;
}

// PROCEDURE name {word}
void ObjectParser::procedureStatement()
{
    // The name is read only for the echo; the rest of the statement is skipped.
    readObjectName();
    if (m_echo == Echo::On) {
        m_console << "\n";
    }
    skipLogicalLine();
}

// SIMPLEOBJECT name {POINT index x y z | LINE from to | NOGEN} [END-OBJECT]
void ObjectParser::simpleObjectStatement()
{
    static constexpr std::array<ClauseRule<SimpleObject>, 3> kClauses = {{
        {"POINT", Repeat::Allowed, &ObjectParser::pointClause},
        {"LINE", Repeat::Allowed, &ObjectParser::lineClause},
        {"NOGEN", Repeat::Once, &ObjectParser::noGenSimpleClause},
    }};
    // The object is added to the table first and filled in place through the returned reference.
    SimpleObject& object = m_symbols.addSimple(readFileStem());
    parseClauses(object, kClauses, "SIMPLEOBJECT");
    // Lines are checked before points, so an object with neither reports its missing lines.
    if (object.lines.empty()) {
        fail(kExitParseValue, "0 lines in object, Aborting..");
    }
    if (object.points.empty()) {
        fail(kExitParseValue, "0 points in object, Aborting..");
    }
    echoSimple(object);
}

// COMPLEXOBJECT name {CHILD childname [AT x y z] | NOGEN} [END-OBJECT]
void ObjectParser::complexObjectStatement()
{
    static constexpr std::array<ClauseRule<ComplexObject>, 2> kClauses = {{
        {"CHILD", Repeat::Allowed, &ObjectParser::childClause},
        {"NOGEN", Repeat::Once, &ObjectParser::noGenComplexClause},
    }};
    ComplexObject& object = m_symbols.addComplex(readFileStem());
    parseClauses(object, kClauses, "COMPLEXOBJECT");
    if (object.children.empty()) {
        fail(kExitParseValue, "0 childs in object, .. Aborting ..");
    }
    echoComplex(object);
}

// Each clause keyword has a seen flag; a clause that may repeat clears its
// flag once read, so only the others can be reported as given twice. Both
// refusals judge the word looked at, before it is read, so the caret stands
// in front of the offending word.
template <typename Object, std::size_t N>
void ObjectParser::parseClauses(Object& object, const std::array<ClauseRule<Object>, N>& rules,
                                std::string_view statement)
{
    // seen[i] belongs to rules[i].
    std::array<bool, N> seen{};
    std::string next;
    // The loop ends at an empty word, which closes the statement, or at END-OBJECT.
    while (!(next = m_reader->peekWord(WordCase::Upper)).empty() && next != "END-OBJECT") {
        auto rule = std::ranges::find(rules, next, &ClauseRule<Object>::keyword);
        if (rule == rules.end()) {
            fail(kExitParseValue, "Wrong parameter to " + std::string(statement) + " statement");
        }
        bool& flag = seen[static_cast<std::size_t>(rule - rules.begin())];
        if (flag) {
            fail(kExitParseStructure, "multiple " + next + " parameters are not allowed");
        }
        flag = true;
        // The keyword is consumed only after both checks have passed, so the clause reads its
        // operands next.
        readWord(WordCase::Upper);
        (this->*rule->parse)(object);
        if (rule->repeat == Repeat::Allowed) {
            flag = false;
        }
    }
    // END-OBJECT is optional and is consumed when present.
    if (next == "END-OBJECT") {
        readWord(WordCase::Upper);
    }
}

// POINT index x y z
void ObjectParser::pointClause(SimpleObject& object)
{
    SourcePoint point;
    // Any int16 is accepted here, zero and negatives included; checkPoints judges the range when
    // the object is generated.
    point.index = readInteger("Array index expected, Aborting");
    point.at.x = readReal("3D point X value expected, Aborting");
    point.at.y = readReal("3D point Y value expected, Aborting");
    point.at.z = readReal("3D point Z value expected, Aborting");
    object.points.push_back(point);
}

// LINE from to
void ObjectParser::lineClause(SimpleObject& object)
{
    SourceLine line;
    // 1-based source order, used in the generator's messages and in the echo.
    line.number = static_cast<int>(object.lines.size()) + 1;
    line.from = readInteger("3D point reference number expected, Aborting");
    line.to = readInteger("3D point reference number expected, Aborting");
    object.lines.push_back(line);
}

void ObjectParser::noGenSimpleClause(SimpleObject& object) { object.generate = false; }

// CHILD childname [AT x y z]
void ObjectParser::childClause(ComplexObject& object)
{
    ChildRef child;
    child.name = cutName(readWord(WordCase::Upper));
    // Peeked, so a following clause keyword is left for parseClauses; without AT the offset keeps
    // its default.
    if (m_reader->peekWord(WordCase::Upper) == "AT") {
        readWord(WordCase::Upper);
        child.offset.x = readReal("Child Translation X-Offset expected, Aborting..");
        child.offset.y = readReal("Child Translation Y-Offset expected, Aborting..");
        child.offset.z = readReal("Child Translation Z-Offset expected, Aborting..");
    }
    object.children.push_back(child);
}

void ObjectParser::noGenComplexClause(ComplexObject& object) { object.generate = false; }

// MODULE name INSERT INSTREAM, in-stream lines, END-INSTREAM END-MODULE
void ObjectParser::moduleStatement()
{
    // Runs in both passes because the in-stream lines must be consumed as raw lines, never read as
    // statements.
    readObjectName();
    if (m_pass == Pass::Second && m_echo == Echo::On) {
        m_console << "\n";
    }
    if (readWord(WordCase::Upper) != "INSERT") {
        // The offending line is shown on the console before the error report.
        m_console << dos::printableText(m_reader->currentLine()) << "\n";
        fail(kExitParseStructure, "INSERT expected, Aborting");
    }
    if (readWord(WordCase::Upper) != "INSTREAM") {
        fail(kExitParseValue, "Module insertion not implemented yet, Aborting");
    }
    for (;;) {
        // Running out of lines before END-INSTREAM ends the parse with an error.
        if (!m_reader->nextRawLine()) {
            fail(kExitParseStructure, "END-INSTREAM expected, Aborting");
        }
        // Only the first word of each raw line, uppercased, is compared with END-INSTREAM; any
        // other line goes to the sink unchanged.
        if (m_reader->readLineWord(WordCase::Upper) == "END-INSTREAM") {
            break;
        }
        // Written only in the second pass, so each line reaches the file once.
        if (m_pass == Pass::Second && !m_inStream.writeLine(m_reader->currentLine())) {
            fail(kExitGenerator, dos::printableText(m_inStream.name()) + " Could not be written, Aborting");
        }
    }
    if (readWord(WordCase::Upper) != "END-MODULE") {
        fail(kExitParseStructure, "END-MODULE expected, Aborting");
    }
    // An empty line follows each module in the file.
    if (m_pass == Pass::Second && !m_inStream.writeLine("")) {
        fail(kExitGenerator, dos::printableText(m_inStream.name()) + " Could not be written, Aborting");
    }
}

std::string ObjectParser::readWord(WordCase wordCase)
{
    SourceWord word = m_reader->readWord(wordCase);
    // The first end of input only ends the word list, with an empty word; a second end, while a
    // statement still wants words, fails with kEofInContinuation.
    if (word.inputEnded) {
        if (m_inputEndedInContinuation) {
            fail(kExitParseStructure, kEofInContinuation);
        }
        m_inputEndedInContinuation = true;
    }
    return word.text;
}

std::int16_t ObjectParser::readInteger(const char* message)
{
    std::optional<std::int16_t> value = parseInteger16(readWord(WordCase::AsWritten));
    if (!value) {
        fail(kExitParseValue, message);
    }
    return *value;
}

double ObjectParser::readReal(const char* message)
{
    std::optional<double> value = parseReal(readWord(WordCase::AsWritten));
    if (!value) {
        fail(kExitParseValue, message);
    }
    return *value;
}

// Throws; the reader's line counter, current line and position are captured so that the report can
// put its caret under the failing place.
void ObjectParser::fail(int exitCode, std::string message) const
{
    throw Abort{ParseError{.exitCode = exitCode,
                           .lineCounter = m_reader->lineCounter(),
                           .message = std::move(message),
                           .sourceLine = m_reader->currentLine(),
                           .position = m_reader->position()}};
}

void ObjectParser::echoSimple(const SimpleObject& object)
{
    if (m_echo == Echo::Off) {
        return;
    }
    m_console << (object.generate ? "" : " NOGEN") << "\n";
    // Points and lines are echoed newest first, the order in which the generator writes lines.
    for (const SourcePoint& point : object.pointsNewestFirst()) {
        m_console << " -> POINT " << point.index << " X=" << formatFixed2(point.at.x)
                  << " Y=" << formatFixed2(point.at.y) << " Z=" << formatFixed2(point.at.z) << "\n";
    }
    for (const SourceLine& line : object.linesNewestFirst()) {
        m_console << " -> LINE " << formatExponent(line.number) << " FROM " << line.from << " TO " << line.to << "\n";
    }
}

void ObjectParser::echoComplex(const ComplexObject& object)
{
    if (m_echo == Echo::Off) {
        return;
    }
    m_console << (object.generate ? "" : " NOGEN") << "\n";
    for (const ChildRef& child : object.childrenNewestFirst()) {
        m_console << " -> CHILD " << child.name << " AT " << formatFixed2(child.offset.x) << " "
                  << formatFixed2(child.offset.y) << " " << formatFixed2(child.offset.z) << "\n";
    }
}

}  // namespace orvex::objc
