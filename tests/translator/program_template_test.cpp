// The generated program's head and tail, row by row, in both flavours.
#include "translator/program_template.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::translator {
namespace {

// The fourth field is the weekday, counted from 0 for Sunday, as the DateTexts cases show; the
// head's date row is built from this value.
const CalendarDate kDate{1993, 12, 15, 3};  // 15 December 1993, a Wednesday

// Splits generated text at CR LF; a bare CR or LF would stay inside a line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass cuts out the text from start to the next CR LF and moves start past those two
    // characters. For "a\r\nb\r\n" it yields "a" and "b" and leaves start at 6.
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // Text after the last CR LF is not returned, and this expectation turns such a tail into a
    // failure. Empty text passes and gives no lines.
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

// Writes the head and the tail with no body between them, which is the program an empty script
// would give. The default input name gives the base name DEMO.
std::string emptyProgram(Flavour flavour, const std::string& inputName = "DEMO.M3D")
{
    GeneratorState state = makeGeneratorState(flavour, inputName, "OrPas.pas", kDate);
    // The DOS tail writes its statements at state.indent, so one tab fixes the rows that
    // EmptyDosProgram expects.
    state.indent = "\t";
    std::ostringstream out;
    writeProgramHead(state, out);
    writeProgramTail(state, out);
    return out.str();
}

// The cases show the rule: the base name is what follows the last / or \, cut at its first point.
// "a/b\c.d.e" gives "c.d.e" and then "c". "dir.v2/demo" shows that points before a separator do
// not count. A drive colon is no separator, so "C:DEMO.M3D" keeps "C:DEMO". An empty name stays
// empty.
TEST(ProgramTemplate, BaseName)
{
    const struct {
        const char* inputName;
        const char* base;
    } kCases[] = {
        {"C:\\ANIM\\DEMO.M3D", "DEMO"},
        {"test.m3d", "test"},
        {"Untitled", "Untitled"},
        {"..\\A\\B", "B"},
        {"C:DEMO.M3D", "C:DEMO"},
        {"anim/demo.m3d", "demo"},
        {"dir.v2/demo", "demo"},
        {"a/b\\c.d.e", "c"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.inputName);
        EXPECT_EQ(baseName(c.inputName), c.base);
    }
}

// dateText is day-month-year without leading zeros, followed by the weekday name taken from the
// fourth field. dateText2 is year:month:day, also without zeros. The cases cover weekdays 0, 3, 5
// and 6.
TEST(ProgramTemplate, DateTexts)
{
    const struct {
        CalendarDate date;
        const char* dateText;
        const char* dateText2;
    } kCases[] = {
        {{1993, 12, 15, 3}, "15-12-1993 Wednesday", "1993:12:15"},
        {{2024, 3, 1, 5}, "1-3-2024 Friday", "2024:3:1"},
        {{2000, 1, 2, 0}, "2-1-2000 Sunday", "2000:1:2"},
        {{2001, 6, 30, 6}, "30-6-2001 Saturday", "2001:6:30"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dateText);
        GeneratorState state;
        setDateTexts(state, c.date);
        EXPECT_EQ(state.dateText, c.dateText);
        EXPECT_EQ(state.dateText2, c.dateText2);
    }
}

// A box line is "(* ", the text, blanks up to 63 characters of text, and " *)", so 3 + 63 + 3 =
// 69. Text of 63 characters needs no blanks. Longer text is not cut, and the line grows to 3 +
// length + 3, which is 106 for 100 characters.
TEST(ProgramTemplate, BoxLinesArePaddedTo69Characters)
{
    const struct {
        std::size_t textLength;
        std::size_t lineLength;
    } kCases[] = {{0, 69}, {1, 69}, {62, 69}, {63, 69}, {64, 3 + 64 + 3}, {100, 3 + 100 + 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.textLength);
        std::ostringstream out;
        const std::string text(c.textLength, 'x');
        writeBoxLine(out, text);
        const std::vector<std::string> lines = linesOf(out.str());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].size(), c.lineLength);
        EXPECT_EQ(lines[0].substr(0, 3 + c.textLength), "(* " + text);
        EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " *)");
    }
    // The frame line has the same width, 1 + 67 + 1 = 69, so box rows and frame rows line up.
    std::ostringstream frame;
    writeFrameLine(frame);
    EXPECT_EQ(frame.str(), "(" + std::string(67, '*') + ")\r\n");
}

TEST(ProgramTemplate, HeaderForTheDemoScript)
{
    // The head's rows in order are: frame, title, date, credit, frame, blank, program line, blank.
    // The program name is "macro" followed by the base name of the input.
    const std::vector<std::string> lines = linesOf(emptyProgram(Flavour::Dos));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "(" + std::string(67, '*') + ")");
    EXPECT_EQ(lines[1], "(* ORVEX Macro Program OrPas.pas                                   *)");
    EXPECT_EQ(lines[2], "(* Generated on the 15-12-1993 Wednesday, 1993:12:15               *)");
    // Only the width of the credit row is checked, so its text may change as long as the row stays
    // 69 wide.
    EXPECT_EQ(lines[3].size(), 69u) << "credit line";
    EXPECT_EQ(lines[4], lines[0]);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "program macroDEMO;");
    EXPECT_EQ(lines[7], "");
}

// The title is "ORVEX Macro Program " (20 characters) plus the output name. A 43-character name
// makes 20 + 43 = 63 and fills the box exactly; 44 makes 64, and the row grows to 70 with no
// padding.
TEST(ProgramTemplate, LongOutputNameWidensTheTitle)
{
    GeneratorState state = makeGeneratorState(Flavour::Dos, "demo", std::string(43, 'n'), kDate);
    std::ostringstream out;
    writeProgramHead(state, out);
    EXPECT_EQ(linesOf(out.str())[1].size(), 69u) << "43 characters still fit";

    // The same state is reused; writeProgramHead reads outputName afresh on each call.
    state.outputName = std::string(44, 'n');
    std::ostringstream longer;
    writeProgramHead(state, longer);
    EXPECT_EQ(linesOf(longer.str())[1], "(* ORVEX Macro Program " + std::string(44, 'n') + " *)");
}

// Rows are numbered from 1 as in the generated file.
struct Row {
    std::size_t number;
    const char* text;
};

// Rows are looked up at number - 1. When a row lies beyond the text, ASSERT_LE returns from
// expectRows, not from the calling test.
void expectRows(const std::vector<std::string>& lines, std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        ASSERT_LE(row.number, lines.size());
        EXPECT_EQ(lines[row.number - 1], row.text);
    }
}

TEST(ProgramTemplate, EmptyDosProgram)
{
    const std::vector<std::string> lines = linesOf(emptyProgram(Flavour::Dos));
    // The row count fixes the head and the tail together; rows not listed below are checked only
    // through this count.
    EXPECT_EQ(lines.size(), 89u);
    expectRows(lines, {
                          {9, "uses"},
                          {10, "\tcrt"},
                          {16, "\t;"},
                          {17, "(*******************************************************************)"},
                          {18, "(* Global Variables and Constants                                  *)"},
                          {20, "var"},
                          {21, "\ti,"},
                          {22, "\telement\t: integer;"},
                          {24, "\tobj\t: array [ 1 .. 9 ] of baseObjectPtr;"},
                          {26, "\tcolorR : byte;"},
                          {28, "\tV0"},
                          {36, "\t,V8"},
                          {37, "\t,V9\t: real;"},
                          {38, "\tI0"},
                          {47, "\t,I9\t: integer;"},
                          {48, "const"},
                          {49, "\tzeroPoint\t: point3d = (x:0.0; y:0.0; z:0.0);"},
                          {50, ""},
                          {52, "(* error                                                           *)"},
                          {54, "procedure error(i : byte; j : word);"},
                          {56, "\terrStr\t: string[20];"},
                          {57, "\ta\t:char;"},
                          {61, "\t\t1 : errStr := 'I/O error #'"},
                          {62, "\t\telse errStr := 'General error #'"},
                          {67, "\t\twriteln(j)"},
                          {72, "\thalt(1)"},
                          {73, "end; {error}"},
                          {74, ""},
                          {76, "(* power                                                           *)"},
                          {78, "function power(a, b : real) : real;"},
                          {80, "\tpower := exp(b * ln(a));"},
                          {81, "end; {power}"},
                          {82, ""},
                          {84, "(* MAIN                                                            *)"},
                          {86, "begin"},
                          {87, "\tch := readKey;"},
                          {88, "\tcloseGraph;"},
                          {89, "end."},
                      });
}

TEST(ProgramTemplate, EmptyWindowsProgram)
{
    const std::vector<std::string> lines = linesOf(emptyProgram(Flavour::Windows, "demo.m3d"));
    // "demo.m3d" gives the base name "demo". It appears in the program line, the object type
    // names, the window title and the application variable.
    EXPECT_EQ(lines.size(), 194u);
    expectRows(
        lines,
        {
            {7, "program macrodemo;"},
            {9, ""},
            {10, "{$R ORVEX.RES}"},
            {13, "{$ifdef ver15}"},
            {14, "\twObjects"},
            {25, "\t;"},
            {27, "\tid_icon = 'ORICO';"},
            {33, "\tcm_Quit = 103;"},
            {39, "\tcolorTemplate : array [0 .. 15, 0 .. 2] of longint = ("},
            {40, "\t(0, 0, 0), "},
            {41, "\t(0, 0, 128), "},
            {42, "\t(0, 128, 128),"},
            {48, "\t(64, 64, 64),"},
            {55, "\t(255, 255, 255)"},
            {56, "\t);"},
            {57, "type"},
            {58, "\tPdemoApplication = ^ demoApplication;"},
            {59, "\tdemoApplication = object(TApplication)"},
            {61, "\t\tprocedure initMainWindow; virtual;"},
            {63, "\tend; {demoApplication object definition}"},
            {65, "\tPdemoWindow = ^ demoWindow;"},
            {72, "\t\tfunction  getClassName : PChar; virtual;"},
            {75, "\t\tprocedure cmReDraw(var Msg : TMessage); virtual cm_first + cm_reDraw;"},
            {77, "\tend; {demoWindow object definition}"},
            {80, "(* Application initMainWindow Procedure                            *)"},
            {82, "procedure demoApplication.initMainWindow;"},
            {84, "\tmainWindow := new(PdemoWindow, init(nil, 'Orvex/W - demo'));"},
            {85, "end; {demoApplication.initMainWindow}"},
            {87, "procedure demoWindow.error;"},
            {89, "\tmessageBox(hWindow, 'Error occured during object load', 'Alert', mb_iconExclamation or mb_ok);"},
            {103, ""},
            {104, ""},
            {105, "procedure demoWindow.cmReDraw;"},
            {114, "\tdialog.init(@self, 'ORABO');"},
            {126, "function demoWindow.getClassName;"},
            {128, "\tgetClassName := 'ORKgen';"},
            {129, "end; { Window getClassName procedure }"},
            {131, "(* Global Variables and Constants                                  *)"},
            {162, "\tzeroPoint\t: point3d = (x:0.0; y:0.0; z:0.0);"},
            {163, ""},
            {164, ""},
            {166, "(* power                                                           *)"},
            {171, "end; {power}"},
            {174, "(* Window Paint Procedure                                          *)"},
            {176, "procedure demoWindow.Paint;"},
            {178, "\tmyPen, oldPen : HPen;"},
            {183, "\toldPen := selectObject(paintDC, myPen);"},
            {184, "\tselectObject(paintDC, oldPen);"},
            {185, "\tdeleteObject(myPen);"},
            {186, "end; { Window Paint Procedure }"},
            {187, ""},
            {188, "var"},
            {189, "\tdemoApp : demoApplication;"},
            {190, "begin"},
            {191, "\tdemoApp.init('demoApp');"},
            {192, "\tdemoApp.run;"},
            {193, "\tdemoApp.done;"},
            {194, "end."},
        });
}

// The DOS global block, rows 17 to 49, reappears 113 rows later in the Windows program: row 18's
// heading becomes Windows row 131. The power function, rows 75 to 82, reappears 90 rows later: row
// 76 becomes row 166.
TEST(ProgramTemplate, WindowsGlobalsRepeatTheDosOnes)
{
    const std::vector<std::string> dos = linesOf(emptyProgram(Flavour::Dos));
    const std::vector<std::string> windows = linesOf(emptyProgram(Flavour::Windows));
    ASSERT_EQ(dos.size(), 89u);
    ASSERT_EQ(windows.size(), 194u);
    for (std::size_t row = 17; row <= 49; ++row) {
        SCOPED_TRACE(row);
        // Both sides subtract 1 because the vectors count from 0 while rows count from 1.
        EXPECT_EQ(windows[row + 113 - 1], dos[row - 1]);
    }
    for (std::size_t row = 75; row <= 82; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(windows[row + 90 - 1], dos[row - 1]) << "the power function";
    }
}

// Names reach the program in identifiers, string literals and the header
// comment; none of them may add Pascal text of its own.
TEST(ProgramTemplate, FileNamesCannotWriteCode)
{
    // In these cases letters, digits, underscores and a colon survive in the base name, and every
    // other byte becomes one underscore. "a\r\nb\tc" gives "a__b_c", and the two bytes of the
    // non-ASCII letter give "__". The extension is cut at the point before any replacement.
    const struct {
        const char* name;
        const char* inputName;
        const char* programLine;
        const char* titleLine;  // row 84 of the Windows flavour
    } kCases[] = {
        {"identifier kept", "Demo_2.m3d", "program macroDemo_2;",
         "\tmainWindow := new(PDemo_2Window, init(nil, 'Orvex/W - Demo_2'));"},
        {"drive colon kept", "C:DEMO.M3D", "program macroC:DEMO;",
         "\tmainWindow := new(PC:DEMOWindow, init(nil, 'Orvex/W - C:DEMO'));"},
        {"statement and comment", "x;begin halt end;{.m3d", "program macrox_begin_halt_end__;",
         "\tmainWindow := new(Px_begin_halt_end__Window, init(nil, 'Orvex/W - x_begin_halt_end__'));"},
        {"apostrophe and braces", "it's}{(*", "program macroit_s____;",
         "\tmainWindow := new(Pit_s____Window, init(nil, 'Orvex/W - it_s____'));"},
        {"line end and tab", "a\r\nb\tc", "program macroa__b_c;",
         "\tmainWindow := new(Pa__b_cWindow, init(nil, 'Orvex/W - a__b_c'));"},
        {"letters beyond ASCII", "d\xc3\xa9mo", "program macrod__mo;",
         "\tmainWindow := new(Pd__moWindow, init(nil, 'Orvex/W - d__mo'));"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(emptyProgram(Flavour::Dos, c.inputName)).at(6), c.programLine);
        const std::vector<std::string> windows = linesOf(emptyProgram(Flavour::Windows, c.inputName));
        ASSERT_EQ(windows.size(), 194u);
        EXPECT_EQ(windows[6], c.programLine);
        // Index 83 is row 84, the Windows row that puts the name into both an identifier and a
        // string literal.
        EXPECT_EQ(windows[83], c.titleLine);
    }

    // "ORVEX Macro Program " is 20 characters; the blanks fill the text to 63.
    const struct {
        const char* outputName;
        std::string titleRow;
    } kOutputNames[] = {
        {"x*)begin halt end.(*.pas",
         "(* ORVEX Macro Program x* )begin halt end.( *.pas" + std::string(63 - 20 - 26, ' ') + " *)"},
        {"(*)", "(* ORVEX Macro Program ( * )" + std::string(63 - 20 - 5, ' ') + " *)"},
        {"a**)", "(* ORVEX Macro Program a** )" + std::string(63 - 20 - 5, ' ') + " *)"},
        {"{x} *", "(* ORVEX Macro Program {x} *" + std::string(63 - 20 - 5, ' ') + " *)"},
    };
    // Output names go into the title comment, so each "(*" gets a blank after "(" and each "*)" a
    // blank before ")"; braces are left alone. "(*)" becomes "( * )", five characters, which
    // leaves 63 - 20 - 5 = 38 blanks of padding.
    for (const auto& c : kOutputNames) {
        SCOPED_TRACE(c.outputName);
        GeneratorState state = makeGeneratorState(Flavour::Dos, "demo", c.outputName, kDate);
        std::ostringstream out;
        writeProgramHead(state, out);
        EXPECT_EQ(linesOf(out.str()).at(1), c.titleRow);
    }
}

// In the DOS flavour the tail's two statements take state.indent, three tabs here, while "end."
// stays in column 1. In the Windows flavour the tail starts with a single tab whatever the indent.
TEST(ProgramTemplate, TailFollowsTheBodysIndent)
{
    GeneratorState state = makeGeneratorState(Flavour::Dos, "demo", "OrPas.pas", kDate);
    state.indent = "\t\t\t";
    std::ostringstream dos;
    writeProgramTail(state, dos);
    EXPECT_EQ(dos.str(), "\t\t\tch := readKey;\r\n\t\t\tcloseGraph;\r\nend.\r\n");

    // Only the flavour changes between the two writes, so any difference in the tail comes from
    // the flavour alone.
    state.flavour = Flavour::Windows;
    std::ostringstream windows;
    writeProgramTail(state, windows);
    EXPECT_TRUE(windows.str().starts_with("\tselectObject(paintDC, oldPen);\r\n")) << "fixed indentation";
}

}  // namespace
}  // namespace orvex::translator
