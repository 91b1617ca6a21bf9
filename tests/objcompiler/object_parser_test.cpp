// The two passes of the object language: messages, edge cases, echo, modules.
#include "objcompiler/orx_exit_codes.h"
#include "objcompiler/object_parser.h"
#include "parse_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::objc {
namespace {

using test::parse;
using Lines = std::vector<std::string>;

TEST(ObjectParser, EveryMessageWithItsCodeLineAndCaret)
{
    // Each case gives the exit code (100 or 255), the 1-based line counter, which also counts
    // comment and empty lines, the message and the caret column. An unknown statement or a bad
    // number puts the caret just behind the offending word: column 4 behind XYZ, or 27 behind a
    // 32768 that starts at column 22. An unknown or repeated clause puts it in front, at the
    // preceding space, such as 15 before POINTS. Missing input puts it one past the end, such as
    // 14 for the 13 characters of "PROCEDURE X +".
    const struct {
        const char* name;
        Lines source;
        int exitCode;
        int line;
        std::string message;
        std::size_t caret;  // 1-based column of the caret
    } kCases[] = {
        {"input ends in a continuation in both passes",
         {"PROCEDURE X +"},
         100,
         1,
         "EOF reached - probably some parameter missing",
         14},
        {"module without INSERT", {"MODULE M FOO"}, 100, 1, "INSERT expected, Aborting", 13},
        {"module not in-stream",
         {"MODULE M INSERT FILE"},
         255,
         1,
         "Module insertion not implemented yet, Aborting",
         21},
        {"module without END-MODULE",
         {"MODULE M INSERT INSTREAM", "text", "END-INSTREAM FOO"},
         100,
         3,
         "END-MODULE expected, Aborting",
         17},
        // A clause keyword is judged before it is read: the caret stands in front of it.
        {"NOGEN twice", {"SIMPLEOBJECT A NOGEN NOGEN"}, 100, 1, "multiple NOGEN parameters are not allowed", 21},
        {"NOGEN twice in a complex object",
         {"COMPLEXOBJECT C NOGEN CHILD A NOGEN"},
         100,
         1,
         "multiple NOGEN parameters are not allowed",
         30},
        {"NOGEN twice, the second on a continuation line",
         {"SIMPLEOBJECT A NOGEN +", "", "NOGEN"},
         100,
         3,
         "multiple NOGEN parameters are not allowed",
         1},
        {"point index not a number", {"SIMPLEOBJECT A POINT X 0 0 0"}, 255, 1, "Array index expected, Aborting", 23},
        {"point index beyond 16 bits",
         {"SIMPLEOBJECT A POINT 32768 0 0 0"},
         255,
         1,
         "Array index expected, Aborting",
         27},
        {"point index with a fraction",
         {"SIMPLEOBJECT A POINT 1.0 0 0 0"},
         255,
         1,
         "Array index expected, Aborting",
         25},
        {"x missing", {"SIMPLEOBJECT A POINT 1 a"}, 255, 1, "3D point X value expected, Aborting", 25},
        {"y missing", {"SIMPLEOBJECT A POINT 1 0 b"}, 255, 1, "3D point Y value expected, Aborting", 27},
        {"z missing", {"SIMPLEOBJECT A POINT 1 0 0 c"}, 255, 1, "3D point Z value expected, Aborting", 29},
        {"x with two points", {"SIMPLEOBJECT A POINT 1 1.5.2"}, 255, 1, "3D point X value expected, Aborting", 29},
        {"x beyond the six-byte range",
         {"SIMPLEOBJECT A POINT 1 1E39"},
         255,
         1,
         "3D point X value expected, Aborting",
         28},
        {"z cut off by the end of the statement",
         {"SIMPLEOBJECT A POINT 1 0 0"},
         255,
         1,
         "3D point Z value expected, Aborting",
         27},
        {"line end not a number",
         {"SIMPLEOBJECT A LINE 1 q"},
         255,
         1,
         "3D point reference number expected, Aborting",
         24},
        {"unknown clause", {"SIMPLEOBJECT A POINTS"}, 255, 1, "Wrong parameter to SIMPLEOBJECT statement", 15},
        {"no lines", {"SIMPLEOBJECT A POINT 1 0 0 0"}, 255, 1, "0 lines in object, Aborting..", 29},
        {"no points", {"SIMPLEOBJECT A LINE 1 2"}, 255, 1, "0 points in object, Aborting..", 24},
        {"neither: lines are checked first", {"SIMPLEOBJECT A"}, 255, 1, "0 lines in object, Aborting..", 15},
        {"child x offset missing",
         {"COMPLEXOBJECT C CHILD A AT x"},
         255,
         1,
         "Child Translation X-Offset expected, Aborting..",
         29},
        {"child y offset missing",
         {"COMPLEXOBJECT C CHILD A AT 1 y"},
         255,
         1,
         "Child Translation Y-Offset expected, Aborting..",
         31},
        {"child z offset missing",
         {"COMPLEXOBJECT C CHILD A AT 1 2 z"},
         255,
         1,
         "Child Translation Z-Offset expected, Aborting..",
         33},
        {"unknown complex clause", {"COMPLEXOBJECT C POINT"}, 255, 1, "Wrong parameter to COMPLEXOBJECT statement", 16},
        {"unknown clause on a continuation line after a child",
         {"COMPLEXOBJECT C CHILD A +", "* note", "  FOO 1"},
         255,
         3,
         "Wrong parameter to COMPLEXOBJECT statement",
         1},
        {"no children", {"COMPLEXOBJECT C"}, 255, 1, "0 childs in object, .. Aborting ..", 16},
        {"unknown statement, caret behind the word",
         {"* c", "PROCEDURE P", "XYZ abc"},
         100,
         3,
         "XYZ is not a valid command",
         4},
        {"clauses on lines without +",
         {"SIMPLEOBJECT A", "POINT 1 0 0 0", "LINE 1 1"},
         255,
         1,
         "0 lines in object, Aborting..",
         15},
        {"clause line after a complete object",
         {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1", "POINT 2 0 0 0"},
         100,
         2,
         "POINT is not a valid command",
         6},
        {"line counter counts skipped lines",
         {"SIMPLEOBJECT A +", "", "* note", "POINT 1 0 0 q"},
         255,
         4,
         "3D point Z value expected, Aborting",
         14},
        {"name leading upwards",
         {"SIMPLEOBJECT ../A POINT 1 0 0 0 LINE 1 1"},
         255,
         1,
         "Object name ../A may not hold / or \\ nor be . or .., Aborting",
         18},
        {"name with a backslash",
         {"SIMPLEOBJECT A\\B POINT 1 0 0 0 LINE 1 1"},
         255,
         1,
         "Object name A\\B may not hold / or \\ nor be . or .., Aborting",
         17},
        {"complex name ..",
         {"COMPLEXOBJECT .. CHILD A"},
         255,
         1,
         "Object name .. may not hold / or \\ nor be . or .., Aborting",
         17},
        {"name .",
         {"COMPLEXOBJECT . CHILD A"},
         255,
         1,
         "Object name . may not hold / or \\ nor be . or .., Aborting",
         16},
        {"name with a NUL, which would end the file name early",
         {std::string("SIMPLEOBJECT A\0B", 16)},
         255,
         1,
         std::string("Object name A\0B may not hold / or \\ nor be . or .., Aborting", 60),
         17},
        {"module never closed", {"MODULE M INSERT INSTREAM", "text"}, 100, 2, "END-INSTREAM expected, Aborting", 5},
    };
    // sourceLine must be exactly the input line that the counter names, which holds only if the
    // counter is 1-based over every input line.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const test::Parsed parsed = parse(c.source);
        ASSERT_TRUE(parsed.error.has_value());
        EXPECT_EQ(parsed.error->exitCode, c.exitCode);
        EXPECT_EQ(parsed.error->lineCounter, c.line);
        EXPECT_EQ(parsed.error->message, c.message);
        EXPECT_EQ(parsed.error->sourceLine, c.source.at(static_cast<std::size_t>(c.line) - 1));
        EXPECT_EQ(parsed.error->position, c.caret);
    }
}

TEST(ObjectParser, ReportShowsLineMessageSourceAndCaret)
{
    const test::Parsed parsed = parse({"* c", "XYZ abc"});
    ASSERT_TRUE(parsed.error.has_value());
    // The report opens with an empty line, and the caret line has column - 1 spaces, three here
    // for column 4.
    EXPECT_EQ(formatErrorReport(*parsed.error), "\n"
                                                "ORX ERROR detected at line - 2\n"
                                                "Message received - XYZ is not a valid command\n"
                                                "XYZ abc\n"
                                                "   ^\n");
}

// Bytes from the source cannot move or end the console's line: control
// characters show as escapes, and the caret keeps its place under the text.
TEST(ObjectParser, ReportShowsControlCharactersEscaped)
{
    // caretColumn counts the spaces before the caret in shown characters. Each escaped control
    // byte takes four places, so the caret behind X\0Y moves from 3 to 3 + 3 = 6 spaces, and two
    // escaped bytes plus "[2J" give 2 * 4 + 3 = 11. DEL is escaped, but the byte 0xE9 is shown as
    // it is, giving 1 + 4 + 1 = 6. A tab is neither escaped nor widened: it counts as one place.
    const struct {
        const char* name;
        std::string line;
        std::string shownLine;
        std::string shownMessage;
        std::size_t caretColumn;
    } kCases[] = {
        {"NUL in the word", std::string("X\0Y abc", 7), "X\\x00Y abc", "X\\x00Y is not a valid command", 3 + 3},
        {"CR and ESC before the word", "\r\x1b[2J junk", "\\x0d\\x1b[2J junk", "\\x0d\\x1b[2J is not a valid command",
         2 * 4 + 3},
        {"DEL and a high byte stay apart", "A\x7f\xe9 x", "A\\x7f\xe9 x", "A\\x7f\xe9 is not a valid command", 1 + 4 + 1},
        {"a tab stays a tab", "\tXYZ x", "\tXYZ x", "XYZ is not a valid command", 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const test::Parsed parsed = parse({c.line});
        ASSERT_TRUE(parsed.error.has_value());
        EXPECT_EQ(formatErrorReport(*parsed.error), "\nORX ERROR detected at line - 1\nMessage received - " +
                                                        c.shownMessage + "\n" + c.shownLine + "\n" +
                                                        std::string(c.caretColumn, ' ') + "^\n");
    }
}

// For a missing INSERT the source line, exactly as written in lower case, is the only thing on the
// console.
TEST(ObjectParser, MissingInsertWritesTheSourceLineBeforeTheReport)
{
    const test::Parsed parsed = parse({"module m foo"});
    EXPECT_EQ(parsed.console, "module m foo\n");
}

TEST(ObjectParser, SourcesThatParseCleanly)
{
    // Each case must parse without error; simples and complexes count the stored definitions.
    // Lines starting with * or ;, even after spaces, and empty lines are skipped. A PROCEDURE's
    // words are dropped across its + continuation. A line reading eof ends the input, so the
    // garbage after it is never read. The module's SIMPLEOBJECT line is in-stream text, not a
    // statement. A complex object may name a child defined further down.
    const struct {
        const char* name;
        Lines source;
        std::size_t simples;
        std::size_t complexes;
    } kCases[] = {
        {"only comments and procedures", {"* x", "", "; y", "  * z", "PROCEDURE P a b +", "c d", "procedure"}, 0, 0},
        {"EOF in the middle ends the source", {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1", "eof", "garbage here"}, 1, 0},
        {"words behind END-OBJECT are not read", {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1 END-OBJECT junk"}, 1, 0},
        // The first pass reads the "+" and marks the end of the input once; the
        // second pass meets it only through the look-ahead, which never reports it.
        {"object ending in a + at the end of the input", {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1 +"}, 1, 0},
        {"module with its in-stream lines",
         {"MODULE M INSERT INSTREAM", "SIMPLEOBJECT no statement", "END-INSTREAM +", "END-MODULE"},
         0,
         0},
        {"a child may be defined after its complex object",
         {"COMPLEXOBJECT C CHILD A", "SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1"},
         1,
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const test::Parsed parsed = parse(c.source);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->message;
        EXPECT_EQ(parsed.symbols.simpleCount(), c.simples);
        EXPECT_EQ(parsed.symbols.complexCount(), c.complexes);
    }
}

TEST(ObjectParser, SecondInputEndInContinuationStopsEvenAfterAQuietFirst)
{
    // Pass one drops the PROCEDURE words and marks the end; pass two meets it
    // again at the same place and stops.
    const test::Parsed parsed = parse({"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1", "PROCEDURE P +", "", "* trailing"});
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->message, "EOF reached - probably some parameter missing");
    EXPECT_EQ(parsed.error->lineCounter, 4);
}

// Lower-case keywords and names are accepted. Names are stored upper-cased and cut to 8
// characters, and 3e1 reads as 30.
TEST(ObjectParser, LowerCaseSourceAndLongNames)
{
    const test::Parsed parsed = parse({
        "simpleobject box +",
        "  point 2 1.5 -2 3e1 point 1 0 0 0 +",
        "  line 1 2 line 2 1 +",
        "end-object",
        "simpleobject longername1 point 1 0 0 0 line 1 1 nogen",
        "complexobject group child longername2 at 10 +",
        "\t 20 -30.25 child box end-object",
    });
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->message;
    const SimpleObject* box = parsed.symbols.findSimple("BOX");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->points.size(), 2u);
    // Points are stored in source order, so the first one is POINT 2, even though object files
    // list points by index.
    EXPECT_EQ(box->points[0].index, 2);
    EXPECT_EQ(box->points[0].at, (point3d{1.5, -2, 30}));
    ASSERT_EQ(box->lines.size(), 2u);
    EXPECT_EQ(box->lines[1].number, 2);
    EXPECT_EQ(box->lines[1].from, 2);
    // generate stays true unless NOGEN appears, in either case.
    EXPECT_TRUE(box->generate);

    const SimpleObject* cut = parsed.symbols.findSimple("LONGERNA");
    ASSERT_NE(cut, nullptr) << "names keep their first 8 characters";
    EXPECT_FALSE(cut->generate);

    const ComplexObject& group = *parsed.symbols.complexesNewestFirst().begin();
    EXPECT_EQ(group.name, "GROUP");
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0].name, "LONGERNA") << "a child name is cut the same way";
    // The AT offsets span a continuation: x = 10 on one line, then y and z on the next, behind a
    // tab and a space.
    EXPECT_EQ(group.children[0].offset, (point3d{10, 20, -30.25}));
    EXPECT_EQ(group.children[1].name, "BOX");
    EXPECT_EQ(group.children[1].offset, (point3d{})) << "no AT means offsets 0";
}

TEST(ObjectParser, LaterDefinitionOfANameShadowsTheEarlier)
{
    const test::Parsed parsed = parse({
        "SIMPLEOBJECT SAMENAME1 POINT 1 0 0 0 LINE 1 1",
        "SIMPLEOBJECT SAMENAME2 POINT 1 5 5 5 LINE 1 1",
    });
    ASSERT_FALSE(parsed.error.has_value());
    ASSERT_EQ(parsed.symbols.simpleCount(), 2u);
    // Both names are cut to SAMENAME. Both definitions are kept, giving a count of 2, and the
    // lookup returns the later one, with its point at (5, 5, 5).
    EXPECT_EQ(parsed.symbols.findSimple("SAMENAME")->points[0].at, (point3d{5, 5, 5}));
}

TEST(ObjectParser, ModuleLinesGoToTheInStreamOutputInTheSecondPassOnly)
{
    const test::Parsed parsed = parse({
        "MODULE m insert instream",
        "  first Line, kept as written",
        "",
        "end-instream end-module",
        "MODULE N INSERT INSTREAM",
        "END-INSTREAM +",
        "; skipped",
        "END-MODULE",
    });
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->message;
    // Only lines between INSERT INSTREAM and END-INSTREAM are gathered, keeping their case and
    // leading spaces, and they appear once even though both passes read them. The ; line after N's
    // continuation is skipped like any comment.
    EXPECT_EQ(parsed.inStream, (Lines{"  first Line, kept as written", "", "", ""}));
}

TEST(ObjectParser, EchoOfBothPasses)
{
    const test::Parsed parsed = parse(
        {
            "* a square and two copies of it",
            "SIMPLEOBJECT SQUARE NOGEN +",
            "POINT 2 100 0 -0.005 +",
            "POINT 1 0 -12.5 0 +",
            "LINE 1 2 LINE 2 1 +",
            "END-OBJECT",
            "PROCEDURE helper a b",
            "MODULE M INSERT INSTREAM",
            "text",
            "END-INSTREAM END-MODULE",
            "COMPLEXOBJECT TWO +",
            "CHILD SQUARE +",
            "CHILD SQUARE AT 0 0 100.125 +",
            "END-OBJECT",
        },
        Echo::On);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->message;
    EXPECT_EQ(parsed.console, "Starting first pass to build symbol table\n"
                              "Analyzing ORX Command : SIMPLEOBJECT\n"
                              "Analyzing ORX Command : PROCEDURE\n"
                              "Analyzing ORX Command : MODULE\n"
                              "Analyzing ORX Command : COMPLEXOBJECT\n"
                              "Starting second pass to parse input program\n"
                              "Processing ORX command : SIMPLEOBJECT SQUARE NOGEN\n"
                              " -> POINT 1 X=0.00 Y=-12.50 Z=0.00\n"
                              " -> POINT 2 X=100.00 Y=0.00 Z=-0.01\n"
                              " -> LINE  2.0000000000E+00 FROM 2 TO 1\n"
                              " -> LINE  1.0000000000E+00 FROM 1 TO 2\n"
                              "Processing ORX command : PROCEDURE HELPER\n"
                              "Processing ORX command : MODULE M\n"
                              "Processing ORX command : COMPLEXOBJECT TWO\n"
                              " -> CHILD SQUARE AT 0.00 0.00 100.13\n"
                              " -> CHILD SQUARE AT 0.00 0.00 0.00\n");
}

TEST(ObjectParser, EchoRealsRoundTheirWrittenDigitsAtTheHundredths)
{
    // formatFixed2 rounds the decimal digits as written, not the binary double: 1.005 is stored
    // slightly below 1.005 yet shows 1.01. Halves go away from zero, and a negative that rounds to
    // zero loses its sign. A carry runs through every digit, so 99.995 becomes 100.00. 1.7e38 is
    // printed in full without an exponent, with the digits beyond the double's precision shown as
    // zeros.
    const struct {
        const char* name;
        double value;
        const char* text;
    } kCases[] = {
        {"zero", 0, "0.00"},
        {"whole number", 12, "12.00"},
        {"negative", -3.5, "-3.50"},
        {"exact half goes up", 0.125, "0.13"},
        {"written half whose double lies below it", 1.005, "1.01"},
        {"another such half", 2.675, "2.68"},
        {"negative half goes away from zero", -1.005, "-1.01"},
        {"half of a hundredth", 0.005, "0.01"},
        {"below half of a hundredth", 0.0049, "0.00"},
        {"negative that rounds to zero has no sign", -0.004, "0.00"},
        {"carry through every digit", 99.995, "100.00"},
        {"negative carry", -9.999, "-10.00"},
        {"tiny", 1e-30, "0.00"},
        {"many digits", 123456.785, "123456.79"},
        {"largest six-byte range, digits beyond precision as zeros", 1.7e38,
         "170000000000000000000000000000000000000.00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFixed2(c.value), c.text);
    }
}

TEST(ObjectParser, NumberForms)
{
    // parseReal takes an optional sign, digits, an optional fraction with digits on both sides of
    // the point, and an optional exponent with digits. It refuses hex, inf, nan, a comma and the
    // empty word. Values beyond the six-byte range are refused, so 1.7E38 passes and 1.8E38 does
    // not, while an underflow like 1e-400 reads as 0.
    const struct {
        const char* word;
        std::optional<double> value;
    } kReals[] = {
        {"12", 12.0},    {"-3.25", -3.25},   {"+4", 4.0},    {"1.5E2", 150.0}, {"2e-1", 0.2}, {"-0", 0.0},
        {"1e-400", 0.0}, {"1.7E38", 1.7e38}, {"1.8E38", {}}, {".5", {}},       {"5.", {}},    {"1e", {}},
        {"1,5", {}},     {"", {}},           {"-", {}},      {"0x10", {}},     {"inf", {}},   {"nan", {}},
    };
    for (const auto& c : kReals) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(parseReal(c.word), c.value);
    }
    // parseInteger16 takes an optional sign and digits within -32768..32767. A bare sign, an
    // exponent or 32768 is refused, which is why POINT 32768 fails as an array index.
    const struct {
        const char* word;
        std::optional<std::int16_t> value;
    } kIntegers[] = {
        {"7", 7}, {"+7", 7}, {"-32768", -32768}, {"32767", 32767}, {"32768", {}}, {"1e2", {}}, {"", {}}, {"+", {}},
    };
    for (const auto& c : kIntegers) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(parseInteger16(c.word), c.value);
    }
}

}  // namespace
}  // namespace orvex::objc
